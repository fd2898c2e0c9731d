// The browser view starts hidden behind a blank stand-in (its engine starts when it is first
// shown) and appears, in the stand-in's place, when an operation sends it a page.
#include "WindowFixture.h"
#include "web/Site.h"

using BrowserStart = WindowFixture;

TEST_F(BrowserStart, TheViewWaitsHiddenBehindABlankStandInUntilItGetsAPage) {
  QWidget* standIn = fin->findChild<QWidget*>(QStringLiteral("IEStandIn"));
  ASSERT_NE(standIn, nullptr);
  EXPECT_FALSE(fin->IE->isVisible());
  EXPECT_TRUE(standIn->isVisible());
  EXPECT_EQ(standIn->geometry(), fin->IE->geometry());
  EXPECT_EQ(standIn->palette().color(QPalette::Window), QColor(Qt::white));

  // The stand-in follows the view when the window is resized.
  fin->resize(fin->width() + 40, fin->height() + 30);
  QApplication::processEvents();
  EXPECT_EQ(standIn->geometry(), fin->IE->geometry());

  web::Navigate(fin->ctx(), "C:\\strona.htm");
  EXPECT_TRUE(fin->IE->isVisible());
  EXPECT_EQ(fin->IE->url(), QUrl::fromLocalFile(QString::fromStdString(drives.HostOf("C:\\strona.htm"))));
  QApplication::processEvents();
  EXPECT_EQ(fin->findChild<QWidget*>(QStringLiteral("IEStandIn")), nullptr);
}
