// The start command of the built tool, run as a desktop menu runs an entry's command: with no
// VOMAR_DRIVES and no display. A real DOS batch file writes through a mapped drive and the machine
// ends by itself, under the map its entry was made under, and with host folders whose names are no
// UTF-8; a start that cannot be made is told in one line, with a non-zero status, and in a message
// box when there is a display. (Windows programs in real Wine: WineStartCommandTest.cpp.)
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main/ErrorReport.h"
#include "main/StartCommand.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/desktop/XdgMenu.h"
#include "selection/QtText.h"
#include "support/DesktopExec.h"
#include "support/RunCommand.h"
#include "support/ScopedEnv.h"
#include "support/StandInWine.h"
#include "support/TempDrives.h"

using namespace platform::literals;
using testsupport::kMenuLacks;
using testsupport::Ran;
using testsupport::RunCommand;
using testsupport::ScopedEnv;

class StartCommandTest : public ::testing::Test {
 protected:
  StartCommandTest() { std::filesystem::create_directories(runs_); }

  // The command of the entry the tool writes for target, as a menu reads it.
  std::vector<std::string> EntryCommand(const std::string& code, const std::string& folder, const std::string& target) {
    return EntryCommandUnder(drives_.Map(), code, folder, target);
  }
  std::vector<std::string> EntryCommandUnder(const platform::DriveMap& map, const std::string& code,
                                             const std::string& folder, const std::string& target) {
    platform::XdgMenu menu(menuFolder_, VOMAR_TOOL, map);
    std::string written;
    EXPECT_EQ(menu.Add({code, "opis", folder, target}, written), platform::kOk);
    EXPECT_EQ(testsupport::ValidateEntry(written), "");
    return testsupport::ExecArgv(testsupport::RawEntryValue(written, "Exec").value_or("")).value_or(
        std::vector<std::string>{"/bin/false"});
  }
  int RunFolders() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(runs_)) n += e.path().filename().string().rfind("vomar-dos-", 0) == 0;
    return n;
  }

  testsupport::TempDrives drives_{'D', 'E'};
  std::string menuFolder_ = drives_.Root() + "/applications";
  std::string runs_ = drives_.Root() + "/runs";
  // The tool's data and settings folders of the run, empty: no office settings, no prefix yet.
  std::vector<std::string> env_ = {"TMPDIR=" + runs_, "XDG_CONFIG_HOME=" + drives_.Root() + "/config",
                                   "XDG_DATA_HOME=" + drives_.Root() + "/data"};
};

TEST_F(StartCommandTest, DosEntryRunsARealBatchFileThatWritesThroughAMappedDriveAndEnds) {
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\necho faktura nr 1 > D:\\FAKTURY\\F1.TXT\r\n");
  drives_.MakeDirs("D:\\FAKTURY");
  const auto argv = EntryCommand("VJC", "E:\\Vomar\\VJC", "E:\\Vomar\\VJC\\JC.bat");
  const Ran ran = RunCommand(argv, kMenuLacks, env_);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(drives_.ReadFile("D:\\FAKTURY\\F1.TXT"), "faktura nr 1\r\n");
  EXPECT_EQ(RunFolders(), 0);
}

// Made under the map of a Wine prefix (WINEPREFIX=p1, whose E: is d1) while the user's own ~/.wine
// leads E: to d2: started from the menu, without WINEPREFIX, the entry runs d1's program.
TEST_F(StartCommandTest, AnEntryRunsTheInstallationOfTheMapItWasMadeUnder) {
  testsupport::TempDrives d1{'E'}, d2{'E'};
  d1.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\necho d1 > D:\\KTO.TXT\r\n");
  d2.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\necho d2 > D:\\KTO.TXT\r\n");
  const std::string home = drives_.Root() + "/home", p1 = drives_.Root() + "/p1";
  for (const auto& [prefix, e] : {std::pair{p1, d1.Host('E')}, std::pair{home + "/.wine", d2.Host('E')}}) {
    std::filesystem::create_directories(prefix + "/dosdevices");
    std::filesystem::create_symlink(e, prefix + "/dosdevices/e:");
    std::filesystem::create_symlink(drives_.Host('D'), prefix + "/dosdevices/d:");
  }
  std::vector<std::string> argv;
  {
    ScopedEnv prefix("WINEPREFIX", p1.c_str()), variable("VOMAR_DRIVES", nullptr);
    argv = EntryCommandUnder(platform::DriveMap::FromEnvironment(), "VJC", "E:\\Vomar\\VJC", "E:\\Vomar\\VJC\\JC.bat");
  }
  std::vector<std::string> lacks = kMenuLacks;
  lacks.push_back("WINEPREFIX");
  std::vector<std::string> env = env_;
  env.push_back("HOME=" + home);
  const Ran ran = RunCommand(argv, lacks, env);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(drives_.ReadFile("D:\\KTO.TXT"), "d1\r\n");
}

