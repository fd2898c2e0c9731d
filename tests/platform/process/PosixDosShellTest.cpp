// DOS programs started by the shell run in the DOS machine: every drive at its own letter, the
// working folder current, long names reached through mounts and links, and a machine that can be
// ended. The programs are the real stand-in self-extractor (demo/dos/installer.asm) and a tiny .COM.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>

#include "platform/files/FileSystemFixture.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/drives/DriveMap.h"
#include "platform/process/DosMachine.h"
#include "platform/process/PosixShell.h"
#include "platform/process/PosixSpawn.h"
#include "support/DosInstaller.h"
#include "support/ScopedEnv.h"

using namespace platform;
using testsupport::DosInstallerBytes;
using testsupport::DosPayload;
using testsupport::ScopedEnv;

namespace {

// The process groups of the processes whose command line names something under folder.
std::vector<pid_t> GroupsRunningFrom(const std::string& folder) {
  std::vector<pid_t> groups;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), {});
    if (cmdline.find(folder) == std::string::npos) continue;
    const pid_t group = getpgid(std::stoi(name));
    if (group > 0) groups.push_back(group);
  }
  return groups;
}

bool GroupsGone(const std::vector<pid_t>& groups) {
  for (pid_t g : groups)
    if (kill(-g, 0) == 0 || errno != ESRCH) return false;
  return true;
}

bool WaitUntil(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

class DosShellTest : public FileSystemTest {
 protected:
  DosShellTest() {
    // Run folders go to a folder of the test's own, so that what is left behind can be seen.
    std::filesystem::create_directories(runs_);
  }
  ~DosShellTest() override { shell_.EndStarted(); }

  int RunFoldersLeft() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(runs_)) n += e.path().filename().string().rfind("vomar-dos-", 0) == 0;
    return n;
  }
  // Runs the program to its end; false when it did not start or did not end within a minute.
  bool RunToEnd(const std::string& file, const std::string& workDir) {
    if (shell_.Open(file, workDir) != 0) return false;
    return WaitUntil([this] { return !shell_.Running(); }, 60);
  }

  std::string runs_ = drives_.Root() + "/runs";
  ScopedEnv tmpdir_{"TMPDIR", runs_.c_str()};
  ScopedEnv named_{"VOMAR_DOSBOX", nullptr};
  PosixShell shell_{fs_, drives_.Map()};
};

TEST_F(DosShellTest, InstallerUnpacksIntoItsStoreAndTheMachineCloses) {
  drives_.WriteFile("C:\\Veks\\VJC-1-20.exe", DosInstallerBytes({"VJC", "JC", "1.20"}));
  ASSERT_TRUE(RunToEnd("C:\\Veks\\VJC-1-20.exe", "C:\\Veks"));
  // DOS writes upper-case names; the tool's own lookups ignore case.
  EXPECT_EQ(drives_.ReadFile("C:\\Veks\\VJC\\!JC!\\WERSJA.TXT"), "VJC 1.20\r\n");
  EXPECT_EQ(drives_.ReadFile("C:\\Veks\\VJC\\JC.BAT"), "@echo off\r\ncd !JC!\r\n");
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\Veks\\vjc\\!jc!\\Helpy\\z.z", attr), 0);
  EXPECT_EQ(RunFoldersLeft(), 0) << "the run folder goes when the machine ends";
}

TEST_F(DosShellTest, WorkingFolderAndProgramWithLongNames) {
  // A working folder DOS cannot name, and a program name that is no 8.3 name, in another folder.
  const std::string work = "C:\\Magazyn instalatorow\\Pobrane pliki";
  drives_.MakeDirs(work);
  drives_.WriteFile("D:\\Pobrane\\instalator programu VGL.exe", DosInstallerBytes({"VGL", "GL", "5.10"}));
  ASSERT_TRUE(RunToEnd("D:\\Pobrane\\instalator programu VGL.exe", work));
  EXPECT_EQ(drives_.ReadFile(work + "\\VGL\\!GL!\\WERSJA.TXT"), "VGL 5.10\r\n");
  EXPECT_TRUE(drives_.PathExists(work + "\\VGL\\!GL!\\HELPY\\Z.Z"));
  EXPECT_FALSE(drives_.PathExists("D:\\Pobrane\\VGL")) << "unpacked where it was started, not beside itself";
  EXPECT_EQ(RunFoldersLeft(), 0);
}

