// Choosing a program in the real window: its names, the two log lines, the scan and the refresh
// that follow, and the controls given back.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "ProgramNames.h"
#include "SelectionWindow.h"
#include "selection/Catalogue.h"
#include "selection/RadioGroup.h"

namespace {

using seltest::SelectionWindow;
using seltest::U8;

TEST(CatalogueWindow, EveryProgramChosenByMouseDerivesItsNamesAndLogsThem) {
  SelectionWindow w({'C'});
  w.Open();
  for (int i = 0; i < 10; ++i) {
    const seltest::ProgramNames& n = seltest::kProgramNames[i];
    SCOPED_TRACE(n.code);
    const int from = w.LogCount();
    w.ChooseProgram(i);
    const selection::Choices& c = w.c();
    EXPECT_EQ(U8(c.ProgItem), U8(selection::CatalogueItems()[i]));
    EXPECT_EQ(c.Prog, n.code);
    EXPECT_EQ(c.MainCode, n.mainCode);
    EXPECT_EQ(c.ExeName, n.exeName);
    EXPECT_EQ(c.AltName, n.exeName);
    EXPECT_EQ(c.Stem, n.stem);
    EXPECT_EQ(c.Marker, n.marker);
    EXPECT_EQ(c.MarkerMatch, n.marker);
    EXPECT_EQ(c.DataMask, n.dataMask);
    // No disk yet: the scan asks for one; the store is listed for the program.
    const std::vector<std::string> expected = {
        "  ",
        "  @@@   wybrano program   " + U8(selection::CatalogueItems()[i]) + "   @@@",
        std::string("  będą poszukiwane foldery   ") + n.marker + "   oraz pliki   " + n.exeName,
        "  ###   wybierz dysk z zainstalowanymi programami   ###",
        std::string("  poszukuję   ") + n.code + "   w folderze   C:\\Veks",
    };
    EXPECT_EQ(w.LogFrom(from), expected);
    EXPECT_EQ(c.InstDir, "-");
    EXPECT_EQ(c.Installer, "-");
    EXPECT_FALSE(c.Busy);
    EXPECT_TRUE(w.fin().Vxx->isEnabled());
  }
}

TEST(CatalogueWindow, VjcNamesTheMarkerFolderAndTheExecutable) {
  SelectionWindow w({'C'});
  w.Open();
  const int from = w.LogCount();
  w.ChooseProgram("VJC");
  ASSERT_GE(w.LogFrom(from).size(), 3u);
  EXPECT_EQ(w.LogFrom(from)[2], "  będą poszukiwane foldery   !JC!   oraz pliki   VJa.exe");
}

// With a disk chosen, the program's choice scans it and then lists the store, in that order.
TEST(CatalogueWindow, AChosenDiskIsScannedBeforeTheListIsRefreshed) {
  SelectionWindow w({'C', 'D'});
  w.drives.MakeDirs("D:\\Veks");
  w.drives.MakeDirs("C:\\Vomar\\VJC\\!JC!");
  w.Open();
  w.ChooseDisk('C');
  const int from = w.LogCount();
  w.ChooseProgram("VJC");
  const std::vector<std::string> expected = {
      "  ",
      "  @@@   wybrano program   VJC  faktury-magazyny   @@@",
      "  będą poszukiwane foldery   !JC!   oraz pliki   VJa.exe",
      "  poszukuję   VJC   na dysku   C:",
      "  wyszukano folderów:   1",
      "  wybrano folder   C:\\Vomar\\VJC",
      "  poszukuję   VJC   w folderze   D:\\Veks",
  };
  EXPECT_EQ(w.LogFrom(from), expected);
  EXPECT_EQ(w.c().InstDir, "C:\\Vomar\\VJC");
  EXPECT_FALSE(w.c().Busy);
}

}  // namespace
