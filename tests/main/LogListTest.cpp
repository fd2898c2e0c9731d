// The log's list places, scrolls, selects and paints exactly as a plain list widget of uniform
// lines does, driven the same way side by side.
#include <QLineEdit>
#include <QScrollBar>
#include <functional>

#include "WindowFixture.h"
#include "main/ActivityLog.h"
#include "main/LogList.h"

namespace {

// One list with the activity log that writes it.
struct Logged {
  // Gives the list Rap's size in the window and lines of uniform height, and points the controls
  // the log writes to at this list and this object's own status line.
  Logged(QListWidget& list, int top) : rap(list) {
    rap.setUniformItemSizes(true);
    rap.setGeometry(5, top, 481, 131);
    ui.Rap = &rap;
    ui.Status = &status;
    rap.show();
  }
  // The list is owned elsewhere: by the window in the first test, by a local in the second.
  QListWidget& rap;
  QLineEdit status;
  selection::Controls ui;
  selection::Choices c;
  // Declared after ui and c, which it is given, so both are built before it; the callback given
  // here does nothing with its flag.
  window::ActivityLog log{ui, c, [](bool) {}};
};

struct Step {
  const char* name;
  std::function<void(Logged&)> act;
};

std::vector<int> SelectedRows(const QListWidget& list) {
  std::vector<int> rows;
  for (const QModelIndex& i : list.selectionModel()->selectedRows()) rows.push_back(i.row());
  return rows;
}

void ScrollTo(Logged& l, int row, QAbstractItemView::ScrollHint hint) { l.rap.scrollTo(l.rap.model()->index(row, 0), hint); }

// Each line is numbered by the list's count before it, so both lists get the same texts while
// their counts agree.
void Lines(Logged& l, int n) {
  for (int i = 0; i < n; ++i) l.log.Log("wiersz " + std::to_string(l.rap.count()));
}

// The steps run in order on the same two lists, each starting from the state the one before left,
// so their order matters: the click below the lines needs the cleared list, and the scrolls need
// the 60 lines added before them.
const Step kSteps[] = {
    {"a section that fits", [](Logged& l) { l.log.LogHeading("pierwsza", 1); Lines(l, 3); }},
    {"the section outgrows the list", [](Logged& l) { Lines(l, 25); }},
    {"an alert in the long section", [](Logged& l) { l.log.LogAlert("uwaga"); }},
    {"a new section", [](Logged& l) { l.log.LogHeading("druga", 1); Lines(l, 2); }},
    {"a long new section", [](Logged& l) { Lines(l, 40); }},
    {"key down", [](Logged& l) { QTest::keyClick(&l.rap, Qt::Key_Down); }},
    {"page down", [](Logged& l) { QTest::keyClick(&l.rap, Qt::Key_PageDown); }},
    {"end", [](Logged& l) { QTest::keyClick(&l.rap, Qt::Key_End); }},
    {"page up", [](Logged& l) { QTest::keyClick(&l.rap, Qt::Key_PageUp); }},
    {"up", [](Logged& l) { QTest::keyClick(&l.rap, Qt::Key_Up); }},
    {"home", [](Logged& l) { QTest::keyClick(&l.rap, Qt::Key_Home); }},
    {"a click on a line", [](Logged& l) { QTest::mouseClick(l.rap.viewport(), Qt::LeftButton, {}, QPoint(40, 50)); }},
    {"a click below the lines of a short list",
     [](Logged& l) {
       l.rap.clear();
       l.log.LogHeading("krótka", 1);
       // After the clear only the heading's lines are left, so a click at y 120 of the 131-pixel
       // list lands below them.
       QTest::mouseClick(l.rap.viewport(), Qt::LeftButton, {}, QPoint(40, 120));
     }},
    {"scrolled to the middle",
     [](Logged& l) {
       Lines(l, 60);
       ScrollTo(l, 30, QAbstractItemView::PositionAtCenter);
     }},
    {"scrolled to put a line at the top",
     [](Logged& l) { ScrollTo(l, 20, QAbstractItemView::PositionAtTop); }},
    {"scrolled to put a line at the bottom",
     [](Logged& l) { ScrollTo(l, 50, QAbstractItemView::PositionAtBottom); }},
    {"scrolled to a line out of view", [](Logged& l) { ScrollTo(l, 3, QAbstractItemView::EnsureVisible); }},
    {"the scroll bar moved by the operator", [](Logged& l) { l.rap.verticalScrollBar()->setValue(7); }},
    {"a taller list", [](Logged& l) { l.rap.resize(481, 200); }},
    {"a list of two lines", [](Logged& l) { l.rap.resize(481, 33); QTest::keyClick(&l.rap, Qt::Key_PageUp); }},
};

}  // namespace