TEST_F(DosShellTest, EveryDriveIsMountedAtItsOwnLetter) {
  drives_.WriteFile("C:\\Veks\\VDY.exe", DosInstallerBytes({"VDY", "DY", "4.11", true, 'D'}));
  ASSERT_TRUE(RunToEnd("C:\\Veks\\VDY.exe", "C:\\Veks"));
  EXPECT_EQ(drives_.ReadFile("D:\\SFXTEST.TXT"), "VDY 4.11\r\n");
  EXPECT_TRUE(drives_.PathExists("C:\\Veks\\VDY\\!DY!\\HELPY\\Z.Z"));
}

TEST_F(DosShellTest, ComProgramHasNoHeader) {
  // Creates OUT.TXT in the current folder and writes "hello" into it.
  const unsigned char com[] = {0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x25, 0x01, 0xCD, 0x21, 0x72, 0x15, 0x89, 0xC3,
                               0xB4, 0x40, 0xB9, 0x05, 0x00, 0xBA, 0x2D, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD,
                               0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21, 'O',  'U',
                               'T',  '.',  'T',  'X',  'T',  0,    'h',  'e',  'l',  'l',  'o'};
  drives_.WriteFile("C:\\Narzedzia\\zapis.com", std::string(reinterpret_cast<const char*>(com), sizeof com));
  ASSERT_TRUE(RunToEnd("C:\\Narzedzia\\zapis.com", "C:\\Narzedzia"));
  EXPECT_EQ(drives_.ReadFile("C:\\Narzedzia\\OUT.TXT"), "hello");
}

TEST_F(DosShellTest, EndStartedEndsAMachineThatRunsOn) {
  // The control: left alone, the hanging installer writes LATE.TXT after about three seconds.
  drives_.WriteFile("C:\\Veks\\VGL.exe", DosInstallerBytes({"VGL", "GL", "5.10", false}));
  ASSERT_EQ(shell_.Open("C:\\Veks\\VGL.exe", "C:\\Veks"), 0);
  ASSERT_TRUE(WaitUntil([this] { return drives_.PathExists("C:\\Veks\\LATE.TXT"); }, 60));
  ASSERT_TRUE(WaitUntil([this] { return !shell_.Running(); }, 60));
  ASSERT_EQ(std::remove(Host("C:\\Veks\\LATE.TXT").c_str()), 0);

  // Ended as soon as it has unpacked what it will: nothing is written afterwards.
  ASSERT_EQ(shell_.Open("C:\\Veks\\VGL.exe", "C:\\Veks"), 0);
  ASSERT_TRUE(WaitUntil([this] { return drives_.PathExists("C:\\Veks\\VGL\\GL.BAT"); }, 60));
  shell_.EndStarted();
  EXPECT_FALSE(shell_.Running());
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_FALSE(drives_.PathExists("C:\\Veks\\LATE.TXT"));
  EXPECT_EQ(RunFoldersLeft(), 0);
}

TEST_F(DosShellTest, WithoutADosMachineTheProgramIsNotStarted) {
  drives_.WriteFile("C:\\Veks\\VJC-1-20.exe", DosInstallerBytes({"VJC", "JC", "1.20"}));
  {
    ScopedEnv path("PATH", (drives_.Root() + "/no-dosbox-here").c_str());
    EXPECT_EQ(shell_.Open("C:\\Veks\\VJC-1-20.exe", "C:\\Veks"), kExeMachineTypeMismatch);
  }
  {
    ScopedEnv named("VOMAR_DOSBOX", (drives_.Root() + "/nie/ma/dosboxa").c_str());
    EXPECT_EQ(shell_.Open("C:\\Veks\\VJC-1-20.exe", "C:\\Veks"), kExeMachineTypeMismatch);
  }
  EXPECT_FALSE(shell_.Running());
  EXPECT_EQ(RunFoldersLeft(), 0);
  EXPECT_FALSE(drives_.PathExists("C:\\Veks\\VJC"));
}

