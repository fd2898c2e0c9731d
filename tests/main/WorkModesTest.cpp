// The mode panels and their looks, the window's own surface, and the execute command.
#include "WindowFixture.h"

using selection::ModePanel;

namespace {

const QColor kOlive(128, 128, 0);

struct Look {
  ModePanel::Bevel bevel;
  int border;
  QColor caption;
  QRect place;
};

class WorkModes : public WindowFixture {
 protected:
  std::vector<ModePanel*> Panels() const { return {fin->bIns, fin->bNew, fin->bRar, fin->bBak, fin->bLog, fin->bPjc}; }
  static QRect Designed(int i) {
    const QRect places[] = {{5, 5, 151, 25},   {158, 5, 78, 25},  {238, 5, 98, 25},
                            {338, 5, 98, 25}, {438, 5, 98, 25}, {538, 5, 98, 25}};
    return places[i];
  }
  QColor WindowText() const { return fin->palette().color(QPalette::WindowText); }
  Look DesignLook(int i) const { return {ModePanel::Bevel::Raised, 1, WindowText(), Designed(i)}; }
  Look NotChosen(int i) const { return {ModePanel::Bevel::Raised, 1, Qt::black, Designed(i)}; }
  Look Chosen(int i) const { return {ModePanel::Bevel::Lowered, 1, kOlive, Designed(i)}; }
  static Look Pressed(QRect place, int times = 1) {
    return {ModePanel::Bevel::Lowered, 2, kOlive, place.adjusted(-times, -times, times, times)};
  }

  static void ExpectLook(ModePanel* p, const Look& look) {
    const std::string name = p->objectName().toStdString();
    EXPECT_EQ(p->bevelOuter(), look.bevel) << name;
    EXPECT_EQ(p->borderWidth(), look.border) << name;
    EXPECT_EQ(p->captionColor(), look.caption) << name;
    EXPECT_EQ(p->geometry(), look.place) << name;
  }

  // Through the window, as the platform delivers them: a press holds the mouse as Qt decides.
  void Press(QWidget* w, Qt::MouseButton b, QPoint at = QPoint(10, 10)) {
    QTest::mousePress(fin->windowHandle(), b, {}, w->mapTo(fin.get(), at));
  }
  void Release(QWidget* w, Qt::MouseButton b, QPoint at = QPoint(10, 10)) {
    QTest::mouseRelease(fin->windowHandle(), b, {}, w->mapTo(fin.get(), at));
  }
  void Click(ModePanel* p, Qt::MouseButton b = Qt::LeftButton) {
    Press(p, b);
    Release(p, b);
  }
  void PressSurface(Qt::MouseButton b = Qt::LeftButton) {
    ASSERT_EQ(fin->childAt(EmptySpot()), nullptr);
    Press(fin.get(), b, EmptySpot());
    Release(fin.get(), b, EmptySpot());
  }
};

}  // namespace

TEST_F(WorkModes, StartUpLeavesTheInstallModeChosenAndTheOthersAsDesigned) {
  EXPECT_EQ(c().WorkMode, 1);
  ExpectLook(fin->bIns, Chosen(0));
  for (int i = 1; i < 6; ++i) ExpectLook(Panels()[i], DesignLook(i));
}

TEST_F(WorkModes, AFullClickChoosesThePanelAndRaisesThePreviousOne) {
  for (int i = 1; i < 6; ++i) {
    const int previous = c().WorkMode - 1;
    Click(Panels()[i]);
    EXPECT_EQ(c().WorkMode, i + 1);
    ExpectLook(Panels()[i], Chosen(i));
    ExpectLook(Panels()[previous], NotChosen(previous));
    EXPECT_FALSE(c().Busy);
    EXPECT_FALSE(fin->Down->isEnabled());
  }
  Click(fin->bIns);
  EXPECT_EQ(c().WorkMode, 1);
  ExpectLook(fin->bIns, Chosen(0));
  EXPECT_TRUE(fin->Down->isEnabled());
}

TEST_F(WorkModes, ClickingTheCurrentPanelKeepsItChosen) {
  Click(fin->bNew);
  Click(fin->bNew);
  EXPECT_EQ(c().WorkMode, 2);
  ExpectLook(fin->bNew, Chosen(1));
}