// Both lists in one window, so that both paint as lists of the active window; each has the focus
// while it is driven and painted.
TEST(LogList, PlacesScrollsSelectsAndPaintsAsThePlainList) {
  // Room for both lists: the plain one at y 5 and the log's at y 210, each 131 high at the start.
  QWidget window;
  window.resize(491, 420);
  auto* plainList = new QListWidget(&window);
  auto* logList = new window::LogList(&window);
  Logged plain(*plainList, 5), fast(*logList, 210);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    plain.rap.setFocus();
    step.act(plain);
    // Lets pending layout, scrolling and painting happen before the list is grabbed.
    QApplication::processEvents();
    const QImage plainImage = plain.rap.grab().toImage();
    fast.rap.setFocus();
    step.act(fast);
    QApplication::processEvents();
    const QImage fastImage = fast.rap.grab().toImage();

    // An ASSERT, since the row loop below indexes both lists up to the plain list's count.
    ASSERT_EQ(fast.rap.count(), plain.rap.count());
    EXPECT_EQ(fast.rap.currentRow(), plain.rap.currentRow());
    EXPECT_EQ(SelectedRows(fast.rap), SelectedRows(plain.rap));
    EXPECT_EQ(fast.rap.verticalScrollBar()->value(), plain.rap.verticalScrollBar()->value());
    EXPECT_EQ(fast.rap.verticalScrollBar()->maximum(), plain.rap.verticalScrollBar()->maximum());
    EXPECT_EQ(fast.rap.verticalScrollBar()->isVisible(), plain.rap.verticalScrollBar()->isVisible());
    for (int row = 0; row < plain.rap.count(); ++row)
      EXPECT_EQ(fast.rap.visualItemRect(fast.rap.item(row)), plain.rap.visualItemRect(plain.rap.item(row))) << row;
    // Points at the top left, middle and bottom right of the view, one below it and one left of
    // it; both lists must agree on the row found there, also where there is no item.
    for (QPoint p : {QPoint(5, 1), QPoint(200, 64), QPoint(470, 129), QPoint(10, 290), QPoint(-3, 5)})
      EXPECT_EQ(fast.rap.row(fast.rap.itemAt(p)), plain.rap.row(plain.rap.itemAt(p))) << p.x() << "," << p.y();
    EXPECT_EQ(fastImage, plainImage);
  }
}

// What the log's list is for: a line added at 60,000 lines costs what one did at the start.
TEST(LogList, ALongLogKeepsItsPlaceAndItsHeading) {
  window::LogList list;
  Logged l(list, 5);
  QStringList filler;
  for (int i = 0; i < 60000; ++i) filler << QStringLiteral("  x");
  list.addItems(filler);
  l.log.LogHeading("daleko", 1);
  Lines(l, 20);
  QApplication::processEvents();
  // The filler takes rows 0 to 59,999, so the expected current row 60,001 lies past the filler's
  // end, in the new section.
  EXPECT_EQ(list.currentRow(), 60001);
  // The section is longer than the list: the heading is back at the top of the view.
  EXPECT_EQ(list.verticalScrollBar()->value(), 60001);
  EXPECT_EQ(list.row(list.itemAt(QPoint(5, 1))), 60001);
  // The maximum counts in lines: the list's count less the whole lines that fit in the view, found
  // from the height of one line.
  EXPECT_EQ(list.verticalScrollBar()->maximum(), list.count() - list.viewport()->height() / list.visualItemRect(list.item(0)).height());
}
