// Starting programs: no command shell, a working folder, no waiting.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/files/FileSystemFixture.h"
#include "platform/process/PosixShell.h"
#include "support/Await.h"
#include "support/ScopedEnv.h"
#include "support/StandInWine.h"

using namespace platform;
using namespace platform::literals;

namespace {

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
  PosixShell shell_{fs_, drives_.Map()};
};

TEST_F(ShellTest, ScriptWithoutExecuteBitRunsThroughItsInterpreterInTheWorkingFolder) {
  // A stand-in installer: saved as .exe, no execute bit, writes into its working folder.
  drives_.WriteFile("C:\\Veks\\VJC-1-20.exe", "#!/bin/sh\necho \"$0\" > rozpakowano.txt\nmkdir -p VJC/Helpy\n");
  drives_.MakeDirs("C:\\Veks\\Praca");
  EXPECT_EQ(shell_.Open("C:\\VEKS\\vjc-1-20.EXE", "C:\\veks\\praca"), 0);
  ASSERT_TRUE(WaitFor(drives_, "C:\\Veks\\Praca\\rozpakowano.txt"));
  ASSERT_TRUE(WaitFor(drives_, "C:\\Veks\\Praca\\VJC\\Helpy"));
  std::string said;
  for (int i = 0; i < 100 && said.empty(); ++i) {
    said = drives_.ReadFile("C:\\Veks\\Praca\\rozpakowano.txt");
    if (said.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(said, Host("C:\\Veks\\VJC-1-20.exe") + "\n");
}

TEST_F(ShellTest, InterpreterLineWithAnArgument) {
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh -e\ntouch zrobione\n");
  EXPECT_EQ(shell_.Open("C:\\s.exe", "C:\\"), 0);
  EXPECT_TRUE(WaitFor(drives_, "C:\\zrobione"));
}

TEST_F(ShellTest, ExecutableHostProgramRunsDirectly) {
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
  EXPECT_EQ(shell_.Open("C:\\brak\\nie-ma.exe", "C:\\"), kPathNotFound);
  drives_.WriteFile("C:\\s.exe", "#!/nie/ma/takiego\n");
  EXPECT_EQ(shell_.Open("C:\\s.exe", "C:\\"), kFileNotFound);
  EXPECT_EQ(shell_.Open("C:\\s.exe", "C:\\brak"), kPathNotFound);
}

// A Windows installer runs in the tool's own Wine prefix, in its working folder as Wine sees it
// through drive_c; the prefix is made first, and while it is, the installer counts as running.
TEST_F(ShellTest, WindowsInstallerRunsInTheToolsPrefixOnceItIsMade) {
  drives_.WriteFile("C:\\Veks\\win.exe", testsupport::PeProgramBytes());
  {
    testsupport::ScopedEnv path("PATH", (drives_.Root() + "/no-wine-here").c_str());
    EXPECT_EQ(shell_.Open("C:\\Veks\\win.exe", "C:\\Veks"), kBadExeFormat);
  }
  const std::string report = drives_.Root() + "/wine-report";
  const std::string bin = testsupport::MakeStandInWine(drives_.Root() + "/bin", report);
  testsupport::ScopedEnv path("PATH", (bin + ":/usr/bin:/bin").c_str());
  testsupport::ScopedEnv data("XDG_DATA_HOME", (drives_.Root() + "/data").c_str());
  testsupport::ScopedEnv home("HOME", (drives_.Root() + "/home").c_str()), prefix("WINEPREFIX", nullptr);
  std::ofstream(bin + "/hang") << "";
  ASSERT_EQ(shell_.Open("C:\\Veks\\win.exe", "C:\\Veks"), 0);
  EXPECT_TRUE(shell_.Preparing());
  EXPECT_TRUE(shell_.Running());
  std::filesystem::remove(bin + "/hang");
  ASSERT_TRUE(testsupport::Await([this] { return !shell_.Preparing(); }, 20000));
  ASSERT_TRUE(testsupport::Await([this] { return !shell_.Running(); }, 20000));
  std::vector<std::string> said;
  std::istringstream lines(testsupport::ReadHostFile(report));
  for (std::string line; std::getline(lines, line);) said.push_back(line);
  ASSERT_GE(said.size(), 3u);
  const std::string own = said[2];
  EXPECT_EQ(own.rfind(drives_.Root() + "/data/vomar-instalator/wine/", 0), 0u) << own;
  EXPECT_EQ(said[0], own + "/drive_c/Veks/win.exe");
  EXPECT_EQ(said[1], own + "/drive_c/Veks");

  // A making that fails: the installer never starts, and Wine's last words are the message. The
  // prefix above is made, so it is another office's C:, which gets a prefix of its own.
  std::ofstream(bin + "/fail") << "";
  const std::string otherC = drives_.Root() + "/other-c";
  std::filesystem::create_directories(otherC + "/Veks");
  std::filesystem::copy_file(drives_.HostOf("C:\\Veks\\win.exe"), otherC + "/Veks/win.exe");
  PosixShell other(fs_, DriveMap::Parse("C=" + otherC));
  ASSERT_EQ(other.Open("C:\\Veks\\win.exe", "C:\\Veks"), 0);
  ASSERT_TRUE(testsupport::Await([&other] { return !other.Running(); }, 20000));
  EXPECT_FALSE(other.Preparing());
  EXPECT_EQ(other.LastMessage(), "Wine nie przygotował się: wineboot: brak miejsca (1114)"_w);
}

TEST_F(ShellTest, StartedProgramsLeaveNoZombies) {
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh\nexit 0\n");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(shell_.Open("C:\\s.exe", "C:\\"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Nothing of ours is left to be waited for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

namespace {

// Runs body in a child process (a tool of its own) and answers its exit code, or -1 when it did
// not end within a minute.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  for (int i = 0; i < 600; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// Makes close_range and pidfd_open fail with ENOSYS in this process and what it starts, as an old
// kernel or a container's filter does.
bool RefuseNewProcessCalls() {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pidfd_open, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
  };
  struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

TEST_F(ShellTest, WithoutCloseRangeAndPidfdsStartingDoesNotWaitAndEndingStillEnds) {
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh\necho $$ > pid.txt\nexec sleep 30\n");
  const int result = InChild([this] {
    if (!RefuseNewProcessCalls()) return 10;
    PosixShell shell(fs_, drives_.Map());
    const auto before = std::chrono::steady_clock::now();
    if (shell.Open("C:\\s.exe", "C:\\") != 0) return 11;
    if (std::chrono::steady_clock::now() - before > std::chrono::seconds(5)) return 12;  // waited for the program
    if (!WaitFor(drives_, "C:\\pid.txt") || !shell.Running()) return 13;
    shell.EndStarted();
    if (shell.Running()) return 14;
    return 0;
  });
  EXPECT_EQ(result, 0);
  // The program is gone (EndStarted waited for its group).
  const std::string pid = drives_.ReadFile("C:\\pid.txt");
  ASSERT_FALSE(pid.empty());
  EXPECT_NE(kill(std::stoi(pid), 0), 0);
}

TEST_F(ShellTest, StartedProgramKeepsNoneOfTheToolsStandardDescriptors) {
  // A pipe reading the tool's output ends when the tool ends, not when what it started ends.
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh\nexec sleep 30\n");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t tool = fork();
  if (tool == 0) {
    close(out[0]);
    dup2(out[1], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[1]);
    PosixShell shell(fs_, drives_.Map());
    shell.Open("C:\\s.exe", "C:\\");
    // The tool lets go of the pipe and runs on, and so does what it started.
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    pause();
    _exit(0);
  }
  close(out[1]);
  struct pollfd p = {out[0], POLLIN, 0};
  if (poll(&p, 1, 5000) == 1) {
    char c;
    EXPECT_EQ(read(out[0], &c, 1), 0);
  } else {
    ADD_FAILURE() << "the pipe is still held";
  }
  close(out[0]);
  kill(tool, SIGKILL);
  waitpid(tool, nullptr, 0);
}

TEST_F(ShellTest, EndUnseenEndsOnlyWhatNoDisplayShows) {
  drives_.WriteFile("C:\\s.exe", "#!/bin/sh\nexec sleep 30\n");
  const char* kept = std::getenv("DISPLAY");
  const std::string saved = kept ? kept : "";
  for (const bool display : {false, true}) {
    SCOPED_TRACE(display ? "display" : "no display");
    if (display) setenv("DISPLAY", ":5", 1); else unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_EQ(shell_.Open("C:\\s.exe", "C:\\"), 0);
    shell_.EndUnseen();
    EXPECT_EQ(shell_.Running(), display);
    shell_.EndStarted();
    EXPECT_FALSE(shell_.Running());
  }
  if (kept) setenv("DISPLAY", saved.c_str(), 1); else unsetenv("DISPLAY");
}