// The mode switches at the press; the release brings the panel back and enables the controls.
TEST_F(WorkModes, HoldingTheLeftButtonShowsThePressedLook) {
  fin->SetControlsEnabled(true);
  Press(fin->bRar, Qt::LeftButton);
  EXPECT_EQ(c().WorkMode, 3);
  ExpectLook(fin->bRar, Pressed(Designed(2)));
  ExpectLook(fin->bIns, NotChosen(0));
  // The left button holds the mouse: the release over another panel still belongs to bRar.
  Release(fin->bLog, Qt::LeftButton);
  ExpectLook(fin->bRar, Chosen(2));
  ExpectLook(fin->bLog, DesignLook(4));
}

TEST_F(WorkModes, TheRightButtonGoingUpOutsideThePanelsSkipsTheRelease) {
  Press(fin->bNew, Qt::RightButton);
  Release(fin->Rap, Qt::RightButton);
  EXPECT_EQ(c().WorkMode, 2);
  ExpectLook(fin->bNew, Pressed(Designed(1)));
}

TEST_F(WorkModes, TheRightButtonGoingUpOverAnotherPanelReleasesThatPanel) {
  Press(fin->bNew, Qt::RightButton);
  Release(fin->bLog, Qt::RightButton);
  EXPECT_EQ(c().WorkMode, 2);
  ExpectLook(fin->bNew, Pressed(Designed(1)));
  // bLog was never pressed: its release moves it one pixel in and makes it two pixels smaller.
  EXPECT_EQ(fin->bLog->geometry(), Designed(4).adjusted(1, 1, -1, -1));
  EXPECT_EQ(fin->bLog->borderWidth(), 1);
}

// Only the left button holds the mouse: another button pressed anywhere goes up over a panel,
// and that panel's release runs.
TEST_F(WorkModes, AnotherButtonPressedElsewhereAndReleasedOverAPanelReleasesThatPanel) {
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    for (QWidget* where : {static_cast<QWidget*>(fin.get()), fin->Prx->viewport(), fin->Rap->viewport()}) {
      SCOPED_TRACE(where->objectName().toStdString() + (b == Qt::RightButton ? " right" : " middle"));
      const QPoint at = where == fin.get() ? EmptySpot() : QPoint(10, 10);
      const QRect before = fin->bLog->geometry();
      const int lines = fin->Rap->count();
      Press(where, b, at);
      Release(fin->bLog, b);
      EXPECT_EQ(fin->bLog->geometry(), before.adjusted(1, 1, -1, -1));
      EXPECT_EQ(fin->bLog->borderWidth(), 1);
      EXPECT_GT(fin->Rap->count(), lines) << "the release refreshes the list";
      EXPECT_FALSE(c().Busy);
    }
  }
}

// The left button pressed elsewhere holds the mouse there: no panel's release runs.
TEST_F(WorkModes, TheLeftButtonPressedElsewhereReleasesNoPanel) {
  for (QWidget* where : {static_cast<QWidget*>(fin.get()), fin->Prx->viewport()}) {
    const QPoint at = where == fin.get() ? EmptySpot() : QPoint(10, 10);
    Press(where, Qt::LeftButton, at);
    Release(fin->bLog, Qt::LeftButton);
  }
  ExpectLook(fin->bLog, DesignLook(4));
}

TEST_F(WorkModes, AFullRightClickOnAPanelChoosesItLikeTheLeftButton) {
  Click(fin->bPjc, Qt::RightButton);
  EXPECT_EQ(c().WorkMode, 6);
  ExpectLook(fin->bPjc, Chosen(5));
}

TEST_F(WorkModes, PressesOnTheSurfacePushBBakFurtherEachTime) {
  for (int k = 1; k <= 3; ++k) {
    PressSurface(k == 2 ? Qt::RightButton : Qt::LeftButton);
    EXPECT_EQ(c().WorkMode, 4);
    ExpectLook(fin->bBak, Pressed(Designed(3), k));
  }
  ExpectLook(fin->bIns, NotChosen(0));
  // No release step: the enabling and the download button stay as they were in mode 1.
  EXPECT_TRUE(fin->Down->isEnabled());
  EXPECT_FALSE(c().Busy);
  // A later click on bBak undoes only its own press.
  Click(fin->bBak);
  EXPECT_EQ(fin->bBak->geometry(), Designed(3).adjusted(-3, -3, 3, 3));
  EXPECT_EQ(fin->bBak->borderWidth(), 1);
}

TEST_F(WorkModes, WhileBusyTheSurfaceStillSelectsModeFourButThePanelsTakeNothing) {
  fin->SetControlsEnabled(false);
  Click(fin->bNew);
  EXPECT_EQ(c().WorkMode, 1);
  ExpectLook(fin->bNew, DesignLook(1));
  PressSurface();
  EXPECT_EQ(c().WorkMode, 4);
  EXPECT_TRUE(c().Busy);
}