TEST_F(DosShellTest, AnotherMachineGetsTheSettingsFileAndTheDriversTheToolChooses) {
  // A stand-in machine that keeps what it was given.
  const std::string kept = drives_.Root() + "/kept";
  const std::string machine = drives_.Root() + "/machine";
  drives_.WriteFile("C:\\machine", "#!/bin/sh\ncp \"$2\" '" + kept + ".conf'\necho \"$1 $SDL_VIDEODRIVER $SDL_AUDIODRIVER\" > '" +
                                       kept + ".args'\n");
  ASSERT_EQ(std::rename(Host("C:\\machine").c_str(), machine.c_str()), 0);
  ASSERT_EQ(chmod(machine.c_str(), 0755), 0);
  drives_.WriteFile("C:\\Veks\\VJC-1-20.exe", DosInstallerBytes({"VJC", "JC", "1.20"}));
  ScopedEnv named("VOMAR_DOSBOX", machine.c_str());

  struct Case {
    const char *display, *wayland, *video, *audio;  // inherited; nullptr: not set
    const char* args;
  };
  // The machine's SDL 1.2 knows x11 and dummy; whatever the desktop set is not passed on.
  for (const Case& c : {Case{nullptr, nullptr, nullptr, nullptr, "-conf dummy dummy"},
                        Case{nullptr, "wayland-0", "wayland", "pipewire", "-conf dummy dummy"},
                        Case{":0", "wayland-0", "wayland", nullptr, "-conf x11 dummy"},
                        Case{":0", nullptr, "dummy", "pulse", "-conf x11 dummy"}}) {
    SCOPED_TRACE(c.args);
    ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland);
    ScopedEnv video("SDL_VIDEODRIVER", c.video), audio("SDL_AUDIODRIVER", c.audio);
    ASSERT_TRUE(RunToEnd("C:\\Veks\\VJC-1-20.exe", "C:\\Veks"));
    std::string args, conf;
    {
      std::ifstream a(kept + ".args"), k(kept + ".conf");
      std::getline(a, args);
      conf.assign(std::istreambuf_iterator<char>(k), {});
    }
    EXPECT_EQ(args, c.args);
    EXPECT_NE(conf.find("\nmount c "), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nmount d "), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nC:\ncd \\VEKS\nC:\\VEKS\\VJC-1-20.EXE\nexit\n"), std::string::npos) << conf;
    EXPECT_EQ(RunFoldersLeft(), 0);
  }
}

TEST_F(DosShellTest, ProgramIsStartedByItsFullPathWhateverItsName) {
  // Bare, the machine's shell would read "#..." as a comment, drop the "@", run its own VER or CD.
  for (const char* name : {"#VJC.exe", "@VJC.exe", "VER.EXE", "cd.exe"}) {
    SCOPED_TRACE(name);
    drives_.WriteFile(std::string("C:\\Veks\\") + name, DosInstallerBytes({"VJC", "JC", "1.20"}));
    ASSERT_TRUE(RunToEnd(std::string("C:\\Veks\\") + name, "C:\\Veks"));
    EXPECT_EQ(drives_.ReadFile("C:\\Veks\\VJC\\!JC!\\WERSJA.TXT"), "VJC 1.20\r\n");
    std::filesystem::remove_all(Host("C:\\Veks\\VJC"));
    std::filesystem::remove(Host(std::string("C:\\Veks\\") + name));
  }
}

