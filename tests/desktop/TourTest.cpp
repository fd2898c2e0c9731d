// The README's tour on the real window over the demo's sample disks and local maker's site (run
// through demo/session, which sets VOMAR_DRIVES and VOMAR_SITES): choose a program and a disk,
// download, install, open a new year, tidy. With VOMAR_TOUR_SHOTS set to a folder, each step leaves
// a picture of the window there.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "main/ErrorReport.h"
#include "main/TFin.h"
#include "platform/time/Clock.h"
#include "platform/text/Cp1250.h"
#include "platform/drives/DriveMap.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "support/ClickLine.h"
#include "selection/Catalogue.h"
#include "selection/ModePanel.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"

using namespace platform::literals;

namespace {

std::string TwoDigits(int year) { return QString::number(year % 100).rightJustified(2, '0').toStdString(); }

class Tour : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("VOMAR_SITES") || qEnvironmentVariableIsEmpty("VOMAR_DRIVES"))
      GTEST_SKIP() << "runs inside demo/session, which lays out the disks and serves the site";
    SetErrorReportHook([this](const QString& text) { errors.push_back(text.toStdString()); });
    fin = std::make_unique<TFin>(fs, clock, shell);
    fin->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fin.get()));
    // Taller than designed, so that the pictures show more of the log.
    fin->resize(TFin::kDesignWidth + 80, TFin::kDesignHeight + 130);
  }
  void TearDown() override {
    fin.reset();
    SetErrorReportHook({});
  }

  // The operator's clicks.
  void ChooseProgram(const std::string& code) {
    const auto& items = selection::CatalogueItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].compare(0, 3, code) == 0) return QTest::mouseClick(fin->Vxx->button(int(i)), Qt::LeftButton);
    FAIL() << "no catalogue item " << code;
  }
  void ChooseDisk(char letter) { QTest::mouseClick(fin->Dsk->button(letter - 'C'), Qt::LeftButton); }
  void ChooseLine(QListWidget* list, const std::string& begin) {
    if (!testsupport::ClickLine(list, begin)) FAIL() << "no line " << begin << " in " << list->objectName().toStdString();
  }
  void ChooseMode(selection::ModePanel* panel) {
    const QPoint at = panel->mapTo(fin.get(), QPoint(10, 10));
    QTest::mousePress(fin->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(fin->windowHandle(), Qt::LeftButton, {}, at);
  }
  // Runs a click that sends the browser somewhere and waits until the page has loaded.
  bool ClickAndWaitForPage(QAbstractButton* button) {
    QSignalSpy loaded(fin->IE, &QWebEngineView::loadFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    const bool ok = loaded.count() > 0 || loaded.wait(20000);
    return ok && loaded.last().at(0).toBool();
  }

  bool Has(const std::string& path) {
    uint32_t attr = 0;
    return fs.GetAttributes(path, attr) == 0;
  }
  // The log lines (Windows-1250 text, without the two leading spaces) after the last one that
  // begins with `heading`.
  std::vector<std::string> LogSince(const std::string& heading) const {
    std::vector<std::string> lines;
    for (int i = 0; i < fin->Rap->count(); ++i) {
      std::string line = selection::FromQ(fin->Rap->item(i)->text());
      if (line.rfind("  ", 0) == 0) line.erase(0, 2);
      if (line.rfind(heading, 0) == 0) lines.clear();
      lines.push_back(line);
    }
    return lines;
  }
  static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Text(const QString& s) const { return selection::FromQ(s); }
  std::string HostText(const std::string& path) {
    std::string host;
    if (fs.HostPath(path, host) != 0) return "(no " + path + ")";
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Shot(const char* name) {
    const QString folder = qEnvironmentVariable("VOMAR_TOUR_SHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(300);  // the browser's frame reaches the screen a little after its load signal
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    EXPECT_TRUE(fin->grab().save(file)) << file.toStdString();
  }

  platform::DriveMap map = platform::DriveMap::FromEnvironment();
  platform::PosixFileSystem fs{map};
  platform::SystemClock clock;
  platform::PosixShell shell{fs, map};
  std::unique_ptr<TFin> fin;
  std::vector<std::string> errors;
};

TEST_F(Tour, ChooseDownloadInstallOpenANewYearAndTidy) {
  const int year = QDate::currentDate().year();
  const std::string yy = TwoDigits(year), prev = TwoDigits(year - 1), older = TwoDigits(year - 2);

  // At start the store C:\Veks is found and the log asks for a program.
  EXPECT_EQ(fin->choices().StoreDir, "C:\\Veks");
  EXPECT_TRUE(Contains(LogSince("@@@"), "wybierz obsługiwany program"_w));
  Shot("1-start");

  // The second site's contact page in the browser; then VJC, to be installed on the empty disk E:.
  const std::string site = Text(fin->www->itemText(1));
  EXPECT_TRUE(ClickAndWaitForPage(fin->www->button(1))) << "www." << site << "/kon.htm did not load";
  EXPECT_EQ(fin->choices().Site, site);
  ChooseProgram("VJC");
  ChooseDisk('E');
  EXPECT_EQ(fin->choices().InstDir, "E:\\Vomar\\VJC");
  EXPECT_EQ(Text(fin->Fol->item(0)->text()), " E:\\Vomar\\VJC - tu programu jeszcze nie ma");
  EXPECT_EQ(fin->choices().Installer, "VJC-1-10.exe");  // the store's only installer, chosen at once
  Shot("2-program-and-disk");

  // "pobierz": the version page says 1.20, so the installer arrives as VJC-1-20.exe.
  EXPECT_TRUE(ClickAndWaitForPage(fin->Down)) << "the downloaded version page did not load";
  EXPECT_TRUE(Has("C:\\Veks\\VJC-1-20.exe"));
  EXPECT_TRUE(Has("C:\\Veks\\vxx.htm"));
  EXPECT_EQ(fin->Prx->count(), 2);
  Shot("3-download");

  // "wykonaj" in the install mode: the stand-in installer unpacks into the store, and the program
  // folder and batch file move to E:.
  ChooseLine(fin->Prx, "VJC-1-20.exe");
  ASSERT_EQ(fin->choices().Installer, "VJC-1-20.exe");
  QTest::mouseClick(fin->Go, Qt::LeftButton);
  auto log = LogSince("@@@   Instaluję"_w);
  EXPECT_TRUE(Contains(log, "instalacja zakończona sukcesem"_w)) << Text(fin->Status->text());
  EXPECT_TRUE(Has("E:\\Vomar\\VJC\\!JC!\\Helpy\\z.z"));
  EXPECT_TRUE(Has("E:\\Vomar\\VJC\\JC.bat"));
  EXPECT_FALSE(Has("C:\\Veks\\VJC"));
  Shot("4-install");

  // Support's list beside the window, as a user runs it: the new installation with the version it
  // was installed from, the old one on C: unknown, VGL on D: behind the page just downloaded.
  QProcess tool;
  tool.start(VOMAR_TOOL, {"--list", "--json"});
  ASSERT_TRUE(tool.waitForFinished(60000));
  const std::string listed = tool.readAllStandardOutput().toStdString();
  EXPECT_EQ(tool.exitCode(), 1) << listed;
  for (const char* part : {R"({"program": "VJC", "folder": "E:\\Vomar\\VJC", "version": "1.20", "version_known": true)",
                           R"({"program": "VJC", "folder": "C:\\Vomar\\VJC", "version": "nieznana")",
                           R"({"program": "VGL", "folder": "D:\\Vomar\\VGL", "version": "5.09")",
                           R"("site_version": "5.10", "newer_on_site": true})", R"("any_behind": true)"})
    EXPECT_NE(listed.find(part), std::string::npos) << part << "\n" << listed;
  // And the window's own list of the installation says it.
  ChooseDisk('C');
  ChooseDisk('E');
  EXPECT_EQ(Text(fin->Fol->item(0)->text()), " E:\\Vomar\\VJC   wersja 1.20");

  // "nowy rok" for the closing year's data of the installation on C:.
  ChooseMode(fin->bNew);
  ChooseDisk('C');
  ASSERT_EQ(fin->choices().InstDir, "C:\\Vomar\\VJC");
  EXPECT_EQ(fin->Prx->count(), 2);
  ChooseLine(fin->Prx, "dane" + prev);
  ASSERT_EQ(fin->choices().DataDir, "dane" + prev);
  QTest::mouseClick(fin->Go, Qt::LeftButton);
  log = LogSince("@@@   otwieram nowy rok"_w);
  EXPECT_TRUE(Contains(log, "nowy rok:   C:\\Vomar\\VJC\\dane"_w + yy));
  EXPECT_TRUE(Contains(log, "otwarcie nowego roku zakończone sukcesem"_w));
  const std::string fresh = "C:\\Vomar\\VJC\\dane" + yy;
  for (const char* f : {"\\Faktury.#", "\\roboczy.djc", "\\druki\\faktura.txt", "\\firma.#jc"})
    EXPECT_TRUE(Has(fresh + f)) << fresh << f;
  EXPECT_EQ(HostText("C:\\Vomar\\VJC\\#\\#.#"), "1,DANE" + older + "\r\n1,dane" + yy + "\r\n1,DANE" + prev + "\r\n");
  Shot("5-new-year");

  // "porządkuj JC": the closing year's numbered backups go to a fresh trash folder.
  ChooseMode(fin->bPjc);
  ChooseLine(fin->Prx, "dane" + prev);
  QTest::mouseClick(fin->Go, Qt::LeftButton);
  log = LogSince("@@@   Robię porządki"_w);
  EXPECT_TRUE(Contains(log, "przeniosłem plików   5   z   C:\\Vomar\\VJC\\dane"_w + prev +
                                "\\   do   C:\\Vomar\\VJC\\Kosz-aa\\"));
  for (const char* f : {"faktury.b01", "faktury.b03", "magazyn.d12"})
    EXPECT_TRUE(Has(std::string("C:\\Vomar\\VJC\\Kosz-aa\\") + f)) << f;
  EXPECT_TRUE(Has("C:\\Vomar\\VJC\\dane" + prev + "\\faktury.bak"));
  Shot("6-tidy");

  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The further things the README suggests on disk D:, which the first tour leaves alone.
TEST_F(Tour, OpenAYearOfVglAndInstallTheWindowsProgramVgi) {
  const int year = QDate::currentDate().year();
  const std::string yy = TwoDigits(year), prev = TwoDigits(year - 1), older = TwoDigits(year - 2);

  // VGL: no opening-balance precondition; its folder list gains an "8," line for the new year.
  ChooseProgram("VGL");
  ChooseMode(fin->bNew);
  ChooseDisk('D');
  ASSERT_EQ(fin->choices().InstDir, "D:\\Vomar\\VGL");
  ChooseLine(fin->Prx, "gl" + prev);
  QTest::mouseClick(fin->Go, Qt::LeftButton);
  EXPECT_TRUE(Contains(LogSince("@@@   otwieram nowy rok"_w), "otwarcie nowego roku zakończone sukcesem"_w));
  EXPECT_EQ(HostText("D:\\Vomar\\VGL\\#\\#.#"),
            "1,GL" + older + "\r\n1,gl" + yy + "\r\n1,GL" + prev + "\r\n8,gl" + yy + "\r\n");
  EXPECT_TRUE(Has("D:\\Vomar\\VGL\\gl" + yy + "\\bo-" + std::to_string(year) + ".dgl"));
  EXPECT_TRUE(Has("D:\\Vomar\\VGL\\gl" + yy + "\\form\\form.txt"));

  // VGi lives in D:\Vomar\VGQ; its downloaded installer is copied in as the program.
  ChooseProgram("VGi");
  ChooseMode(fin->bIns);
  ASSERT_EQ(fin->choices().InstDir, "D:\\Vomar\\VGQ");
  EXPECT_TRUE(ClickAndWaitForPage(fin->Down));
  ASSERT_EQ(fin->choices().Installer, "VGi-2-15.exe");
  QTest::mouseClick(fin->Go, Qt::LeftButton);
  EXPECT_TRUE(Contains(LogSince("@@@   Instaluję"_w), "instalacja zakończona sukcesem"_w));
  EXPECT_EQ(HostText("D:\\Vomar\\VGQ\\VGi.exe"), "VGi 2.15 - pokazowy program okienkowy");

  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
