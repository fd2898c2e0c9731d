// The enabling of the operator controls, Busy, and the keys of the cancel and default buttons.
#include <QSignalSpy>

#include "WindowFixture.h"

namespace {

// The parameter is the work mode, 1 to 6, for OffAndOnAgainInEveryMode.
class Enabling : public WindowFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The operator controls, and those that are never disabled.
  std::vector<QWidget*> Operator() const {
    // Controls that SetControlsEnabled(false) disables.
    return {fin->Panelo, fin->www, fin->Vxx, fin->Esc, fin->Fo, fin->Pr, fin->Dsk, fin->Go};
  }
  // Controls that stay enabled whichever way SetControlsEnabled is called.
  std::vector<QWidget*> Never() const { return {fin->Prx, fin->Fol, fin->Rap, fin->Status, fin->IE}; }
};

}  // namespace

TEST_F(Enabling, AtFirstShowEverythingIsUsable) {
  EXPECT_FALSE(c().Busy);
  EXPECT_EQ(c().WorkMode, 1);
  for (QWidget* w : Operator()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Down is checked apart from the others because its state after re-enabling depends on the mode.
  EXPECT_TRUE(fin->Down->isEnabled());
  for (auto* p : {fin->bIns, fin->bNew, fin->bRar, fin->bBak, fin->bLog, fin->bPjc}) EXPECT_TRUE(p->isEnabled());
}

TEST_P(Enabling, OffAndOnAgainInEveryMode) {
  const int mode = GetParam();
  // The mode is chosen first, so re-enabling happens within that mode.
  fin->SelectMode(uint8_t(mode));

  // Disabling also sets Busy, and enabling clears it.
  fin->SetControlsEnabled(false);
  EXPECT_TRUE(c().Busy);
  for (QWidget* w : Operator()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(fin->Down->isEnabled());
  EXPECT_FALSE(fin->bNew->isEnabled());  // through Panelo
  for (QWidget* w : Never()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

  fin->SetControlsEnabled(true);
  EXPECT_FALSE(c().Busy);
  for (QWidget* w : Operator()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Down comes back only in mode 1 and stays disabled in modes 2 to 6.
  EXPECT_EQ(fin->Down->isEnabled(), mode == 1);
  for (QWidget* w : Never()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// Range(1, 7) gives modes 1 to 6, named Mode1 to Mode6.
INSTANTIATE_TEST_SUITE_P(Modes, Enabling, ::testing::Range(1, 7),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

namespace {
class Keys : public WindowFixture {
 protected:
  // Key clicks need an active window, so the fixture fails early if activation does not happen.
  void SetUp() override {
    WindowFixture::SetUp();
    fin->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fin.get()));
  }
};
}  // namespace

TEST_F(Keys, EscapeClosesTheWindowOnlyWhileEscIsEnabled) {
  fin->Prx->setFocus();
  fin->SetControlsEnabled(false);
  // With Esc disabled, Escape leaves the window shown. After enabling, the same key hides it.
  QTest::keyClick(fin->Prx, Qt::Key_Escape);
  EXPECT_TRUE(fin->isVisible());

  fin->SetControlsEnabled(true);
  QTest::keyClick(fin->Prx, Qt::Key_Escape);
  EXPECT_FALSE(fin->isVisible());
}

TEST_F(Keys, EnterPressesGoOnlyWhileGoIsEnabled) {
  QSignalSpy go(fin->Go, &QPushButton::clicked);
  // Enter is tried from a list, the status edit and a radio button.
  for (QWidget* focus : std::initializer_list<QWidget*>{fin->Prx, fin->Status, fin->Dsk->button(3)}) {
    go.clear();
    focus->setFocus();
    fin->SetControlsEnabled(false);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(go.count(), 0) << focus->objectName().toStdString();

    fin->SetControlsEnabled(true);
    QTest::keyClick(focus, Qt::Key_Return);
    // Return and keypad Enter both press Go, so two clicks are expected.
    QTest::keyClick(focus, Qt::Key_Enter);
    EXPECT_EQ(go.count(), 2) << focus->objectName().toStdString();
  }
}

TEST_F(Keys, EnterOnAnotherPushButtonPressesThatButton) {
  QSignalSpy go(fin->Go, &QPushButton::clicked);
  QSignalSpy pr(fin->Pr, &QPushButton::clicked);
  fin->Pr->setFocus();
  // Enter on a focused push button presses that button and not the default Go.
  QTest::keyClick(fin->Pr, Qt::Key_Return);
  EXPECT_EQ(pr.count(), 1);
  EXPECT_EQ(go.count(), 0);
}

// Go is the window's default button also after the focus has passed over it.
TEST_F(Keys, GoStaysTheDefaultButtonAfterItLosesTheFocus) {
  ASSERT_TRUE(fin->Go->isDefault());
  fin->Esc->setFocus();
  // Tab from Esc reaches Go, and the next Tab moves the focus away again.
  QTest::keyClick(fin->Esc, Qt::Key_Tab);
  ASSERT_TRUE(fin->Go->hasFocus());
  QTest::keyClick(fin->Go, Qt::Key_Tab);
  ASSERT_FALSE(fin->Go->hasFocus());
  EXPECT_TRUE(fin->Go->isDefault());
  // And Enter away from any push button still presses it.
  QSignalSpy go(fin->Go, &QPushButton::clicked);
  fin->Prx->setFocus();
  QTest::keyClick(fin->Prx, Qt::Key_Return);
  EXPECT_EQ(go.count(), 1);
}

TEST_F(Keys, TheCloseBoxWorksWhileBusy) {
  fin->SetControlsEnabled(false);
  // close() succeeds while the controls are disabled.
  EXPECT_TRUE(fin->close());
  EXPECT_FALSE(fin->isVisible());
}
