// What the window does at its creation.
#include "WindowFixture.h"
#include "main/Config.h"
#include "web/Site.h"

using Start = WindowFixture;

// A fresh window is in mode 1 with no program or disk chosen ("-"), on the first configured site
// and not busy; its welcome heading is row 1, after a blank row 0, and is the current row.
TEST_F(Start, CreationSetsTheChoicesAndWelcomesTheOperator) {
  EXPECT_EQ(c().WorkMode, 1);
  EXPECT_EQ(c().Prog, "-");
  EXPECT_EQ(c().Disk, "-");
  EXPECT_EQ(c().Site, web::SiteList(config::kSites).front());
  EXPECT_EQ(fin->www->itemText(0).toStdString(), c().Site);
  EXPECT_FALSE(c().Busy);
  EXPECT_EQ(c().LogHead, 1u);

  const QStringList log = Lines(fin->Rap);
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[0], U("  "));
  EXPECT_EQ(log[1], U("  @@@   witam w instalatorze Vomar-programów   @@@"));
  EXPECT_EQ(fin->Rap->currentRow(), 1);
  EXPECT_TRUE(reports.empty());
  // Nothing has been shown in the browser.
  EXPECT_TRUE(fin->IE->url().isEmpty());
}
