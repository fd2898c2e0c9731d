// The operator's whole road to a tidied VJC data folder, by mouse on the real window.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>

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

namespace {

// Drives C and D. VJC sits on D with a data folder holding one ordinary .djc file and one numbered
// .b01 backup.
TEST(TidyRoad, VjcDataFolderChosenByMouseLosesItsNumberedFiles) {
  testsupport::TempDrives drives{'C', 'D'};
  drives.WriteFile(R"(D:\Vomar\VJC\VJa.exe)", "MZ");
  drives.WriteFile(R"(D:\Vomar\VJC\dane\faktury.djc)", "F");
  drives.WriteFile(R"(D:\Vomar\VJC\dane\faktury.b01)", "B");
  platform::PosixFileSystem fs{drives.Map()};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  TFin fin{fs, clock, shell};

  int vjc = 0;
  while (selection::CatalogueItems()[vjc].compare(0, 3, "VJC") != 0) ++vjc;
  QTest::mouseClick(fin.Vxx->button(vjc), Qt::LeftButton);
  // Drive buttons are numbered from C, so 'D' - 'C' = 1 picks D.
  QTest::mouseClick(fin.Dsk->button('D' - 'C'), Qt::LeftButton);
  fin.SelectMode(6);
  fin.ReleasePanel(fin.bPjc);
  ASSERT_EQ(fin.choices().DataDir, "dane");

  // Only lines added by this run are counted: a first line, then the heading at from+1 and the
  // moved count at from+2.
  const int from = fin.Rap->count();
  QTest::mouseClick(fin.Go, Qt::LeftButton);

  ASSERT_EQ(fin.Rap->count() - from, 3);
  EXPECT_EQ(selection::FromQ(fin.Rap->item(from + 1)->text()), "  @@@   Robię porządki w folderze   dane   @@@"_w);
  EXPECT_EQ(selection::FromQ(fin.Rap->item(from + 2)->text()),
            "  przeniosłem plików   1   z   D:\\Vomar\\VJC\\dane\\   do   D:\\Vomar\\VJC\\Kosz-aa\\"_w);
  EXPECT_EQ(drives.ReadFile(R"(D:\Vomar\VJC\Kosz-aa\faktury.b01)"), "B");
  EXPECT_TRUE(drives.PathExists(R"(D:\Vomar\VJC\dane\faktury.djc)"));
  EXPECT_FALSE(drives.PathExists(R"(D:\Vomar\VJC\dane\faktury.b01)"));
  // Go is enabled again once the tidy has finished.
  EXPECT_TRUE(fin.Go->isEnabled());
}

}  // namespace
