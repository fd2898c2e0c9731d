// The activity log and the status line, on a list and an edit box of their own.
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QListWidget>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "main/ActivityLog.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace {

class Log : public ::testing::Test {
 protected:
  Log() {
    ui.Rap = &rap;
    ui.Status = &status;
  }
  // Runs fn at the next pump of the event loop; tells whether it ran.
  std::shared_ptr<bool> Queue() {
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(&rap, [ran] { *ran = true; }, Qt::QueuedConnection);
    return ran;
  }

  QListWidget rap;
  QLineEdit status;
  selection::Controls ui;
  selection::Choices c;
  std::vector<bool> enables;
  window::ActivityLog log{ui, c, [this](bool on) { enables.push_back(on); }};
};

}  // namespace

TEST_F(Log, TheFirstFramedHeadingIsLinesZeroAndOne) {
  log.LogHeading("witam w instalatorze Vomar-programów"_w, 1);
  EXPECT_EQ(Lines(&rap), (QStringList{U("  "), U("  @@@   witam w instalatorze Vomar-programów   @@@")}));
  EXPECT_EQ(c.LogHead, 1u);
  EXPECT_EQ(rap.currentRow(), 1);
  EXPECT_EQ(enables, std::vector<bool>{false});
}

// Any framed value but 1 gives a plain heading: one line, the section and its selection unchanged.
TEST_F(Log, APlainHeadingAddsOneLineAndStillDisables) {
  for (int framed : {0, 2, -1}) {
    rap.clear();
    enables.clear();
    log.LogHeading("start"_w, 1);
    log.Log("krok"_w);
    log.LogHeading("poszukuję   -   w folderze   C:\\Veks"_w, framed);
    EXPECT_EQ(Lines(&rap), (QStringList{U("  "), U("  @@@   start   @@@"), U("  krok"),
                                        U("  poszukuję   -   w folderze   C:\\Veks")}))
        << framed;
    EXPECT_EQ(c.LogHead, 1u);
    EXPECT_EQ(rap.currentRow(), 1);
    EXPECT_EQ(enables, (std::vector<bool>{false, false})) << framed;
  }
}

TEST_F(Log, ALoggedTextBeginningWithTheFrameOpensASection) {
  log.LogHeading("a"_w, 1);
  log.Log("b"_w);
  log.Log("@@@x"_w);
  EXPECT_EQ(Lines(&rap), (QStringList{U("  "), U("  @@@   a   @@@"), U("  b"), U("  "), U("  @@@x")}));
  EXPECT_EQ(c.LogHead, 4u);
  EXPECT_EQ(rap.currentRow(), 4);
  // Only LogHeading disables.
  EXPECT_EQ(enables, std::vector<bool>{false});
}

TEST_F(Log, TheEmptyTextIsALineOfTwoSpaces) {
  log.Log(std::string());
  EXPECT_EQ(Lines(&rap), QStringList{U("  ")});
}

TEST_F(Log, AnAlertStandsBetweenBlankLinesAndKeepsTheHeading) {
  log.LogHeading("h"_w, 1);
  enables.clear();
  log.LogAlert("nie ma dostępu"_w);
  EXPECT_EQ(Lines(&rap), (QStringList{U("  "), U("  @@@   h   @@@"), U("  "), U("  >>> nie ma dostępu <<<"), U("  ")}));
  EXPECT_EQ(rap.currentRow(), 1);
  EXPECT_EQ(c.LogHead, 1u);
  EXPECT_TRUE(enables.empty());
}

TEST_F(Log, APromptEnablesTheControlsAtOnce) {
  log.LogHeading("h"_w, 1);
  log.LogPrompt("wybierz obsługiwany program"_w);
  EXPECT_EQ(Lines(&rap).back(), U("  ###   wybierz obsługiwany program   ###"));
  EXPECT_EQ(enables, (std::vector<bool>{false, true}));
  EXPECT_EQ(rap.currentRow(), 1);
}

TEST_F(Log, EveryLinePumpsButTheStatusLineDoesNot) {
  auto ran = Queue();
  log.Status(" kopiuję   plik.txt"_w);
  EXPECT_FALSE(*ran);
  EXPECT_EQ(status.text(), U(" kopiuję   plik.txt"));
  EXPECT_EQ(rap.count(), 0);
  log.Log("x"_w);
  EXPECT_TRUE(*ran);
  auto again = Queue();
  log.Pump();
  EXPECT_TRUE(*again);
}

// Line numbers past 16 bits: the heading still becomes the current line and stays selected.
TEST_F(Log, HeadingsPastLine65535StaySelected) {
  QStringList filler;
  for (int i = 0; i < 65540; ++i) filler << QStringLiteral("  x");
  rap.addItems(filler);
  log.LogHeading("daleko"_w, 1);
  EXPECT_EQ(c.LogHead, 65541u);
  EXPECT_EQ(rap.currentRow(), 65541);
  EXPECT_EQ(rap.item(65541)->text(), U("  @@@   daleko   @@@"));
  log.Log("dalej"_w);
  EXPECT_EQ(rap.currentRow(), 65541);
  EXPECT_EQ(rap.count(), 65543);
}

// The newest line is shown while the section fits; once longer, the heading stays in view.
TEST_F(Log, TheListScrollsToTheNewestLineThenBackToTheHeading) {
  for (int i = 0; i < 20; ++i) log.Log("przed"_w);
  rap.resize(300, 6 * rap.sizeHintForRow(0) + 2 * rap.frameWidth());
  rap.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rap));
  log.LogHeading("sekcja"_w, 1);
  log.Log("1"_w);
  log.Log("2"_w);
  auto visible = [this](int row) { return rap.viewport()->rect().contains(rap.visualItemRect(rap.item(row))); };
  EXPECT_TRUE(visible(int(c.LogHead)));
  EXPECT_TRUE(visible(rap.count() - 1));
  for (int i = 0; i < 30; ++i) log.Log("dalej"_w);
  EXPECT_TRUE(visible(int(c.LogHead)));
  EXPECT_FALSE(visible(rap.count() - 1));
}

// A status text set while an operation runs is laid out only when the window next handles its
// messages (nobody sees it before); outside an operation it is shown at once.
TEST_F(Log, WhileBusyTheStatusWaitsForThePump) {
  log.Status(" a"_w);
  EXPECT_EQ(status.text(), U(" a"));

  c.Busy = true;
  log.Status(" skopiowałem 1"_w);
  log.Status(" skopiowałem 2"_w);
  EXPECT_EQ(status.text(), U(" a"));
  auto ran = Queue();
  log.Pump();
  EXPECT_TRUE(*ran);
  EXPECT_EQ(status.text(), U(" skopiowałem 2"));

  log.Status(" folder C:\\x"_w);
  log.Log("krok"_w);  // a log line lets the window handle its messages too
  EXPECT_EQ(status.text(), U(" folder C:\\x"));

  log.Status(" b"_w);
  log.ShowStatus();
  EXPECT_EQ(status.text(), U(" b"));

  // Any loop that handles the window's messages shows it, as a download's wait for its reply does.
  log.Status(" pobieram 1"_w);
  log.Status(" pobieram 2"_w);
  EXPECT_EQ(status.text(), U(" b"));
  QEventLoop wait;
  QTimer::singleShot(0, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_EQ(status.text(), U(" pobieram 2"));
}
