// Starting programs: no command shell, a working folder, no waiting.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/FileSystemFixture.h"
#include "platform/process/PosixShell.h"

using namespace platform;

namespace {

// Polls up to 200 times at 25 ms, about 5 s in all, because Open returns without waiting for the
// started program; true as soon as the path exists.
bool WaitFor(const testsupport::TempDrives& drives, const std::string& winPath) {
  for (int i = 0; i < 200; ++i) {
    if (drives.PathExists(winPath)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

}  // namespace

class ShellTest : public FileSystemTest {
 protected:
  // The shell is given the fixture's fs_, so it resolves the same temporary drives the tests write
  // into.
  PosixShell shell_{fs_};
};

TEST_F(ShellTest, ScriptWithoutExecuteBitRunsThroughItsInterpreterInTheWorkingFolder) {
  // A stand-in installer: saved as .exe, no execute bit, writes into its working folder.
  drives_.WriteFile("C:\\Veks\\VJC-1-20.exe", "#!/bin/sh\necho \"$0\" > rozpakowano.txt\nmkdir -p VJC/Helpy\n");
  drives_.MakeDirs("C:\\Veks\\Praca");
  // The program and folder are named in a different case from how they were written, so Open must
  // find them case-insensitively; 0 means the program was started.
  EXPECT_EQ(shell_.Open("C:\\VEKS\\vjc-1-20.EXE", "C:\\veks\\praca"), 0);
  ASSERT_TRUE(WaitFor(drives_, "C:\\Veks\\Praca\\rozpakowano.txt"));
  ASSERT_TRUE(WaitFor(drives_, "C:\\Veks\\Praca\\VJC\\Helpy"));
  std::string said;
  // The file can exist before echo has written into it, so it is read again up to 100 times at 20
  // ms until it has content.
  for (int i = 0; i < 100 && said.empty(); ++i) {
    said = drives_.ReadFile("C:\\Veks\\Praca\\rozpakowano.txt");
    if (said.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The script's $0 is its host path, which shows it was handed to /bin/sh by its host path even
  // without an execute bit.
  EXPECT_EQ(said, Host("C:\\Veks\\VJC-1-20.exe") + "\n");
}

TEST_F(ShellTest, InterpreterLineWithAnArgument) {
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh -e\ntouch zrobione\n");
  EXPECT_EQ(shell_.Open("C:\\s.exe", "C:\\"), 0);
  EXPECT_TRUE(WaitFor(drives_, "C:\\zrobione"));
}

TEST_F(ShellTest, ExecutableHostProgramRunsDirectly) {
  // /bin/true reached through a link named prog, opened as PROG with no working folder.
  ASSERT_EQ(symlink("/bin/true", Host("C:\\prog").c_str()), 0);
  EXPECT_EQ(shell_.Open("C:\\PROG", ""), 0);
  // An execute bit on something that is no program: the host refuses it, and so do we.
  drives_.WriteFile("C:\\zly", "\x7f" "ELF to nie jest");
  ASSERT_EQ(chmod(Host("C:\\zly").c_str(), 0755), 0);
  EXPECT_EQ(shell_.Open("C:\\zly", ""), kBadExeFormat);
}

TEST_F(ShellTest, NonProgramsAreNotStarted) {
  drives_.WriteFile("C:\\opis.txt", "to nie jest program\n");
  drives_.WriteFile("C:\\pusty.exe", "");
  drives_.MakeDirs("C:\\folder");
  EXPECT_EQ(shell_.Open("C:\\opis.txt", "C:\\"), kBadExeFormat);
  EXPECT_EQ(shell_.Open("C:\\pusty.exe", "C:\\"), kBadExeFormat);
  EXPECT_EQ(shell_.Open("C:\\folder", "C:\\"), kBadExeFormat);
  EXPECT_EQ(shell_.Open("C:\\nie-ma.exe", "C:\\"), kFileNotFound);
  // A missing folder on the way gives kPathNotFound, a missing file in an existing folder
  // kFileNotFound.
  EXPECT_EQ(shell_.Open("C:\\brak\\nie-ma.exe", "C:\\"), kPathNotFound);
  drives_.WriteFile("C:\\s.exe", "#!/nie/ma/takiego\n");
  // An interpreter line naming a program that does not exist is reported as a missing file.
  EXPECT_EQ(shell_.Open("C:\\s.exe", "C:\\"), kFileNotFound);
  EXPECT_EQ(shell_.Open("C:\\s.exe", "C:\\brak"), kPathNotFound);
}

TEST_F(ShellTest, WindowsProgramNeedsWine) {
  // A DOS stub whose header offset at 0x3C leads to "PE\0\0".
  std::string pe(0x90, '\0');
  pe[0] = 'M', pe[1] = 'Z', pe[0x3C] = '\x80';
  pe.replace(0x80, 4, std::string("PE\0\0", 4));
  drives_.WriteFile("C:\\win.exe", pe);
  // PATH is saved first and first set to a folder that does not exist, so no wine can be found and
  // the PE program is refused.
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (drives_.Root() + "/no-wine-here").c_str(), 1);
  EXPECT_EQ(shell_.Open("C:\\win.exe", "C:\\"), kBadExeFormat);
  // A wine found in PATH is handed the program.
  std::string bin = drives_.Root() + "/bin";
  mkdir(bin.c_str(), 0755);
  drives_.WriteFile("C:\\log", "");
  std::string fake = "#!/bin/sh\necho \"$1\" > '" + Host("C:\\log") + "'\n";
  drives_.WriteFile("C:\\wine", fake);
  ASSERT_EQ(rename(Host("C:\\wine").c_str(), (bin + "/wine").c_str()), 0);
  ASSERT_EQ(chmod((bin + "/wine").c_str(), 0755), 0);
  setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(shell_.Open("C:\\win.exe", "C:\\"), 0);
  setenv("PATH", saved.c_str(), 1);
  std::string said;
  for (int i = 0; i < 200 && said.empty(); ++i) {
    said = drives_.ReadFile("C:\\log");
    if (said.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(said, Host("C:\\win.exe") + "\n");
}

TEST_F(ShellTest, StartedProgramsLeaveNoZombies) {
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh\nexit 0\n");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(shell_.Open("C:\\s.exe", "C:\\"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Nothing of ours is left to be waited for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}
