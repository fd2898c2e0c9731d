// Starting an installed Windows program, against stand-ins for wine and wineserver (the real Wine
// runs in tests/main/WineStartCommandTest.cpp): which prefix, what its drives are, its C: that is
// Wine's own with links to the office's C:, the bounded making of the tool's prefix, and who ends
// the prefix's Wine: the last run in it, and never in the office's own prefix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileSystemFixture.h"
#include "platform/process/PosixWineStart.h"
#include "platform/process/StartProgram.h"
#include "support/Await.h"
#include "support/Processes.h"
#include "support/ScopedEnv.h"
#include "support/StandInWine.h"

using namespace platform;
using testsupport::Await;
using testsupport::ReadHostFile;
using testsupport::ScopedEnv;
using namespace platform::literals;

namespace {

int Lines(const std::string& text) {
  int n = 0;
  for (char ch : text) n += ch == '\n';
  return n;
}

}  // namespace

class WineStartTest : public FileSystemTest {
 protected:
  WineStartTest() { settings_.drives = &drives_.Map(); }

  int Start(const std::string& file) { return StartAndWait(fs_, file, settings_, report_); }
  // The tool's own prefix for the drives of this test.
  std::string OwnPrefix() const {
    const std::string wine = drives_.Root() + "/data/vomar-instalator/wine";
    if (std::filesystem::exists(wine))
      for (const auto& e : std::filesystem::directory_iterator(wine))
        if (e.is_directory()) return e.path().string();
    return {};
  }
  std::string Said() const { return ReadHostFile(report); }
  std::string Boots() const { return ReadHostFile(report + ".boots"); }
  std::string Kills() const { return ReadHostFile(report + ".kills"); }
  // A prefix of the office's own, whose links lead to these drives or elsewhere.
  std::string OfficePrefix(const std::string& name, const std::string& cTarget, const std::string& dTarget) const {
    const std::string prefix = drives_.Root() + "/" + name;
    std::filesystem::create_directories(prefix + "/dosdevices");
    std::filesystem::create_symlink(cTarget, prefix + "/dosdevices/c:");
    std::filesystem::create_symlink(dTarget, prefix + "/dosdevices/d:");
    return prefix;
  }
  std::string Wine() const { return drives_.Root() + "/data/vomar-instalator/wine"; }
  // A prefix of the tool's as an earlier version left it, last used days ago.
  std::string OldPrefix(const std::string& name, int days) const {
    const std::string prefix = Wine() + "/" + name;
    std::filesystem::create_directories(prefix + "/drive_c/windows/system32");
    std::filesystem::create_directories(prefix + "/drive_c/users/ksiegowa/AppData/Roaming/Microsoft");
    std::filesystem::create_directories(prefix + "/drive_c/Program Files/Common Files");
    std::ofstream(prefix + "/vomar-instalator.ready") << "";
    std::ofstream(prefix + ".lock") << "";
    const auto then = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * days);
    std::filesystem::last_write_time(prefix + ".lock", then);
    return prefix;
  }

  std::string report = drives_.Root() + "/wine-report";
  std::string bin = testsupport::MakeStandInWine(drives_.Root() + "/bin", report);
  ScopedEnv path_{"PATH", (bin + ":/usr/bin:/bin").c_str()};
  ScopedEnv data_{"XDG_DATA_HOME", (drives_.Root() + "/data").c_str()};
  ScopedEnv home_{"HOME", (drives_.Root() + "/home").c_str()};
  ScopedEnv prefix_{"WINEPREFIX", nullptr};
  StartSettings settings_;
  StartReport report_;
};

