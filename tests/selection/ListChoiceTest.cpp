// Taking a choice from a line of Prx or Fol, and the handlers of the lists, the disk group and the
// buttons, on the real window.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "SelectionWindow.h"
#include "selection/ListChoice.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"

namespace {

using seltest::SelectionWindow;
using seltest::U8;
using seltest::W;
using Lines = std::vector<std::string>;

// Clearing first removes the old items and with them any selection, so after a fill no line is
// selected and the next click is a real change of row.
void Fill(QListWidget* list, const Lines& utf8) {
  list->clear();
  for (const std::string& l : utf8) list->addItem(QString::fromStdString(l));
}

// 150 characters with no space; it makes tails long enough to show that nothing after the first
// space ever reaches the value.
const std::string kLong(150, 'x');

// The line is clicked in Prx (or Fol) with the mode set; the value and the framed heading follow.
struct CutCase {
  const char* name;
  // Modes 1 to 6 click a line of Prx: mode 1 sets Installer, and every other mode sets DataDir.
  uint8_t mode;  // 0: a line of Fol, taken in the install mode
  // The line is given as UTF-8, as the list shows it.
  std::string line;
  // The expected value as UTF-8; it is compared with U8 of the field, which holds Windows-1250.
  std::string value;
};

// The value runs from after the leading space up to the first space; in the data modes it also
// ends at the first backslash, so " F 07\\sub" gives "F" and " F07\\sub dir" gives "F07", while a
// Fol path keeps its backslashes.
const CutCase kCuts[] = {
    {"installer line", 1, " VJC-1-07.exe   1.234.567 B   07-03-15 14:05", "VJC-1-07.exe"},
    {"installer name with a space", 1, " VJC nowy.exe   12 B   07-03-15", "VJC"},
    {"installer without a tail", 1, " VJC-1-07.exe", "VJC-1-07.exe"},
    {"long tail is cut whole", 1, " VJC-1-07.exe " + kLong + " end", "VJC-1-07.exe"},
    {"data-folder line", 2, " F07   (A.DJC 1.234 B 07-03-15 14:05)", "F07"},
    {"data folder with a backslash", 3, " F07\\sub dir   (x)", "F07"},
    {"data folder, space before backslash", 4, " F 07\\sub", "F"},
    {"long data tail is cut whole", 6, " F07 " + kLong + kLong + " end", "F07"},
    {"installer line in a data mode", 6, " VJC-1-07.exe   1 B   07-03-15", "VJC-1-07.exe"},
    {"Polish data folder", 2, " Księgi   (A.DJC 1 B 07-03-15)", "Księgi"},
    {"suggestion line", 0, " C:\\Vomar\\VJC - tu programu jeszcze nie ma", "C:\\Vomar\\VJC"},
    {"installation", 0, " C:\\Vomar\\VJC", "C:\\Vomar\\VJC"},
    {"folder path with a space", 0, " C:\\Moje programy\\VJC", "C:\\Moje"},
    {"long path after a space is cut whole", 0, " C:\\Moje " + kLong, "C:\\Moje"},
    {"root of a disk", 0, " C:", "C:"},
    {"design line", 0, " ... wybierz dysk ...", "..."},
    {"Polish folder", 0, " D:\\Księgowość\\VJC", "D:\\Księgowość\\VJC"},
};

TEST(ListChoice, AClickedLineGivesTheTextUpToItsFirstSpace) {
  SelectionWindow w({'C'});
  w.Open();
  // Prog is set straight in the choices, with no click on the catalogue.
  w.c().Prog = "VJC";
  for (const CutCase& k : kCuts) {
    SCOPED_TRACE(k.name);
    TFin& fin = w.fin();
    // A Fol case runs in WorkMode 1, because the cases for Fol take their folder in the install
    // mode.
    const bool folder = k.mode == 0;
    w.c().WorkMode = folder ? 1 : k.mode;
    QListWidget* list = folder ? fin.Fol : fin.Prx;
    // A first line is put ahead of the case line, so the click on row 1 must take that line and
    // not just the first one.
    Fill(list, {" other line", k.line});
    // Only the log lines written by the click are compared.
    const int from = w.LogCount();
    w.ClickLine(list, 1);
    // Fol sets InstDir, mode 1 sets Installer, and every other mode sets DataDir.
    const std::string& field = folder ? w.c().InstDir : k.mode == 1 ? w.c().Installer : w.c().DataDir;
    EXPECT_EQ(U8(field), k.value);
    const std::string heading = folder ? "wybrano folder   " : k.mode == 1 ? "wybrano do instalacji   "
                                                                            : "wybrano folder z bazą danych   ";
    // Each take logs a line of two spaces, then the heading and the value framed by "@@@".
    EXPECT_EQ(w.LogFrom(from), (Lines{"  ", "  @@@   " + heading + k.value + "   @@@"}));
    EXPECT_FALSE(w.c().Busy);
  }
}

TEST(ListChoice, ArrowKeysTakeLineAfterLine) {
  SelectionWindow w({'C'});
  w.Open();
  w.c().Prog = "VJC";
  w.c().WorkMode = 1;
  Fill(w.fin().Prx, {" A.exe   1 B", " B.exe   2 B", " C.exe   3 B"});
  // The click takes row 0; each key press below then moves the current row, and the take follows
  // it without a click.
  w.ClickLine(w.fin().Prx, 0);
  EXPECT_EQ(w.c().Installer, "A.exe");
  QTest::keyClick(w.fin().Prx, Qt::Key_Down);
  EXPECT_EQ(w.c().Installer, "B.exe");
  // The count is read just before the last key, so the check covers only what one key press logs,
  // and that matches the framed heading a click writes.
  const int from = w.LogCount();
  QTest::keyClick(w.fin().Prx, Qt::Key_Down);
  EXPECT_EQ(w.c().Installer, "C.exe");
  EXPECT_EQ(w.LogFrom(from), (Lines{"  ", "  @@@   wybrano do instalacji   C.exe   @@@"}));
}

// The shown window in the install mode with three lines in Prx (or Fol), the first one taken;
// field is what a line of that list sets.
struct ShownList {
  // The members are built in the order they are declared, so w exists before fin binds to the
  // window that w.Open() returns; if fin were declared above w, it would bind to a window that
  // does not exist yet.
  explicit ShownList(bool folders) : fin(w.Open()) {
    fin.show();
    // The window must be exposed before QTest mouse events sent to its QWindow reach the lists;
    // Ready reports whether that happened.
    exposed = QTest::qWaitForWindowExposed(&fin);
    // The gestures go to this platform window, not to the widget, so Qt maps them to the list as
    // it does for real input.
    win = fin.windowHandle();
    w.c().Prog = "VJC";
    w.c().WorkMode = 1;
    list = folders ? fin.Fol : fin.Prx;
    // The pointer stays valid for the life of ShownList, because the choices live in the window
    // that w owns.
    field = folders ? &w.c().InstDir : &w.c().Installer;
    // In mode 1 a Prx line is not cut at a backslash, so both lists give the same values "C:\\A",
    // "C:\\B" and "C:\\C".
    Fill(list, {" C:\\A   1 B", " C:\\B   2 B", " C:\\C   3 B"});
    // Every gesture test starts with row 0 taken.
    w.ClickLine(list, 0);
  }
  // The tests assert this before any gesture, so a window that was never exposed fails at once and
  // does not pass by chance.
  bool Ready() const { return exposed && *field == "C:\\A"; }
  // The centre of a line, in the window's coordinates.
  QPoint At(int row) const { return list->viewport()->mapTo(&fin, list->visualItemRect(list->item(row)).center()); }