// A host folder whose name holds a byte that is no UTF-8 (a share named in an old code page): the
// map given on the command line is taken byte for byte, whatever the locale.
TEST_F(StartCommandTest, DrivesAreTakenAsTheBytesGiven) {
  const std::string folder = drives_.Root() + "/dysk\xB1";
  std::filesystem::create_directories(folder + "/Vomar/VJC");
  {
    std::ofstream bat(folder + "/Vomar/VJC/JC.bat", std::ios::binary);
    bat << "@echo off\r\necho jest > D:\\JEST.TXT\r\n";
  }
  for (const char* locale : {"C.UTF-8", "C"}) {
    std::filesystem::remove(drives_.HostOf("D:\\JEST.TXT"));
    std::vector<std::string> env = env_;
    env.push_back(std::string("LC_ALL=") + locale);
    const Ran ran = RunCommand({VOMAR_TOOL, "--drives", "D=" + drives_.Host('D') + ";E=" + folder, "--start",
                                "E:\\Vomar\\VJC\\JC.bat"},
                               kMenuLacks, env);
    EXPECT_EQ(ran.status, 0) << locale << ": " << ran.err;
    EXPECT_EQ(drives_.ReadFile("D:\\JEST.TXT"), "jest\r\n") << locale;
  }
}

TEST_F(StartCommandTest, StartsThatCannotBeMadeAreToldInOneLineWithAFailingStatus) {
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  struct Case {
    const char* label;
    std::string file;
    std::vector<std::string> env;
    std::string line;  // UTF-8
  };
  const Case cases[] = {
      {"no_such_file", "E:\\Vomar\\VJC\\BRAK.BAT", {},
       "vomar-instalator: nie mogę uruchomić   E:\\Vomar\\VJC\\BRAK.BAT   (nie ma takiego pliku)\n"},
      {"no_dosbox", "E:\\Vomar\\VJC\\JC.bat", {"VOMAR_DOSBOX=/nie/ma/dosbox"},
       "vomar-instalator: nie mogę uruchomić   E:\\Vomar\\VJC\\JC.bat   (brak programu DOSBox (dosbox))\n"},
      {"no_wine", "E:\\Vomar\\VGQ\\VGi.exe", {"PATH=" + drives_.Root() + "/nie-ma-wine"},
       "vomar-instalator: nie mogę uruchomić   E:\\Vomar\\VGQ\\VGi.exe   (brak programu Wine (wine))\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = env_;
    env.insert(env.end(), c.env.begin(), c.env.end());
    const Ran ran = RunCommand({VOMAR_TOOL, "--drives", drives_.Map().Text(), "--start", c.file}, kMenuLacks, env);
    EXPECT_EQ(ran.status, 1) << c.label;
    EXPECT_EQ(ran.err, c.line) << c.label;
  }
}

TEST_F(StartCommandTest, WithADisplayTheFailureIsAlsoShownInAMessageBox) {
  std::vector<QString> shown;
  SetErrorReportHook([&shown](const QString& text) { shown.push_back(text); });
  ScopedEnv drives("VOMAR_DRIVES", nullptr);
  {
    ScopedEnv display("DISPLAY", ":99");
    EXPECT_EQ(RunStart("E:\\Brak\\JC.bat", drives_.Map().Text()), 1);
  }
  {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(RunStart("E:\\Brak\\JC.bat", drives_.Map().Text()), 1);
  }
  SetErrorReportHook({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(selection::FromQ(shown[0]), "nie mogę uruchomić   E:\\Brak\\JC.bat   (nie ma takiego pliku)"_w);
}