TEST_F(WineStartTest, TheToolsPrefixHasWinesOwnCWithLinksToTheOfficesC) {
  drives_.WriteFile("C:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  drives_.WriteFile("C:\\autoexec.bat", "rem\r\n");
  drives_.MakeDirs("C:\\Windows\\System");
  const testsupport::Tree officeC = drives_.Snapshot("C:\\");
  std::vector<std::string> told;
  settings_.tell = [&told](const std::string& line) { told.push_back(line); };
  ASSERT_EQ(Start("C:\\Vomar\\VGQ\\VGi.exe"), kOk);
  const std::string prefix = OwnPrefix();
  ASSERT_FALSE(prefix.empty());
  // The program and its folder are reached on C: through drive_c; D: leads to the office's D:.
  EXPECT_EQ(Said(), prefix + "/drive_c/Vomar/VGQ/VGi.exe\n" + prefix + "/drive_c/Vomar/VGQ\n" + prefix +
                        "\nc:=../drive_c\nd:=" + drives_.Host('D') + "\n");
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/drive_c/Vomar"), drives_.HostOf("C:\\Vomar"));
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/drive_c/autoexec.bat"), drives_.HostOf("C:\\autoexec.bat"));
  // Wine's own folder of that name wins; the office's is left where it is, and the operator told.
  EXPECT_FALSE(std::filesystem::is_symlink(prefix + "/drive_c/Windows"));
  EXPECT_EQ(drives_.Snapshot("C:\\"), officeC);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].rfind("przygotowuję Wine"_w, 0), 0u) << told[0];
  EXPECT_NE(told[1].find(platform::Utf8ToCp1250(drives_.Host('C'))), std::string::npos) << told[1];
  EXPECT_EQ(told[2], "C:\\Windows   dysku C: jest w Wine niewidoczny: Wine ma tam własny folder"_w);
  EXPECT_EQ(Boots(), prefix + "\n");

  // The next start finds it ready, and the links in step with the office's C:.
  drives_.MakeDirs("C:\\Nowy");
  std::filesystem::remove(drives_.HostOf("C:\\autoexec.bat"));
  told.clear();
  ASSERT_EQ(Start("C:\\Vomar\\VGQ\\VGi.exe"), kOk);
  EXPECT_EQ(Boots(), prefix + "\n");
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/drive_c/Nowy"), drives_.HostOf("C:\\Nowy"));
  EXPECT_FALSE(std::filesystem::is_symlink(prefix + "/drive_c/autoexec.bat"));
  EXPECT_EQ(told.size(), 1u);
}

// The office's own prefix is recognised by its C: alone: a letter of a stick it no longer has, or
// one leading elsewhere, does not make it another's.
TEST_F(WineStartTest, TheOfficesPrefixServesItsOwnCAndIsNeverEnded) {
  drives_.WriteFile("D:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  struct Case {
    const char* label;
    std::string cTarget, dTarget;  // where the office's prefix leads C: and D:
    bool office;                   // whether the program runs in it
  };
  const Case cases[] = {
      {"same_drives", drives_.Host('C'), drives_.Host('D'), true},
      {"a_stick_no_longer_there", drives_.Host('C'), drives_.Root() + "/odlaczony", true},
      {"another_c", drives_.Root() + "/inny-c", drives_.Host('D'), false},
  };
  for (const Case& c : cases) {
    const std::string office = OfficePrefix(std::string("office-") + c.label, c.cTarget, c.dTarget);
    ScopedEnv winePrefix("WINEPREFIX", office.c_str());
    std::filesystem::remove(report + ".kills");
    ASSERT_EQ(Start("D:\\Vomar\\VGQ\\VGi.exe"), kOk) << c.label;
    const std::string said = Said();
    const std::string prefix = said.substr(said.find('\n', said.find('\n') + 1) + 1);
    EXPECT_EQ(prefix.substr(0, prefix.find('\n')), c.office ? office : OwnPrefix()) << c.label;
    // Only the tool's own prefix is ended, once its last program has ended.
    EXPECT_EQ(Kills().find(office), std::string::npos) << c.label;
    EXPECT_EQ(Kills().empty(), c.office) << c.label;
    EXPECT_FALSE(std::filesystem::exists(office + "/drive_c")) << c.label;
  }
}