  // The window has only drive C; Open runs in the initializer of fin.
  SelectionWindow w{{'C'}};
  TFin& fin;
  QWindow* win = nullptr;
  QListWidget* list = nullptr;
  const std::string* field = nullptr;
  bool exposed = false;
};

// Whatever gesture moves the selection takes the line it moves to, so "wykonaj" acts on the line
// the operator sees selected. Gestures go through the shown window, as the platform delivers them.
TEST(ListChoice, EveryGestureThatMovesTheSelectionTakesTheLine) {
  enum class Gesture { RightPress, MiddlePress, LeftDrag };
  const std::pair<Gesture, const char*> gestures[] = {
      {Gesture::RightPress, "right press"}, {Gesture::MiddlePress, "middle press"}, {Gesture::LeftDrag, "left drag"}};
  for (const auto& [gesture, what] : gestures) {
    for (bool folders : {false, true}) {
      SCOPED_TRACE(std::string(what) + (folders ? " on Fol" : " on Prx"));
      ShownList on(folders);
      ASSERT_TRUE(on.Ready());
      // Structured binding works here because every data member of ShownList is public; the names
      // follow the order the members are declared in.
      auto& [w, fin, win, list, field, exposed] = on;
      auto at = [&on](int row) { return on.At(row); };
      // The drag presses on row 0, passes over row 1 and lets go on row 2.
      if (gesture == Gesture::LeftDrag) {
        QTest::mousePress(win, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(win, at(1));
        QTest::mouseMove(win, at(2));
        QTest::mouseRelease(win, Qt::LeftButton, {}, at(2));
      } else {
        // A right or middle press and release on row 2 may move the selection or leave it; the
        // checks below accept either, as long as the field matches the row shown.
        const Qt::MouseButton b = gesture == Gesture::RightPress ? Qt::RightButton : Qt::MiddleButton;
        QTest::mousePress(win, b, {}, at(2));
        QTest::mouseRelease(win, b, {}, at(2));
      }
      // This is the row Qt shows as selected after the gesture, whatever that gesture did to it.
      const int shown = SelectionWindow::SelectedRow(list);
      ASSERT_GE(shown, 0);
      EXPECT_EQ(*field, shown == 0 ? "C:\\A" : shown == 1 ? "C:\\B" : "C:\\C");
      // Only a left drag is required to end on row 2.
      if (gesture == Gesture::LeftDrag) {
        EXPECT_EQ(*field, "C:\\C");
      }
      EXPECT_FALSE(w.c().Busy);
    }
  }
}

// While an operation runs the lists take no choice; no gesture may then move the highlight away
// from the line that is the choice.
TEST(ListChoice, WhileBusyNoGestureMovesTheSelection) {
  for (bool folders : {false, true}) {
    SCOPED_TRACE(folders ? "Fol" : "Prx");
    ShownList on(folders);
    ASSERT_TRUE(on.Ready());
    auto& [w, fin, win, list, field, exposed] = on;
    auto at = [&on](int row) { return on.At(row); };

    // Busy is set straight in the choices, so the lists keep their enabled state while they must
    // ignore input.
    w.c().Busy = true;
    // Clicks, a right click, a drag, a double click and keys all try to move the highlight away
    // from row 0.
    QTest::mouseClick(win, Qt::LeftButton, {}, at(1));
    QTest::mouseClick(win, Qt::RightButton, {}, at(2));
    QTest::mousePress(win, Qt::LeftButton, {}, at(0));
    QTest::mouseMove(win, at(2));
    QTest::mouseRelease(win, Qt::LeftButton, {}, at(2));
    QTest::mouseDClick(win, Qt::LeftButton, {}, at(1));
    // The list needs focus, or the key clicks would not reach it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(SelectionWindow::SelectedRow(list), 0);
    EXPECT_EQ(*field, "C:\\A");

    // Once the operation has ended, the lists take the operator's picks again.
    w.c().Busy = false;
    QTest::mouseClick(win, Qt::LeftButton, {}, at(1));
    EXPECT_EQ(SelectionWindow::SelectedRow(list), 1);
    EXPECT_EQ(*field, "C:\\B");
  }
}

struct EmptyCase {
  const char* name;
  uint8_t mode;  // 0: Fol
  // "-" stands for no program chosen, as in the "install mode without program" case.
  const char* prog;
  const char* prompt;
};

TEST(ListChoice, AnEmptyListAsksForWhatItLacks) {
  const EmptyCase cases[] = {
      {"install mode", 1, "VJC", "pobierz program   VJC"},
      {"install mode without program", 1, "-", "wybierz obsługiwany program"},
      {"new year", 2, "VJC", "nie ma folderów z plikami bazy danych   VJC"},
      {"tidy", 6, "VGL", "nie ma folderów z plikami bazy danych   VGL"},
      {"folders", 0, "VJC", "wybierz dysk dla programów księgowych"},
  };
  for (const EmptyCase& k : cases) {
    SCOPED_TRACE(k.name);
    SelectionWindow w({'C'});
    w.Open();
    w.c().Prog = k.prog;
    // The folder case runs in WorkMode 1 and reads Fol; every other case reads Prx.
    w.c().WorkMode = k.mode == 0 ? 1 : k.mode;
    QListWidget* list = k.mode == 0 ? w.fin().Fol : w.fin().Prx;
    list->clear();
    // The controls are disabled first, so Busy being false afterwards shows that taking from an
    // empty list gives them back.
    w.fin().SetControlsEnabled(false);
    const int from = w.LogCount();
    // The take functions are called directly, since an empty list has no line to click.
    if (k.mode == 0) selection::TakeFolderChoice(w.x(), 1);
    else selection::TakeListChoice(w.x(), 1);
    // An empty list writes a single prompt line framed by "###" and no heading.
    EXPECT_EQ(w.LogFrom(from), Lines{std::string("  ###   ") + k.prompt + "   ###"});
    EXPECT_FALSE(w.c().Busy);  // the prompt gives the controls back
    EXPECT_EQ(w.c().Installer, "-");
  }
}

// A list with lines of which none is selected has no line to take: nothing changes.
TEST(ListChoice, NoSelectedLineTakesNothingAndLogsNothing) {
  SelectionWindow w({'C'});
  w.Open();
  w.c().Prog = "VJC";
  // These prior values must survive, because no line is selected.
  w.c().InstDir = "C:\\Jest";
  w.c().DataDir = "F01";
  Fill(w.fin().Prx, {" A.exe   1 B", " B.exe   2 B"});
  Fill(w.fin().Fol, {" C:\\A", " C:\\B"});
  const int from = w.LogCount();
  // Fill leaves no line selected, so both the take and the click handler find nothing in modes 1,
  // 2 and 6.
  for (uint8_t mode : {1, 2, 6}) {
    w.c().WorkMode = mode;
    selection::TakeListChoice(w.x(), 1);
    selection::PrxClick(w.x());
  }
  w.c().WorkMode = 2;  // the folder choice would refresh Prx outside the install mode
  selection::TakeFolderChoice(w.x(), 1);
  selection::FolClick(w.x());
  // Nothing is logged, and every choice keeps its earlier value.
  EXPECT_EQ(w.LogCount(), from);
  EXPECT_EQ(w.c().Installer, "-");
  EXPECT_EQ(w.c().InstDir, "C:\\Jest");
  EXPECT_EQ(w.c().DataDir, "F01");
  // Prx still has its two lines, so the folder take without a line did not refresh it.
  EXPECT_EQ(w.fin().Prx->count(), 2);
}

TEST(ListChoice, ModeFiveAndModeZeroTakeNothing) {
  SelectionWindow w({'C'});
  w.Open();
  w.c().Prog = "VJC";
  Fill(w.fin().Prx, {" spakowanie LOGu"});
  // The one line is made current, so only the mode can be the reason nothing is taken.
  w.fin().Prx->setCurrentRow(0);
  const int from = w.LogCount();
  for (uint8_t mode : {0, 5}) {
    w.c().WorkMode = mode;
    selection::TakeListChoice(w.x(), 1);
  }
  EXPECT_EQ(w.LogCount(), from);
  EXPECT_EQ(w.c().Installer, "-");
}

// The lists stay enabled during an operation: a click while Busy must change nothing.
TEST(ListChoice, ClicksOnTheListsWhileBusyAreIgnored) {
  SelectionWindow w({'C'});
  w.Open();
  w.c().Prog = "VJC";
  w.c().WorkMode = 2;
  w.c().InstDir = "C:\\Jest";
  w.c().DataDir = "F01";
  Fill(w.fin().Prx, {" F07   (A.DJC 1 B 07-03-15)", " F08   (A.DJC 1 B 07-03-15)"});
  Fill(w.fin().Fol, {" C:\\A", " C:\\B"});
  // Disabling the controls sets Busy, as the assertion on the next line checks.
  w.fin().SetControlsEnabled(false);
  ASSERT_TRUE(w.c().Busy);
  const int from = w.LogCount();
  // Real clicks and direct handler calls are both tried while Busy.
  w.ClickLine(w.fin().Prx, 1);
  w.ClickLine(w.fin().Fol, 1);
  selection::PrxClick(w.x());
  selection::FolClick(w.x());
  EXPECT_EQ(w.LogCount(), from);
  EXPECT_EQ(w.c().DataDir, "F01");
  EXPECT_EQ(w.c().InstDir, "C:\\Jest");
  EXPECT_TRUE(w.c().Busy);
  // Once the controls are back, the same click takes the line.
  w.fin().SetControlsEnabled(true);
  w.ClickLine(w.fin().Prx, 1);
  EXPECT_EQ(w.c().DataDir, "F08");
}

// Outside the install mode a folder taken from Fol lists its data folders at once.
TEST(ListChoice, AFolderTakenInADataModeRefreshesPrx) {
  SelectionWindow w({'C', 'D'});
  // The store is put on D, so C holds only the installations.
  w.drives.MakeDirs("D:\\Veks");
  // Two folders on C carry the marker, so choosing disk C leaves InstDir at "-" and the choice to
  // the operator.
  w.drives.MakeDirs("C:\\A\\!JC!");
  w.drives.MakeDirs("C:\\B\\!JC!");
  // Only C:\\B has a data folder, F07, with a file that the program's mask accepts.
  w.drives.WriteFile("C:\\B\\F07\\A.DJC", "x");
  w.Open();
  w.ChooseMode(2);
  w.ChooseProgram("VJC");
  w.ChooseDisk('C');
  ASSERT_EQ(w.c().InstDir, "-");
  const Lines fol = SelectionWindow::Lines(w.fin().Fol);
  // std::find returns the end of the list when the line is missing, which gives rowB equal to the
  // size; the next assertion rejects that.
  const int rowB = int(std::find(fol.begin(), fol.end(), " C:\\B   wersja nieznana") - fol.begin());
  ASSERT_LT(rowB, int(fol.size()));
  const int from = w.LogCount();
  w.ClickLine(w.fin().Fol, rowB);
  EXPECT_EQ(w.c().InstDir, "C:\\B");
  EXPECT_EQ(w.c().DataDir, "F07");
  const Lines log = w.LogFrom(from);
  // log[0] is the line of two spaces, and log[1] is the framed heading.
  EXPECT_EQ(log[1], "  @@@   wybrano folder   C:\\B   @@@");
  EXPECT_EQ(log[2], "  poszukuję baz   VJC   w   C:\\B");
  // Because C:\\B has only one data folder, the refresh takes F07 at once, and that take is the
  // last line.
  EXPECT_EQ(log.back(), "  wybrano folder z bazą danych   F07");
  EXPECT_FALSE(w.c().Busy);
}

TEST(ListChoice, TheDesignLineOfFolGivesThreeDots) {
  SelectionWindow w({'C'});
  w.Open();
  w.ChooseMode(2);
  const int from = w.LogCount();
  // Row 0 of Fol in mode 2, before any program, is the line the window starts with; cut at its
  // first space it gives "...".
  w.ClickLine(w.fin().Fol, 0);
  EXPECT_EQ(w.c().InstDir, "...");
  EXPECT_EQ(w.LogFrom(from), (Lines{"  ", "  @@@   wybrano folder   ...   @@@",
                                    "  ###   wybierz obsługiwany program   ###"}));
  EXPECT_FALSE(w.c().Busy);
}

// ---- the disk group ----

TEST(DiskChoice, ADiskBeforeAProgramAsksForTheProgramAndScansNothing) {
  SelectionWindow w({'C'});
  w.Open();
  // Fol is captured before the disk click, so the check below shows that Fol is left as it was.
  const Lines design = SelectionWindow::Lines(w.fin().Fol);
  const int from = w.LogCount();
  w.ChooseDisk('C');
  EXPECT_EQ(w.LogFrom(from),
            (Lines{"  ", "  @@@   wybrano dysk   C:   @@@", "  ###   wybierz obsługiwany program   ###"}));
  EXPECT_EQ(w.c().Disk, "C");
  // InstDir stays empty and does not become "-", since no scan runs without a program.
  EXPECT_EQ(w.c().InstDir, "");
  EXPECT_EQ(SelectionWindow::Lines(w.fin().Fol), design);
  EXPECT_FALSE(w.c().Busy);
}

TEST(DiskChoice, TheDiskAlreadyChosenDoesNothing) {
  SelectionWindow w({'C'});
  w.drives.MakeDirs("C:\\A\\!JC!");
  w.Open();
  w.ChooseProgram("VJC");
  w.ChooseDisk('C');
  const int from = w.LogCount();
  // DskClick is called again with C still chosen; it logs nothing and leaves InstDir as it was.
  selection::DskClick(w.x());
  EXPECT_EQ(w.LogCount(), from);
  EXPECT_EQ(w.c().InstDir, "C:\\A");
}

TEST(DiskChoice, InTheInstallModeTheStoreIsNotListedAgain) {
  SelectionWindow w({'C'});
  w.drives.MakeDirs("C:\\A\\!JC!");
  w.Open();
  w.ChooseProgram("VJC");
  const int from = w.LogCount();
  w.ChooseDisk('C');
  const Lines log = w.LogFrom(from);
  EXPECT_EQ(log.back(), "  wybrano folder   C:\\A");
  // No line of the disk step contains "w folderze", the phrase the store listing logs.
  for (const std::string& l : log) EXPECT_EQ(l.find("w folderze"), std::string::npos) << l;
  EXPECT_FALSE(w.c().Busy);
}

// In a data mode the one installation is taken (a refresh), and the disk's own step refreshes again.
TEST(DiskChoice, InADataModeOneInstallationRefreshesTheListTwice) {
  SelectionWindow w({'C', 'D'});
  w.drives.MakeDirs("D:\\Veks");
  w.drives.MakeDirs("C:\\Vomar\\VJC\\!JC!");
  w.drives.WriteFile("C:\\Vomar\\VJC\\F07\\A.DJC", "x");
  w.Open();
  w.ChooseMode(2);
  w.ChooseProgram("VJC");
  const int from = w.LogCount();
  w.ChooseDisk('C');
  const Lines log = w.LogFrom(from);
  // The line for the search of data folders and the line for the F07 take each appear twice: once
  // from taking the one installation and once from the disk step.
  EXPECT_EQ(std::count(log.begin(), log.end(), "  poszukuję baz   VJC   w   C:\\Vomar\\VJC"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "  wybrano folder z bazą danych   F07"), 2);
  EXPECT_EQ(w.c().DataDir, "F07");
  EXPECT_FALSE(w.c().Busy);
}

TEST(DiskChoice, AnotherDiskRescansAndResetsTheFolder) {
  SelectionWindow w({'C', 'D'});
  w.drives.MakeDirs("C:\\A\\!JC!");
  w.drives.MakeDirs("D:\\B\\!JC!");
  w.Open();
  w.ChooseProgram("VJC");
  w.ChooseDisk('C');
  EXPECT_EQ(w.c().InstDir, "C:\\A");
  w.ChooseDisk('D');
  EXPECT_EQ(w.c().Disk, "D");
  EXPECT_EQ(w.c().InstDir, "D:\\B");
  // Fol lists only the installation on D, and InstDir follows it.
  EXPECT_EQ(SelectionWindow::Lines(w.fin().Fol), Lines{" D:\\B   wersja nieznana"});
}

// ---- every handler gives the controls back ----

TEST(Handlers, EveryHandlerEndsWithTheControlsEnabled) {
  SelectionWindow w({'C'});
  w.drives.MakeDirs("C:\\A\\!JC!");
  w.drives.MakeDirs("C:\\B\\!JC!");
  // Two installers are made so that no refresh takes one on its own, and the Prx line step has a
  // real choice.
  w.drives.WriteFile("C:\\Veks\\VJC-1.exe", "x");
  w.drives.WriteFile("C:\\Veks\\VJC-2.exe", "x");
  w.Open();
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"program", [&] { w.ChooseProgram("VJC"); }},
      {"disk", [&] { w.ChooseDisk('C'); }},
      {"Pr", [&] { QTest::mouseClick(w.fin().Pr, Qt::LeftButton); }},
      {"Fo", [&] { QTest::mouseClick(w.fin().Fo, Qt::LeftButton); }},
      {"Prx line", [&] {
         w.ClickLine(w.fin().Prx, 1);
         // Row 1 reads " " + name + "   1 B"; for " VJC-2.exe   1 B..." that is 1 + 9 + 3 + 3 = 16
         // characters, so left(16) is exactly the name and the size of the one-byte file.
         EXPECT_EQ(" " + w.c().Installer + "   1 B", w.fin().Prx->item(1)->text().left(16).toStdString());
       }},
      {"Fol line", [&] { w.ClickLine(w.fin().Fol, 1); }},
      {"data mode", [&] { w.ChooseMode(2); }},
      {"Fol line in a data mode", [&] { w.ClickLine(w.fin().Fol, 0); }},
      {"Pr in a data mode", [&] { QTest::mouseClick(w.fin().Pr, Qt::LeftButton); }},
  };
  // Each step must add to the log and end with Busy false and with Vxx and Pr enabled, whatever
  // state the step before it left.
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    const int from = w.LogCount();
    step();
    EXPECT_GT(w.LogCount(), from);
    EXPECT_FALSE(w.c().Busy);
    EXPECT_TRUE(w.fin().Vxx->isEnabled());
    EXPECT_TRUE(w.fin().Pr->isEnabled());
  }
}

}  // namespace
