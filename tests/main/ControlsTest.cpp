// The radio groups and the lists of the window: what tells the window that the operator chose.
#include <QSignalSpy>

#include "WindowFixture.h"
#include "main/ListBox.h"

namespace {

class Controls : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    fin->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fin.get()));
  }
};

}  // namespace

TEST_F(Controls, ARadioGroupTellsOnlyTheOperatorsNewChoice) {
  selection::RadioGroup* dsk = fin->Dsk;
  QSignalSpy clicked(dsk, &selection::RadioGroup::clicked);
  dsk->setItemIndex(3);
  EXPECT_EQ(dsk->itemIndex(), 3);
  EXPECT_EQ(clicked.count(), 0);

  QTest::mouseClick(dsk->button(5), Qt::LeftButton);
  EXPECT_EQ(dsk->itemIndex(), 5);
  EXPECT_EQ(clicked.count(), 1);
  // The item already chosen is no new choice.
  QTest::mouseClick(dsk->button(5), Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  // Keys choose as well.
  dsk->button(5)->setFocus();
  QTest::keyClick(dsk->button(5), Qt::Key_Down);
  EXPECT_EQ(dsk->itemIndex(), 6);
  EXPECT_EQ(clicked.count(), 2);

  dsk->setItemIndex(-1);
  EXPECT_EQ(dsk->itemIndex(), -1);
  EXPECT_EQ(clicked.count(), 2);
}

TEST_F(Controls, AListTellsPicksByMouseAndKeysAndDoubleClicks) {
  auto* prx = static_cast<window::ListBox*>(fin->Prx);
  prx->addItems({U(" a"), U(" b"), U(" c")});
  QSignalSpy clicked(prx, &window::ListBox::lineClicked);
  QSignalSpy doubled(prx, &window::ListBox::lineDoubleClicked);

  QTest::mouseClick(prx->viewport(), Qt::LeftButton, {}, prx->visualItemRect(prx->item(0)).center());
  EXPECT_EQ(prx->currentRow(), 0);
  EXPECT_EQ(clicked.count(), 1);

  prx->setFocus();
  QTest::keyClick(prx, Qt::Key_Down);
  EXPECT_EQ(prx->currentRow(), 1);
  EXPECT_EQ(clicked.count(), 2);
  // A key that moves nothing picks nothing.
  QTest::keyClick(prx, Qt::Key_Up);
  QTest::keyClick(prx, Qt::Key_Up);
  EXPECT_EQ(clicked.count(), 3);

  // A double-click on a line that was not selected: one pick for its first press, then the double-click.
  clicked.clear();
  QTest::mouseDClick(prx->viewport(), Qt::LeftButton, {}, prx->visualItemRect(prx->item(2)).center());
  EXPECT_EQ(prx->currentRow(), 2);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(doubled.count(), 1);
}
