// The operator's whole road to a new year, by mouse on the real window: program, disk, mode, the
// data folder the list offers, "wykonaj".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "main/TFin.h"
#include "platform/text/Cp1250.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "selection/Catalogue.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"

using namespace platform::literals;
using Lines = std::vector<std::string>;

namespace {

// Returns the index of the first catalogue item whose first three characters equal code, or -1
// when no item starts with it.
int CatalogueIndex(const char* code) {
  const auto& items = selection::CatalogueItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].compare(0, 3, code) == 0) return int(i);
  return -1;
}

// The choices come from mouse clicks rather than being set directly, so the test also checks that
// the VGi button leads to the VGQ install folder and that the list offers dane23 as the data
// folder.
TEST(NewYearRoad, VgiChosenByMouseOpensItsYearByTheVgqRules) {
  testsupport::TempDrives drives{'C', 'D'};
  drives.WriteFile(R"(D:\Vomar\VGQ\VGi.exe)", "MZ");
  drives.WriteFile(R"(D:\Vomar\VGQ\#\#.#)", "1,DANE23\r\n2,INNE\r\n");
  drives.WriteFile(R"(D:\Vomar\VGQ\dane23\k.#gq)", "K");
  drives.WriteFile(R"(D:\Vomar\VGQ\dane23\druki\a.txt)", "A");
  drives.WriteFile(R"(D:\Vomar\VGQ\dane23\x.t01)", "T");
  platform::PosixFileSystem fs{drives.Map()};
  testsupport::FakeClock clock;
  clock.now = {2024, 1, 8, 10, 0, 0};
  platform::PosixShell shell{fs, drives.Map()};
  TFin fin{fs, clock, shell};

  QTest::mouseClick(fin.Vxx->button(CatalogueIndex("VGi")), Qt::LeftButton);
  // Disk buttons are numbered from C, so 'D' - 'C' gives 1, the second drive.
  QTest::mouseClick(fin.Dsk->button('D' - 'C'), Qt::LeftButton);
  fin.SelectMode(2);
  fin.ReleasePanel(fin.bNew);
  ASSERT_EQ(fin.choices().InstDir, R"(D:\Vomar\VGQ)");
  ASSERT_EQ(fin.choices().DataDir, "dane23");

  // Counts the existing log lines first, so only the lines this click adds are compared.
  const int from = fin.Rap->count();
  QTest::mouseClick(fin.Go, Qt::LeftButton);

  Lines logged;
  // Unlike OperationWindow::Logged, these lines keep their two leading spaces, which is why the
  // expected lines start with them.
  for (int i = from; i < fin.Rap->count(); ++i) logged.push_back(selection::FromQ(fin.Rap->item(i)->text()));
  EXPECT_EQ(logged, (Lines{"  ", "  @@@   otwieram nowy rok w programie   VGi   @@@"_w,
                           R"(  stary rok:   D:\Vomar\VGQ\dane23)", R"(  nowy rok:   D:\Vomar\VGQ\dane24)",
                           "  ###   bilans otwarcia robimy w VGQ w starym roku   ###",
                           "  ###   w opcji \" IH - szybki bilans otwarcia \"   ###",
                           "  ###   otwarcie nowego roku zakończone sukcesem   ###"_w}));
  // The new folder's line goes ahead of the matching old line with the same number 1, and 2,INNE
  // keeps its place.
  EXPECT_EQ(drives.ReadFile(R"(D:\Vomar\VGQ\#\#.#)"), "1,dane24\r\n1,DANE23\r\n2,INNE\r\n");
  EXPECT_EQ(drives.ReadFile(R"(D:\Vomar\VGQ\dane24\k.#gq)"), "K");
  EXPECT_EQ(drives.ReadFile(R"(D:\Vomar\VGQ\dane24\druki\a.txt)"), "A");
  EXPECT_FALSE(drives.PathExists(R"(D:\Vomar\VGQ\dane24\x.t01)"));  // a VGL mask, not a VGQ one
  // Once the run ends, Busy is cleared and the button can be pressed again.
  EXPECT_FALSE(fin.choices().Busy);
  EXPECT_TRUE(fin.Go->isEnabled());
}

}  // namespace