// One prefix per office C:: another stick under E: changes only the letter's link, and a start
// under other letters waits for none but is refused while a program runs under the first ones.
TEST_F(WineStartTest, AnotherStickKeepsThePrefixAndItsLettersFollowTheStart) {
  drives_.WriteFile("D:\\Dlugi\\VGi.exe", testsupport::PeProgramBytes());
  drives_.WriteFile("D:\\Dlugi\\VGi.exe.sleep", "3");
  drives_.WriteFile("D:\\Krotki\\VQi.exe", testsupport::PeProgramBytes());
  ASSERT_EQ(Start("D:\\Krotki\\VQi.exe"), kOk);
  const std::string prefix = OwnPrefix();
  DriveMap stick = drives_.Map();
  stick.Set('E', drives_.Root() + "/pendrive");
  std::filesystem::create_directories(drives_.Root() + "/pendrive");
  settings_.drives = &stick;
  ASSERT_EQ(Start("D:\\Krotki\\VQi.exe"), kOk);
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/dosdevices/e:"), drives_.Root() + "/pendrive");
  EXPECT_EQ(Lines(Boots()), 1);
  int prefixes = 0;
  for (const auto& e : std::filesystem::directory_iterator(Wine())) prefixes += e.is_directory();
  EXPECT_EQ(prefixes, 1);

  const pid_t longer = fork();
  ASSERT_GE(longer, 0);
  if (longer == 0) _exit(Start("D:\\Dlugi\\VGi.exe") == kOk ? 0 : 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // it runs for 3 s
  settings_.drives = &drives_.Map();
  EXPECT_EQ(Start("D:\\Krotki\\VQi.exe"), kSharingViolation);
  EXPECT_EQ(report_.told, "w Wine działa już program z innym przydziałem liter dysków"_w);
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/dosdevices/e:"), drives_.Root() + "/pendrive");
  int status = -1;
  waitpid(longer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(Start("D:\\Krotki\\VQi.exe"), kOk);
  EXPECT_FALSE(std::filesystem::exists(prefix + "/dosdevices/e:"));
}

// The tool's other prefixes: one of an earlier map of this C: is taken on with its profile; one
// unused for long and holding nothing of a program's goes; one holding a licence, or used lately,
// stays.
TEST_F(WineStartTest, AnEarlierMapsPrefixIsTakenOnAndOnlyUnusedEmptyOnesGo) {
  drives_.WriteFile("C:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  const std::string earlier = OldPrefix("00000000000000e1", 5);
  std::filesystem::create_symlink(drives_.HostOf("C:\\Vomar"), earlier + "/drive_c/Vomar");
  std::ofstream(earlier + "/drive_c/users/ksiegowa/AppData/Roaming/licencja.txt") << "1234";
  const std::string unused = OldPrefix("00000000000000a1", 90);
  const std::string licensed = OldPrefix("00000000000000a2", 90);
  std::filesystem::create_directories(licensed + "/drive_c/users/ksiegowa/AppData/Roaming/Vomar");
  std::ofstream(licensed + "/drive_c/users/ksiegowa/AppData/Roaming/Vomar/licencja.txt") << "5678";
  const std::string recent = OldPrefix("00000000000000a3", 10);

  ASSERT_EQ(Start("C:\\Vomar\\VGQ\\VGi.exe"), kOk);
  const std::string prefix = Said().substr(Said().find('\n', Said().find('\n') + 1) + 1);
  const std::string used = prefix.substr(0, prefix.find('\n'));
  EXPECT_EQ(Boots(), "");  // taken on ready: not made again
  EXPECT_EQ(ReadHostFile(used + "/drive_c/users/ksiegowa/AppData/Roaming/licencja.txt"), "1234");
  EXPECT_FALSE(std::filesystem::exists(earlier));
  EXPECT_FALSE(std::filesystem::exists(unused));
  EXPECT_FALSE(std::filesystem::exists(unused + ".lock"));
  EXPECT_TRUE(std::filesystem::exists(licensed));
  EXPECT_TRUE(std::filesystem::exists(recent));
}

TEST_F(WineStartTest, AMakingThatDoesNotEndInTimeIsEndedAndMadeAfreshNextTime) {
  drives_.WriteFile("D:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  std::ofstream(bin + "/hang") << "";
  settings_.wineMakingMs = 1500;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Start("D:\\Vomar\\VGQ\\VGi.exe"), kTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(report_.told, "Wine nie przygotował się w ciągu 1 s"_w);
  const std::string prefix = OwnPrefix();
  EXPECT_TRUE(testsupport::AwaitNoneWith("WINEPREFIX=" + prefix, 0).empty());
  EXPECT_EQ(Kills(), prefix + "\n");
  EXPECT_EQ(Said(), "");

  std::filesystem::remove(bin + "/hang");
  std::filesystem::create_directories(prefix + "/drive_c/windows/leftover");
  EXPECT_EQ(Start("D:\\Vomar\\VGQ\\VGi.exe"), kOk);
  EXPECT_EQ(Boots(), prefix + "\n" + prefix + "\n");
  EXPECT_FALSE(std::filesystem::exists(prefix + "/drive_c/windows/leftover"));
  EXPECT_NE(Said(), "");
}

// The caller killed while the prefix is being made: its Wine goes too, and the next start makes
// the prefix afresh.
TEST_F(WineStartTest, AKilledMakingLeavesNoWineBehind) {
  drives_.WriteFile("D:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  std::ofstream(bin + "/hang") << "";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(Start("D:\\Vomar\\VGQ\\VGi.exe") == kOk ? 0 : 1);
  ASSERT_TRUE(Await([this] { return !Boots().empty(); }, 30000));
  const std::string prefix = OwnPrefix();
  ASSERT_FALSE(testsupport::ProcessesWith("WINEPREFIX=" + prefix).empty());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(testsupport::AwaitNoneWith("WINEPREFIX=" + prefix, 10000).empty());
  EXPECT_TRUE(Await([this, &prefix] { return Kills() == prefix + "\n"; }, 10000)) << Kills();

  std::filesystem::remove(bin + "/hang");
  EXPECT_EQ(Start("D:\\Vomar\\VGQ\\VGi.exe"), kOk);
  EXPECT_EQ(Lines(Boots()), 2);
}

// Two programs in one prefix (two menu entries under one map): the first to end leaves the
// other's Wine alone.
TEST_F(WineStartTest, OnlyTheLastRunInAPrefixEndsItsWine) {
  drives_.WriteFile("D:\\Dlugi\\VGi.exe", testsupport::PeProgramBytes());
  drives_.WriteFile("D:\\Dlugi\\VGi.exe.sleep", "3");
  drives_.WriteFile("D:\\Krotki\\VQi.exe", testsupport::PeProgramBytes());
  ASSERT_EQ(Start("D:\\Krotki\\VQi.exe"), kOk);  // the prefix made and ready
  std::filesystem::remove(report + ".kills");
  const pid_t longer = fork();
  ASSERT_GE(longer, 0);
  if (longer == 0) _exit(Start("D:\\Dlugi\\VGi.exe") == kOk ? 0 : 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(Start("D:\\Krotki\\VQi.exe"), kOk);
  EXPECT_EQ(Kills(), "");
  int status = -1;
  waitpid(longer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Kills(), OwnPrefix() + "\n");
}

TEST(WineLoaderFailure, TellsTheLoadersOwnLineAboutTheProgramOnly) {
  struct Case {
    const char* label;
    std::string tail;
    std::string line;
  };
  const Case cases[] = {
      {"system_files", "x\nwine: could not load kernel32.dll, status c0000135\n",
       "wine: could not load kernel32.dll, status c0000135"},
      {"missing_library",
       "0024:err:module:import_dll Library foo.dll (which is needed by L\"E:\\\\VGi.exe\") not found\n"
       "0024:err:module:LdrInitializeThunk Importing dlls for L\"E:\\\\VGi.exe\" failed, status c0000135\n",
       "0024:err:module:LdrInitializeThunk Importing dlls for L\"E:\\\\VGi.exe\" failed, status c0000135"},
      {"not_a_program", "Application could not be started, or no application associated with the specified file.\n"
                        "ShellExecuteEx failed: File not found.\n",
       "Application could not be started, or no application associated with the specified file."},
      {"another_programs_trouble", "wine: failed to open L\"C:\\\\windows\\\\syswow64\\\\rundll32.exe\": c0000135\n",
       ""},
      {"the_programs_own_words", "Blad: brak danych\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WineLoaderFailure(c.tail, "VGi.exe"), c.line) << c.label;
}
