// The start command of the built tool, run as a desktop menu runs an entry's command: with no
// VOMAR_DRIVES and no display. A real DOS batch file writes through a mapped drive and the machine
// ends by itself; a Windows program's entry runs (a stand-in) wine; a start that cannot be made is
// told in one line, with a non-zero status, and in a message box when there is a display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "main/ErrorReport.h"
#include "main/StartCommand.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/desktop/XdgMenu.h"
#include "selection/QtText.h"
#include "support/DesktopExec.h"
#include "support/ScopedEnv.h"
#include "support/StandInWine.h"
#include "support/TempDrives.h"

extern char** environ;

using namespace platform::literals;
using testsupport::ScopedEnv;

namespace {

struct Ran {
  int status = -1;  // the exit status; -1 when it did not end by itself within the time
  std::string err;  // its standard error
};

// Runs argv with the environment of the tests, minus the names in drop, plus add ("NAME=value").
Ran RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& drop,
        const std::vector<std::string>& add, int seconds = 90) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e, name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const auto& d : drop) dropped = dropped || d == name;
    for (const auto& a : add) dropped = dropped || a.rfind(name + "=", 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), add.begin(), add.end());
  std::vector<char*> av, ev;
  for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) ev.push_back(const_cast<char*>(e.c_str()));
  av.push_back(nullptr), ev.push_back(nullptr);
  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(errPipe[1], 2);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1);
    execve(av[0], av.data(), ev.data());
    _exit(127);
  }
  close(errPipe[1]);
  Ran ran;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buf[512];
  while (std::chrono::steady_clock::now() < give_up) {
    struct pollfd p = {errPipe[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      const ssize_t n = read(errPipe[0], buf, sizeof buf);
      if (n > 0) ran.err.append(buf, std::size_t(n));
      if (n > 0) continue;
    }
    int st;
    if (waitpid(child, &st, WNOHANG) == child) {
      ran.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
  }
  if (ran.status == -1) kill(child, SIGKILL), waitpid(child, nullptr, 0);
  close(errPipe[0]);
  return ran;
}

// What a menu has none of.
const std::vector<std::string> kMenuLacks = {"VOMAR_DRIVES", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                             "SDL_AUDIODRIVER"};

}  // namespace

class StartCommandTest : public ::testing::Test {
 protected:
  StartCommandTest() { std::filesystem::create_directories(runs_); }

  // The command of the entry the tool writes for target, as a menu reads it.
  std::vector<std::string> EntryCommand(const std::string& code, const std::string& folder, const std::string& target) {
    platform::XdgMenu menu(menuFolder_, VOMAR_TOOL, drives_.Map(), /*carryDrives=*/true);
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

TEST_F(StartCommandTest, WindowsEntryRunsWineWithTheSameDrives) {
  drives_.WriteFile("E:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  const std::string report = drives_.Root() + "/wine-report";
  const std::string bin = testsupport::MakeStandInWine(drives_.Root() + "/bin", report);
  const auto argv = EntryCommand("VGi", "E:\\Vomar\\VGQ", "E:\\Vomar\\VGQ\\VGi.exe");
  std::vector<std::string> env = env_;
  env.push_back("PATH=" + bin + ":/usr/bin:/bin");
  const Ran ran = RunCommand(argv, kMenuLacks, env);
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::ifstream in(report);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said.substr(0, said.find('\n')), drives_.HostOf("E:\\Vomar\\VGQ\\VGi.exe"));
  EXPECT_NE(said.find("\nd:=" + drives_.Host('D') + "\ne:=" + drives_.Host('E') + "\n"), std::string::npos) << said;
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