TEST_F(WorkModes, PressesOnControlsAreNoPressOnTheSurface) {
  // A group box, a disabled button and the frame of Panelo all pass presses on to the window.
  fin->Go->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(fin->Vxx), static_cast<QWidget*>(fin->Go), static_cast<QWidget*>(fin->Panelo)}) {
    Press(w, Qt::LeftButton, QPoint(2, 2));
    Release(w, Qt::LeftButton, QPoint(2, 2));
  }
  EXPECT_EQ(c().WorkMode, 1);
}

// What "wykonaj" leaves: the controls enabled after the operations of modes 1, 2 and 6, untouched otherwise.
TEST_F(WorkModes, GoActsOnlyInModesOneTwoAndSix) {
  for (int mode = 1; mode <= 6; ++mode) {
    fin->SelectMode(uint8_t(mode));
    fin->SetControlsEnabled(true);
    fin->Esc->setEnabled(false);
    const int lines = fin->Rap->count();
    fin->GoClick();
    const bool acts = mode == 1 || mode == 2 || mode == 6;
    EXPECT_EQ(fin->Esc->isEnabled(), acts) << "mode " << mode;
    EXPECT_EQ(fin->Down->isEnabled(), mode == 1) << "mode " << mode;
    if (!acts) {
      EXPECT_EQ(fin->Rap->count(), lines) << "mode " << mode;
    }
    EXPECT_FALSE(c().Busy);
  }
}

TEST_F(WorkModes, GoDoesNothingWhileBusy) {
  for (int mode : {1, 2, 6}) {
    fin->SelectMode(uint8_t(mode));
    fin->SetControlsEnabled(false);
    const int lines = fin->Rap->count();
    fin->GoClick();
    EXPECT_TRUE(c().Busy) << "mode " << mode;
    EXPECT_FALSE(fin->Esc->isEnabled()) << "mode " << mode;
    EXPECT_EQ(fin->Rap->count(), lines);
  }
}

// A double-click on a list with lines, none of them selected, has nothing to choose and does not execute.
TEST_F(WorkModes, ADoubleClickWithoutASelectedLineRunsNothing) {
  fin->Prx->addItems({U(" VJC-1-07.exe   1.000 B   07-03-15"), U(" VJC-1-08.exe   1.000 B   08-03-15")});
  fin->Prx->clearSelection();
  fin->Fol->clearSelection();
  fin->Esc->setEnabled(false);
  QTest::mouseDClick(fin->Prx->viewport(), Qt::LeftButton, {}, QPoint(20, fin->Prx->viewport()->height() - 3));
  QTest::mouseDClick(fin->Fol->viewport(), Qt::LeftButton, {}, QPoint(20, fin->Fol->viewport()->height() - 3));
  EXPECT_FALSE(fin->Esc->isEnabled());

  const QRect line = fin->Prx->visualItemRect(fin->Prx->item(1));
  QTest::mouseDClick(fin->Prx->viewport(), Qt::LeftButton, {}, line.center());
  EXPECT_EQ(fin->Prx->currentRow(), 1);
  EXPECT_TRUE(fin->Esc->isEnabled());
}

// A double-click on a list without lines asks for what the list lacks, then executes.
TEST_F(WorkModes, ADoubleClickOnAnEmptyListPromptsThenExecutes) {
  struct Case {
    const char* what;
    uint8_t mode;
    bool folders;  // Fol, else Prx
    std::vector<QString> log;
  };
  const Case cases[] = {
      {"installers", 1, false,
       {U("  ###   pobierz program   VJC   ###"), U("  ###   wybierz wersję   VJC   do zainstalowania   ###")}},
      {"data folders", 2, false,
       {U("  ###   nie ma folderów z plikami bazy danych   VJC   ###"), U("  ###   wybierz dysk z zainstalowanymi programami   ###")}},
      {"installation folders", 1, true,
       {U("  ###   wybierz dysk dla programów księgowych   ###"),
        U("  ###   wybierz wersję   VJC   do zainstalowania   ###")}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c().Prog = "VJC";
    c().Installer = "-";
    c().WorkMode = k.mode;
    QListWidget* list = k.folders ? fin->Fol : fin->Prx;
    list->clear();
    const int from = fin->Rap->count();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QStringList log = Lines(fin->Rap).mid(from);
    EXPECT_EQ(std::vector<QString>(log.begin(), log.end()), k.log);
    EXPECT_FALSE(c().Busy);
  }
}