TEST_F(DosShellTest, FolderWithATwinInOtherLetterCaseIsReachedExactly) {
  struct Case {
    const char* store;  // where the installer lies and runs
    const char* twin;   // a sibling whose name differs only in case
    const char* file;   // the installer's name in the store
  };
  for (const Case& c : {Case{"Veks", "VEKS", "VJC.exe"}, Case{"SKLEP", "Sklep", "VJC.exe"},
                        Case{"magazyn", "Magazyn", "vjc.exe"}}) {
    SCOPED_TRACE(c.store);
    const std::string store = std::string("C:\\") + c.store, twin = std::string("C:\\") + c.twin;
    drives_.MakeDirs(twin);
    drives_.WriteFile(twin + "\\" + c.file, "to nie ten instalator");
    drives_.WriteFile(store + "\\" + c.file, DosInstallerBytes({"VJC", "JC", "1.20"}));
    ASSERT_TRUE(RunToEnd(store + "\\" + c.file, store));
    EXPECT_EQ(drives_.ReadFile(store + "\\VJC\\!JC!\\WERSJA.TXT"), "VJC 1.20\r\n");
    EXPECT_EQ(drives_.Snapshot(twin), (testsupport::Tree{{c.file, "to nie ten instalator"}}));
  }
}

TEST_F(DosShellTest, InheritedVideoDriverTheMachineCannotUseIsNotPassedOn) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", "wayland-0");
  ScopedEnv video("SDL_VIDEODRIVER", "wayland"), audio("SDL_AUDIODRIVER", "pipewire");
  drives_.WriteFile("C:\\Veks\\VJC.exe", DosInstallerBytes({"VJC", "JC", "1.20"}));
  ASSERT_TRUE(RunToEnd("C:\\Veks\\VJC.exe", "C:\\Veks"));
  EXPECT_EQ(drives_.ReadFile("C:\\Veks\\VJC\\!JC!\\WERSJA.TXT"), "VJC 1.20\r\n") << shell_.LastMessage();
}

TEST_F(DosShellTest, MachineThatEndsAtOnceLeavesItsLastMessage) {
  // A display the machine cannot open: it ends before the program runs, and says why.
  ScopedEnv display("DISPLAY", ":97"), video("SDL_VIDEODRIVER", nullptr);
  drives_.WriteFile("C:\\Veks\\VJC.exe", DosInstallerBytes({"VJC", "JC", "1.20"}));
  ASSERT_TRUE(RunToEnd("C:\\Veks\\VJC.exe", "C:\\Veks"));
  EXPECT_FALSE(drives_.PathExists("C:\\Veks\\VJC"));
  EXPECT_NE(shell_.LastMessage().find("video"), std::string::npos) << shell_.LastMessage();
  EXPECT_EQ(RunFoldersLeft(), 0);
  // The next start has messages of its own, or none.
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh\necho to nie maszyna\n");
  ASSERT_TRUE(RunToEnd("C:\\s.exe", "C:\\"));
  EXPECT_EQ(shell_.LastMessage(), "");
}

// Every letter C to Y mapped: the run folder's links and its own folders all differ in name.
class DosEveryDriveTest : public DosShellTest, public ::testing::WithParamInterface<std::array<const char*, 3>> {
 protected:
  testsupport::TempDrives all_{'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
                               'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y'};
  PosixFileSystem allFs_{all_.Map()};
  PosixShell allShell_{allFs_, all_.Map()};
};

