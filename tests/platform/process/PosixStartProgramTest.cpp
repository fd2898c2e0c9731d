// Starting an installed program by itself and waiting for it: a real batch file in DOSBox with no
// display, the office's own DOSBox settings, the errors of a start that cannot be made, and an end
// signal that ends the program too. (Windows programs: WineStartTest.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files/FileSystemFixture.h"
#include "platform/process/DosMachine.h"
#include "platform/process/StartProgram.h"
#include "support/ScopedEnv.h"
#include "support/StandInWine.h"

using namespace platform;
using testsupport::ScopedEnv;

namespace {

int RunFolders(const std::string& runs) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(runs)) n += e.path().filename().string().rfind("vomar-dos-", 0) == 0;
  return n;
}

}  // namespace

class StartProgramTest : public FileSystemTest {
 protected:
  StartProgramTest() {
    std::filesystem::create_directories(runs_);
    settings_.dosBefore = {"keyb pl 852"};
    settings_.drives = &drives_.Map();
  }
  int Start(const std::string& file) { return StartAndWait(fs_, file, settings_, report_); }

  std::string runs_ = drives_.Root() + "/runs";
  ScopedEnv tmpdir_{"TMPDIR", runs_.c_str()};
  ScopedEnv named_{"VOMAR_DOSBOX", nullptr};
  // No display at all: the start must choose SDL's dummy drivers itself.
  ScopedEnv display_{"DISPLAY", nullptr}, wayland_{"WAYLAND_DISPLAY", nullptr};
  ScopedEnv video_{"SDL_VIDEODRIVER", nullptr}, audio_{"SDL_AUDIODRIVER", nullptr};
  StartSettings settings_;
  StartReport report_;
};

TEST_F(StartProgramTest, BatchFileRunsInItsFolderWithThePolishKeyboardAndTheMachineEnds) {
  drives_.WriteFile("C:\\Vomar\\VJC\\JC.bat",
                    "@echo off\r\ncd > D:\\CWD.TXT\r\nkeyb > D:\\KEYB.TXT\r\necho gotowe > D:\\WYNIK.TXT\r\n");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Start("C:\\Vomar\\VJC\\JC.bat"), kOk);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
  // Everything was written before the call came back: it waited for the machine.
  EXPECT_EQ(drives_.ReadFile("D:\\WYNIK.TXT"), "gotowe\r\n");
  EXPECT_EQ(drives_.ReadFile("D:\\CWD.TXT"), "C:\\VOMAR\\VJC\r\n");
  EXPECT_NE(drives_.ReadFile("D:\\KEYB.TXT").find("852"), std::string::npos) << drives_.ReadFile("D:\\KEYB.TXT");
  EXPECT_EQ(RunFolders(runs_), 0);
}

TEST_F(StartProgramTest, OfficeSettingsAreReadAfterTheToolsOwn) {
  drives_.WriteFile("C:\\Vomar\\VJC\\JC.bat", "@echo off\r\nmem > D:\\MEM.TXT\r\n");
  const std::string office = drives_.Root() + "/office.conf";
  std::ofstream(office) << "[dosbox]\nmemsize=31\n";
  struct Case {
    std::string file;
    bool more;  // whether the machine has more than the tool's 16 MB
  };
  for (const Case& c : {Case{office, true}, Case{drives_.Root() + "/nie-ma.conf", false}}) {
    settings_.dosSettingsFile = c.file;
    ASSERT_EQ(Start("C:\\Vomar\\VJC\\JC.bat"), kOk);
    const std::string mem = drives_.ReadFile("D:\\MEM.TXT");
    const std::size_t at = mem.find("Kb free extended memory");
    ASSERT_NE(at, std::string::npos) << mem;
    const long kb = std::stol(mem.substr(mem.rfind('\n', at) + 1));
    EXPECT_EQ(kb > 16 * 1024, c.more) << c.file << "\n" << mem;
  }
}

TEST_F(StartProgramTest, StartsThatCannotBeMadeAnswerWhatWasMissing) {
  drives_.WriteFile("C:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("C:\\Vomar\\VGQ\\VGi.exe", testsupport::PeProgramBytes());
  drives_.WriteFile("C:\\Vomar\\VJC\\opis.txt", "tekst");
  const std::string noWine = drives_.Root() + "/no-wine-here";
  struct Case {
    const char* label;
    std::string file;
    const char* dosbox;  // VOMAR_DOSBOX
    const char* path;    // PATH
    int error;
    ProgramKind kind;
  };
  const Case cases[] = {
      {"no_such_file", "C:\\Vomar\\VJC\\BRAK.BAT", nullptr, nullptr, kFileNotFound, ProgramKind::kNone},
      {"no_such_folder", "C:\\Brak\\JC.bat", nullptr, nullptr, kPathNotFound, ProgramKind::kNone},
      {"no_dosbox", "C:\\Vomar\\VJC\\JC.bat", "/nie/ma/dosbox", nullptr, kExeMachineTypeMismatch, ProgramKind::kDos},
      {"no_wine", "C:\\Vomar\\VGQ\\VGi.exe", nullptr, noWine.c_str(), kBadExeFormat, ProgramKind::kWindows},
      {"not_a_program", "C:\\Vomar\\VJC\\opis.txt", nullptr, nullptr, kBadExeFormat, ProgramKind::kNone},
      {"a_folder", "C:\\Vomar\\VJC", nullptr, nullptr, kBadExeFormat, ProgramKind::kNone},
  };
  for (const Case& c : cases) {
    ScopedEnv dosbox("VOMAR_DOSBOX", c.dosbox);
    ScopedEnv path("PATH", c.path ? c.path : std::getenv("PATH"));
    EXPECT_EQ(Start(c.file), c.error) << c.label;
    EXPECT_EQ(report_.kind, c.kind) << c.label;
    EXPECT_EQ(RunFolders(runs_), 0) << c.label;
  }
}

// A start command ended by the desktop (a logout, a kill from a task manager) takes its program
// with it, and the run's files too.
TEST_F(StartProgramTest, AnEndSignalEndsTheProgramAndItsRun) {
  drives_.WriteFile("C:\\Vomar\\VJC\\JC.bat", "@echo off\r\necho jest > D:\\JEST.TXT\r\n:znowu\r\ngoto znowu\r\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(Start("C:\\Vomar\\VJC\\JC.bat") == kOk ? 0 : 1);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!drives_.PathExists("D:\\JEST.TXT") && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(drives_.PathExists("D:\\JEST.TXT"));
  EXPECT_EQ(RunFolders(runs_), 1);
  kill(child, SIGTERM);
  int status = -1;
  for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (status == -1) kill(child, SIGKILL), waitpid(child, &status, 0);
  // ... and then ends of the signal itself, as it would have without a program to take along.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << std::hex << status;
  // The watcher removes the run folder once the machine has gone.
  for (int i = 0; i < 250 && RunFolders(runs_) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(RunFolders(runs_), 0);
}
