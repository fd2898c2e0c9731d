// The log kept on disk over whole operations on the real window: an installation and a new year
// on the test drives, the file holding the window's lines with their times; and a log folder that
// cannot be made, which leaves the window's log exactly as it is without a disk.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main/ErrorReport.h"
#include "main/TFin.h"
#include "platform/text/Cp1250.h"
#include "platform/log/LogFile.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "selection/Catalogue.h"
#include "selection/ModePanel.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "support/FakeClock.h"
#include "support/ClickLine.h"
#include "support/TempDrives.h"

using namespace platform::literals;
using Lines = std::vector<std::string>;

namespace {

Lines FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A log on disk that notes, at each flush, how many lines its file then holds.
class FlushWatch : public platform::LogFile {
 public:
  FlushWatch(const std::string& folder, platform::Clock& clock, const std::string& file)
      : LogFile(folder, clock, "Vomar-instalator 0.1.0"), file_(file) {}
  int Flush() override {
    linesAtFlush.push_back(FileLines(file_).size());
    return LogFile::Flush();
  }
  std::vector<std::size_t> linesAtFlush;

 private:
  std::string file_;
};

// The window over drives C (the store) and D (a VGQ installation with one year of data), with the
// log on disk in `diskFolder` or none; the operator installs VGi by mouse, then opens a new year.
struct Road {
  // watchedFile: the day's file, when the log is a FlushWatch.
  explicit Road(const std::string* diskFolder, const std::string& watchedFile = {}) {
    drives.WriteFile(R"(C:\Veks\VGi-2-01.exe)", "MZ");
    drives.WriteFile(R"(D:\Vomar\VGQ\#\#.#)", "1,DANE23\r\n");
    drives.WriteFile(R"(D:\Vomar\VGQ\dane23\k.#gq)", "K");
    SetErrorReportHook([this](const QString& text) { reports.push_back(text); });
    if (diskFolder && !watchedFile.empty())
      disk = std::make_unique<FlushWatch>(*diskFolder, clock, watchedFile);
    else if (diskFolder)
      disk = std::make_unique<platform::LogFile>(*diskFolder, clock, "Vomar-instalator 0.1.0");
    fin = std::make_unique<TFin>(fs, clock, shell, disk.get());
    fin->show();
    statusAtStart = selection::FromQ(fin->Status->text());
  }
  ~Road() {
    fin.reset();
    SetErrorReportHook({});
  }

  void ChooseLine(QListWidget* list, const std::string& begin) {
    if (!testsupport::ClickLine(list, begin)) ADD_FAILURE() << "no line " << begin;
  }

  // Each step a minute after the one before; `starts` gets the first log line of each.
  void Travel() {
    starts.push_back(0);
    Next();
    const auto& items = selection::CatalogueItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].compare(0, 3, "VGi") == 0) fin->Vxx->button(int(i))->click();
    fin->Dsk->button('D' - 'C')->click();
    ChooseLine(fin->Prx, "VGi-2-01.exe");
    ChooseLine(fin->Fol, R"(D:\Vomar\VGQ)");
    Next();
    fin->Go->click();
    Next();
    fin->SelectMode(2);
    fin->ReleasePanel(fin->bNew);
    Next();
    fin->Go->click();
  }
  void Next() {
    starts.push_back(fin->Rap->count());
    ++clock.now.minute;
  }

  Lines Shown() const {
    Lines out;
    for (int i = 0; i < fin->Rap->count(); ++i) out.push_back(fin->Rap->item(i)->text().toStdString());
    return out;
  }

  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem fs{drives.Map()};
  testsupport::FakeClock clock;  // 10:30:00
  platform::PosixShell shell{fs, drives.Map()};
  std::unique_ptr<platform::LogFile> disk;
  std::unique_ptr<TFin> fin;
  std::vector<QString> reports;
  std::vector<int> starts;
  std::string statusAtStart;
};

