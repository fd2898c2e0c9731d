// DOS programs started by the shell run in the DOS machine: every drive at its own letter, the
// working folder current, long names reached through mounts and links, and a machine that can be
// ended. The programs are the real stand-in self-extractor (demo/dos/installer.asm) and a tiny .COM.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>

#include "platform/FileSystemFixture.h"
#include "platform/process/PosixShell.h"
#include "support/DosInstaller.h"

using namespace platform;
using testsupport::DosInstallerBytes;
using testsupport::DosPayload;

namespace {

bool WaitUntil(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Keeps an environment variable at a value for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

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
  PosixShell shell_{fs_};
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

TEST_F(DosShellTest, AnotherMachineGetsTheSettingsFileAndTheDummyDriversWithoutADisplay) {
  // A stand-in machine that keeps what it was given.
  const std::string kept = drives_.Root() + "/kept";
  const std::string machine = drives_.Root() + "/machine";
  drives_.WriteFile("C:\\machine", "#!/bin/sh\ncp \"$2\" '" + kept + ".conf'\necho \"$1 $SDL_VIDEODRIVER $SDL_AUDIODRIVER\" > '" +
                                       kept + ".args'\n");
  ASSERT_EQ(std::rename(Host("C:\\machine").c_str(), machine.c_str()), 0);
  ASSERT_EQ(chmod(machine.c_str(), 0755), 0);
  drives_.WriteFile("C:\\Veks\\VJC-1-20.exe", DosInstallerBytes({"VJC", "JC", "1.20"}));

  ScopedEnv named("VOMAR_DOSBOX", machine.c_str());
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv video("SDL_VIDEODRIVER", nullptr), audio("SDL_AUDIODRIVER", nullptr);
  ASSERT_TRUE(RunToEnd("C:\\Veks\\VJC-1-20.exe", "C:\\Veks"));
  std::string args, conf;
  {
    std::ifstream a(kept + ".args"), c(kept + ".conf");
    std::getline(a, args);
    conf.assign(std::istreambuf_iterator<char>(c), {});
  }
  EXPECT_EQ(args, "-conf dummy dummy");
  EXPECT_NE(conf.find("\nmount c "), std::string::npos) << conf;
  EXPECT_NE(conf.find("\nmount d "), std::string::npos) << conf;
  EXPECT_NE(conf.find("\nC:\ncd \\VEKS\nVJC-1-20.EXE\nexit\n"), std::string::npos) << conf;
  EXPECT_EQ(RunFoldersLeft(), 0);
}
