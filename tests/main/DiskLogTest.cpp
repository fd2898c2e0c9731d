// The activity log kept on disk beside the window's: the same lines with their times, and a disk
// that fails told once in the status line, with the window's log as it would be without a disk.
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "WindowFixture.h"
#include "main/ActivityLog.h"
#include "platform/text/Cp1250.h"
#include "platform/log/LogFile.h"

using namespace platform::literals;

namespace {

constexpr char kDesignStatus[] = " tu będzie widoczny postęp prac";

QStringList FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  QStringList out;
  for (std::string line; std::getline(in, line);) out << QString::fromStdString(line);
  return out;
}

// One log list and status line, with or without a disk under it.
struct Screen {
  explicit Screen(platform::LogFile* disk) : log(ui, c, [](bool) {}, disk) {
    ui.Rap = &rap;
    ui.Status = &status;
    status.setText(U(kDesignStatus));
  }
  QListWidget rap;
  QLineEdit status;
  selection::Controls ui;
  selection::Choices c;
  window::ActivityLog log;
};

// Every kind of line, as the operations write them; `at` runs after the first four lines (step 1)
// and after the alert (step 2).
void Session(window::ActivityLog& log, const std::function<void(int step)>& at = [](int) {}) {
  log.LogHeading("witam w instalatorze Vomar-programów"_w, 1);
  log.LogHeading("poszukuję   VJC   w folderze   C:\\Veks"_w, 0);
  log.Log(std::string());
  at(1);
  log.LogAlert("nie mogę założyć   D:\\Vomar\\VJC"_w);
  at(2);
  log.Log("@@@x"_w);
  log.LogPrompt("wybierz obsługiwany program"_w);
}

class DiskLog : public ::testing::Test {
 protected:
  std::string Folder() const { return tmp.Root() + "/state/log"; }
  std::string Today() const { return Folder() + "/2024-06-15.log"; }

  testsupport::TempDrives tmp{'C'};
  testsupport::FakeClock clock;  // 2024-06-15 10:30:00
};

TEST_F(DiskLog, TheFileHoldsTheWindowsLinesWithTheirTimes) {
  platform::LogFile disk(Folder(), clock, "Vomar-instalator 0.1.0   dyski: C=/c");
  Screen screen(&disk);
  Session(screen.log, [this](int step) { clock.now.minute += step; });

  const QStringList shown = Lines(&screen.rap);
  ASSERT_EQ(shown.size(), 10);
  QStringList expected{U("10:30:00 Vomar-instalator 0.1.0   dyski: C=/c")};
  for (int i = 0; i < shown.size(); ++i) expected << U(i < 4 ? "10:30:00 " : i < 7 ? "10:31:00 " : "10:33:00 ") + shown[i];
  EXPECT_EQ(FileLines(Today()), expected);
  EXPECT_EQ(screen.status.text(), U(kDesignStatus));
}

struct Fault {
  const char* name;
  bool atStart;  // else from step 1 of the session on
  std::function<void(const std::string& folder, testsupport::FakeClock&)> make;
  const char* reason;
};

class DiskFault : public DiskLog, public ::testing::WithParamInterface<Fault> {};

// Root passes every permission check, so the faults hold for everyone: a folder whose parent is a
// regular file, and a day's file that leads to a device that is always full.
const Fault kFaults[] = {
    {"FolderUnderAFile", true,
     [](const std::string& folder, testsupport::FakeClock&) {
       std::ofstream(folder.substr(0, folder.rfind('/'))) << "plik";
     },
     "   (błąd 3: nie można odnaleźć ścieżki)"},
    {"DiskFullAfterMidnight", false,
     [](const std::string& folder, testsupport::FakeClock& clock) {
       clock.now.day = 16;
       ASSERT_EQ(symlink("/dev/full", (folder + "/2024-06-16.log").c_str()), 0);
     },
     "   (błąd 112: za mało miejsca na dysku)"},
};

TEST_P(DiskFault, IsToldOnceInTheStatusLineAndTheWindowsLogStaysAsItIs) {
  const Fault& f = GetParam();
  Screen without(nullptr);
  Session(without.log);

  if (f.atStart) f.make(Folder(), clock);
  platform::LogFile disk(Folder(), clock, "h");
  Screen screen(&disk);
  const QString told = U(" nie zapisuję dziennika na dysku   ") + QString::fromStdString(Folder()) + U(f.reason);
  Session(screen.log, [&](int step) {
    if (step == 1) {
      EXPECT_EQ(screen.status.text(), f.atStart ? told : U(kDesignStatus));
      if (!f.atStart) f.make(Folder(), clock);
    } else {
      EXPECT_EQ(screen.status.text(), told);
      // A later writer's text stays: the fault is told only once.
      screen.log.Status(" skopiowałem"_w);
    }
  });
  EXPECT_EQ(screen.status.text(), U(" skopiowałem"));
  EXPECT_EQ(Lines(&screen.rap), Lines(&without.rap));
  EXPECT_EQ(screen.c.LogHead, without.c.LogHead);
  if (!f.atStart) {
    // The day's file ends where the disk failed: the header and the first four lines.
    EXPECT_EQ(FileLines(Today()).size(), 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