TEST(DiskLogRoad, TheFileHoldsTheWindowsLinesOfAnInstallAndANewYearWithTheirTimes) {
  testsupport::TempDrives state{'C'};
  const std::string folder = state.Root() + "/log";
  Road road(&folder);
  road.Travel();
  ASSERT_EQ(road.drives.ReadFile(R"(D:\Vomar\VGQ\VGi.exe)"), "MZ");
  ASSERT_EQ(road.drives.ReadFile(R"(D:\Vomar\VGQ\dane24\k.#gq)"), "K");
  ASSERT_TRUE(road.reports.empty());

  const Lines shown = road.Shown();
  const Lines steps = {"  instalacja zakończona sukcesem", "  ###   otwarcie nowego roku zakończone sukcesem   ###"};
  for (const std::string& s : steps) EXPECT_NE(std::find(shown.begin(), shown.end(), s), shown.end()) << s;
  Lines expected = {"10:30:00 Vomar-instalator 0.1.0"};
  std::size_t step = 0;
  for (int i = 0; i < int(shown.size()); ++i) {
    while (step + 1 < road.starts.size() && i >= road.starts[step + 1]) ++step;
    // The record of the installed version is told on the disk only, just before the success.
    if (shown[std::size_t(i)] == steps[0])
      expected.push_back("10:3" + std::to_string(step) + ":00   zapisałem wersję   2.01   w   D:\\Vomar\\VGQ\\VGi.wersja");
    expected.push_back("10:3" + std::to_string(step) + ":00 " + shown[std::size_t(i)]);
  }
  EXPECT_EQ(FileLines(folder + "/2024-06-15.log"), expected);
}

// Each operation's lines are on the disk once it gives the controls back, before the next one
// begins; the file is not flushed line by line.
TEST(DiskLogRoad, TheFileIsFlushedWhenAnOperationEndsNotForEachLine) {
  testsupport::TempDrives state{'C'};
  const std::string folder = state.Root() + "/log", file = folder + "/2024-06-15.log";
  Road road(&folder, file);
  road.Travel();
  const auto& flushed = static_cast<FlushWatch&>(*road.disk).linesAtFlush;
  const Lines lines = FileLines(file);
  auto lineOf = [&](const std::string& tail) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].size() >= tail.size() && lines[i].compare(lines[i].size() - tail.size(), tail.size(), tail) == 0)
        return i;
    ADD_FAILURE() << "no line " << tail;
    return lines.size();
  };
  const std::size_t installed = lineOf("instalacja zakończona sukcesem"),
                    nextHeading = lineOf("@@@   otwieram nowy rok w programie   VGi   @@@");
  EXPECT_TRUE(std::any_of(flushed.begin(), flushed.end(),
                          [&](std::size_t n) { return n > installed && n <= nextHeading; }))
      << "no flush between the end of the install and the new year";
  ASSERT_FALSE(flushed.empty());
  EXPECT_EQ(flushed.back(), lines.size());
  EXPECT_LT(flushed.size() * 2, lines.size());
}

// Made impossible for root too: the folder's parent is a regular file.
TEST(DiskLogRoad, ALogFolderThatCannotBeMadeChangesNothingOnScreen) {
  Lines shownWithout;
  std::string statusWithout;
  {
    Road without(nullptr);
    without.Travel();
    shownWithout = without.Shown();
    statusWithout = without.fin->Status->text().toStdString();
    EXPECT_TRUE(without.reports.empty());
  }
  testsupport::TempDrives state{'C'};
  std::ofstream(state.Root() + "/plik") << "x";
  const std::string folder = state.Root() + "/plik/log";
  Road road(&folder);
  EXPECT_EQ(road.statusAtStart, " nie zapisuję dziennika na dysku   "_w + folder + "   (błąd 3: nie można odnaleźć ścieżki)"_w);
  road.Travel();
  EXPECT_EQ(road.Shown(), shownWithout);
  EXPECT_EQ(road.fin->Status->text().toStdString(), statusWithout);
  EXPECT_TRUE(road.reports.empty()) << "no dialog";
}

}  // namespace