TEST_P(DosEveryDriveTest, InstallerRunsWhateverItsName) {
  const auto [label, file, work] = GetParam();
  SCOPED_TRACE(label);
  all_.MakeDirs(work);
  all_.WriteFile(file, DosInstallerBytes({"VJC", "JC", "1.20"}));
  ASSERT_EQ(allShell_.Open(file, work), 0);
  ASSERT_TRUE(WaitUntil([this] { return !allShell_.Running(); }, 60));
  EXPECT_EQ(all_.ReadFile(std::string(work) + "\\VJC\\!JC!\\WERSJA.TXT"), "VJC 1.20\r\n") << allShell_.LastMessage();
  EXPECT_EQ(RunFoldersLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DosEveryDriveTest,
    ::testing::Values(std::array<const char*, 3>{"eight_dot_three", "P:\\Veks\\VJC.EXE", "P:\\Veks"},
                      std::array<const char*, 3>{"long", "P:\\Veks\\VJC-10-20.exe", "P:\\Veks"},
                      std::array<const char*, 3>{"browser_copy", "C:\\Veks\\VJC-1-20 (1).exe", "C:\\Veks"},
                      std::array<const char*, 3>{"com", "P:\\Veks\\narzedzie programu.com", "P:\\Veks"},
                      std::array<const char*, 3>{"long_working_folder", "C:\\Pobrane pliki\\VJC-10-20.exe",
                                                 "C:\\Pobrane pliki"}),
    [](const auto& info) { return std::string(info.param[0]); });

TEST_F(DosShellTest, RunFolderNamesNeverCollideWithADrivesLink) {
  // Without starting anything: each letter mapped beside C, for each kind of name.
  ScopedEnv named("VOMAR_DOSBOX", "/bin/true");
  drives_.WriteFile("C:\\Veks\\VJC.EXE", "MZ");
  drives_.WriteFile("C:\\Veks\\VJC-10-20.exe", "MZ");
  drives_.WriteFile("C:\\Veks\\narzedzie programu.com", "\xcd\x20");
  drives_.MakeDirs("C:\\Pobrane pliki");
  const std::string other = drives_.Root() + "/other";
  std::filesystem::create_directories(other);
  for (char letter = 'D'; letter <= 'Y'; ++letter) {
    PosixFileSystem fs(DriveMap::Parse("C=" + drives_.Host('C') + ";" + letter + "=" + other));
    for (const auto& [file, work] : std::initializer_list<std::pair<const char*, const char*>>{
             {"C:\\Veks\\VJC.EXE", "C:\\Veks"},
             {"C:\\Veks\\VJC-10-20.exe", "C:\\Veks"},
             {"C:\\Veks\\narzedzie programu.com", "C:\\Veks"},
             {"C:\\Veks\\VJC-10-20.exe", "C:\\Pobrane pliki"}}) {
      SCOPED_TRACE(std::string(1, letter) + " " + file + " in " + work);
      std::string host, hostWork;
      ASSERT_EQ(fs.HostPath(file, host), 0);
      ASSERT_EQ(fs.HostPath(work, hostWork), 0);
      DosRun run;
      EXPECT_EQ(PrepareDosRun(fs, file, host, work, hostWork, run), 0);
      RemoveRunFiles(run.files, run.folders);
    }
  }
  EXPECT_EQ(RunFoldersLeft(), 0);
}

TEST_F(DosShellTest, NoMachineOutlivesTheToolHoweverItEnds) {
  // An installer that unpacks and then waits for a key that never comes: its machine runs on.
  drives_.WriteFile("C:\\Veks\\VJC.exe",
                    DosInstallerBytes({.code = "VJC", .stem = "JC", .version = "1.20", .waitsForKey = true}));
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "exit without ending anything");
    std::filesystem::remove_all(Host("C:\\Veks\\VJC"));
    // The tool ends only when the test says so, once the test has seen its machine run.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t tool = fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
      close(go[1]);
      PosixShell shell(fs_, drives_.Map());
      if (shell.Open("C:\\Veks\\VJC.exe", "C:\\Veks") != 0) _exit(1);
      char byte;
      while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
      }
      _exit(0);
    }
    close(go[0]);
    ASSERT_TRUE(WaitUntil([this] { return drives_.PathExists("C:\\Veks\\VJC\\!JC!\\HELPY\\Z.Z"); }, 60));
    const std::vector<pid_t> machines = GroupsRunningFrom(runs_);
    ASSERT_FALSE(machines.empty());
    if (killed) kill(tool, SIGKILL);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WaitUntil([&] { return GroupsGone(machines); }, 5)) << "the machine runs on";
    EXPECT_TRUE(WaitUntil([this] { return RunFoldersLeft() == 0; }, 5));
  }
}
