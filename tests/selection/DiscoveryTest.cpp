// Installation discovery on small trees of a temporary disk C, through the real window. The store
// lies on D, so that C holds only the tree of the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "SelectionWindow.h"
#include "platform/files/FileSystem.h"
#include "selection/ListChoice.h"
#include "selection/Scan.h"

namespace {

using seltest::SelectionWindow;
using seltest::U8;
using seltest::W;
using Lines = std::vector<std::string>;

const std::string kNotYet = " - tu programu jeszcze nie ma";

class Discovery : public ::testing::Test {
 protected:
  Discovery() : w({'C', 'D'}) { w.drives.MakeDirs("D:\\Veks"); }

  void Dir(const std::string& p) { w.drives.MakeDirs(p); }
  void File(const std::string& p) { w.drives.WriteFile(p, "x"); }
  void Link(const std::string& p, const std::string& targetWinPath) {
    ASSERT_EQ(symlink(w.drives.HostOf(targetWinPath).c_str(), w.drives.HostOf(p).c_str()), 0);
  }

  // The program first, then the disk, whose choice scans it.
  void ScanFor(const char* prog, char disk = 'C') {
    if (!opened_) w.Open();
    opened_ = true;
    w.ChooseProgram(prog);
    logFrom = w.LogCount();
    w.ChooseDisk(disk);
  }
  // The lines of Fol without the version each installation's line ends with, which is always
  // "nieznana" here: no tree of these tests holds a record of one.
  Lines Fol() const {
    Lines lines = SelectionWindow::Lines(w_fin().Fol);
    const std::string note = "   wersja nieznana";
    for (std::string& l : lines)
      if (l.size() >= note.size() && l.compare(l.size() - note.size(), note.size(), note) == 0)
        l.resize(l.size() - note.size());
    return lines;
  }
  Lines SortedFol() const {
    Lines l = Fol();
    std::sort(l.begin(), l.end());
    return l;
  }
  bool Logged(const std::string& line) const {
    const Lines log = w.LogFrom(logFrom);
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  TFin& w_fin() const { return const_cast<SelectionWindow&>(w).fin(); }

  SelectionWindow w;
  int logFrom = 0;
  bool opened_ = false;
};

TEST_F(Discovery, FirstPassListsTheMarkerFolderAndTakesTheOnlyLine) {
  Dir("C:\\Vomar\\VJC\\!JC!\\Helpy");
  ScanFor("VJC");
  EXPECT_EQ(Fol(), Lines{" C:\\Vomar\\VJC"});
  EXPECT_EQ(w.c().InstDir, "C:\\Vomar\\VJC");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Fol), 0);
  const Lines expected = {
      "  ",
      "  @@@   wybrano dysk   C:   @@@",
      "  poszukuję   VJC   na dysku   C:",
      "  wyszukano folderów:   1",
      "  wybrano folder   C:\\Vomar\\VJC",
  };
  EXPECT_EQ(w.LogFrom(logFrom), expected);
  EXPECT_EQ(w.Caption(w.fin().Fo), "na dysku   C:   zainstalowano   VJC   w:");
  EXPECT_FALSE(w.c().Busy);
}

TEST_F(Discovery, SecondPassSuggestsAFolderBesideAnotherProgram) {
  Dir("C:\\Vomar\\VJC\\!JC!");
  ScanFor("VGL");
  EXPECT_EQ(Fol(), Lines{" C:\\Vomar\\VGL" + kNotYet});
  EXPECT_EQ(w.c().InstDir, "C:\\Vomar\\VGL");
  EXPECT_TRUE(Logged("  wyszukano folderów:   1"));
  EXPECT_TRUE(Logged("  wybrano folder   C:\\Vomar\\VGL"));
}

TEST_F(Discovery, AMarkerInTheRootGivesTheDriveOrNothingOfTheParent) {
  Dir("C:\\!JC!");
  ScanFor("VJC");
  EXPECT_EQ(Fol(), Lines{" C:"});
  EXPECT_EQ(w.c().InstDir, "C:");
  // Choosing another program scans the chosen disk again; of "C:" nothing is left by the cut.
  w.ChooseProgram("VGL");
  EXPECT_EQ(Fol(), Lines{" \\VGL" + kNotYet});
  EXPECT_EQ(w.c().InstDir, "\\VGL");
}

TEST_F(Discovery, MarkerFoldersBelowAFolderEndingInExclamationAreNoInstallations) {
  Dir("C:\\A\\!JC!\\!JC!\\sub");
  File("C:\\A\\!JC!\\!JC!\\sub\\VJa.exe");  // found through the file: the inner marker is walked
  Dir("C:\\B\\!JC!\\deep\\!JC!");
  Dir("C:\\Ends!\\!JC!");
  ScanFor("VJC");
  EXPECT_EQ(SortedFol(), (Lines{" C:\\A", " C:\\A\\!JC!\\!JC!\\sub", " C:\\B"}));
  EXPECT_EQ(w.c().InstDir, "-");
  EXPECT_TRUE(Logged("  wyszukano folderów:   3"));
}

TEST_F(Discovery, TheExecutableCountsInAnyLetterCaseButOnlyAsAFile) {
  File("C:\\P1\\vja.exe");
  File("C:\\P2\\VJA.EXE");
  File("C:\\P3\\VJa.exe.bak");
  Dir("C:\\P4\\VJa.exe");
  ScanFor("VJC");
  EXPECT_EQ(SortedFol(), (Lines{" C:\\P1", " C:\\P2"}));
  EXPECT_EQ(w.c().InstDir, "-");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Fol), -1);
}

TEST_F(Discovery, HiddenAndSystemEntriesAreNeitherTestedNorWalked) {
  Dir("C:\\.ukryty\\!JC!");
  Dir("C:\\Ukryty\\!JC!");
  Dir("C:\\Systemowy\\!JC!");
  Dir("C:\\Jawny\\!JC!");
  File("C:\\Plik\\VJa.exe");
  ASSERT_EQ(w.fs.SetAttributes("C:\\Ukryty", platform::kAttrHidden), 0);
  ASSERT_EQ(w.fs.SetAttributes("C:\\Systemowy", platform::kAttrSystem), 0);
  ASSERT_EQ(w.fs.SetAttributes("C:\\Jawny\\!JC!", platform::kAttrHidden), 0);
  ASSERT_EQ(w.fs.SetAttributes("C:\\Plik\\VJa.exe", platform::kAttrHidden), 0);
  uint32_t attr = 0;
  ASSERT_EQ(w.fs.GetAttributes("C:\\Ukryty", attr), 0);
  if (!(attr & platform::kAttrHidden)) GTEST_SKIP() << "this file system keeps no extended attributes";
  ScanFor("VJC");
  EXPECT_EQ(Fol(), Lines{" C:\\Vomar\\VJC" + kNotYet});
  EXPECT_TRUE(Logged("  wyszukano folderów:   0"));
  EXPECT_EQ(w.c().InstDir, "C:\\Vomar\\VJC");
}

TEST_F(Discovery, TwoMarkerFoldersInOneFolderGiveOneSuggestion) {
  Dir("C:\\Vomar\\VJC\\!JC!");
  Dir("C:\\Vomar\\VJC\\!DY!");
  ScanFor("VGL");
  EXPECT_EQ(Fol(), Lines{" C:\\Vomar\\VGL" + kNotYet});
  EXPECT_EQ(w.c().InstDir, "C:\\Vomar\\VGL");
}

TEST_F(Discovery, AFolderWithMarkerAndExecutableIsListedTwiceAndNothingIsTaken) {
  Dir("C:\\Fin\\!GQ!");
  File("C:\\Fin\\VGi.exe");
  ScanFor("VGi");
  EXPECT_EQ(Fol(), (Lines{" C:\\Fin", " C:\\Fin"}));
  EXPECT_TRUE(Logged("  wyszukano folderów:   2"));
  EXPECT_EQ(w.c().InstDir, "-");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Fol), -1);
  EXPECT_FALSE(w.c().Busy);
}

TEST_F(Discovery, ADriveLetterWithoutDiskGetsTheDefaultLine) {
  ScanFor("VJC", 'Q');
  EXPECT_EQ(Fol(), Lines{" Q:\\Vomar\\VJC" + kNotYet});
  EXPECT_EQ(w.c().InstDir, "Q:\\Vomar\\VJC");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Fol), 0);
  EXPECT_TRUE(Logged("  wyszukano folderów:   0"));
  EXPECT_EQ(w.StatusText(), " mam 0, przeszukuję Q:");
  // The default folder is named by the main code: VGQ for VGi.
  w.ChooseProgram("VGi");
  EXPECT_EQ(Fol(), Lines{" Q:\\Vomar\\VGQ" + kNotYet});
  EXPECT_EQ(w.c().InstDir, "Q:\\Vomar\\VGQ");
}

// Links to folders are not followed, so a link back to an ancestor ends; a link named as the
// marker still marks its folder.
TEST_F(Discovery, FolderLinksAreTestedButNotWalked) {
  Dir("C:\\A\\!JC!");
  Link("C:\\A\\loop", "C:\\A");
  Link("C:\\A\\root", "C:\\");
  Dir("C:\\L");
  Link("C:\\L\\!JC!", "C:\\A\\!JC!");
  Link("C:\\L\\dangling", "C:\\nothing");
  ScanFor("VJC");
  EXPECT_EQ(SortedFol(), (Lines{" C:\\A", " C:\\L"}));
  EXPECT_TRUE(Logged("  wyszukano folderów:   2"));
}

// Names a Windows path cannot hold are walked by their form (NameForm.h) and shown by their real
// name; a folder that cannot be searched is named in the log.
TEST_F(Discovery, OddNamesNeverStopTheWalk) {
  Dir("C:\\Księgowość\\!JC!");
  Dir("C:\\日本\\!JC!");
  Dir("C:\\Moje programy\\VJC\\!JC!");
  Dir("C:\\wersja. \\!JC!");
  std::string deep = "C:";
  for (int i = 0; i < 30; ++i) deep += "\\abcdefghij";  // past 260 characters
  Dir(deep + "\\!JC!");
  ScanFor("VJC");
  EXPECT_EQ(SortedFol(), (Lines{" C:\\Księgowość", " C:\\Moje programy\\VJC", " C:\\wersja. ", " C:\\日本"}));
  EXPECT_EQ(w.c().InstDir, "-");
  // The folder with a space is taken up to its space; the others whole, under their own names.
  const Lines lines = Fol();
  for (int row = 0; row < int(lines.size()); ++row) {
    w.ClickLine(w.fin().Fol, row);
    std::string host;
    if (lines[row].find("Moje") != std::string::npos) {
      EXPECT_EQ(U8(w.c().InstDir), "C:\\Moje");
    } else {
      ASSERT_EQ(w.fs.HostPath(w.c().InstDir, host), 0) << lines[row];
      EXPECT_EQ(host, w.drives.HostOf(lines[row].substr(1))) << lines[row];
    }
  }
  // 24 folders of 11 characters lead to a search of 270 characters: that folder cannot be searched.
  std::string unsearched = "C:";
  for (int i = 0; i < 24; ++i) unsearched += "\\abcdefghij";
  EXPECT_TRUE(Logged("  nie mogę przeszukać   " + unsearched + "   (błąd 206: nazwa pliku lub rozszerzenie jest za długie)"));
}

TEST_F(Discovery, TheStatusLineShowsOnlyPathsOfAtMostSixteenCharacters) {
  Dir("C:\\abcdefghijklm");   // 16 characters
  Dir("C:\\abcdefghijklmn");  // 17
  ScanFor("VJC");
  EXPECT_EQ(w.StatusText(), " mam 0, przeszukuję C:\\abcdefghijklm");
}

TEST_F(Discovery, TheStatusLineCountsTheLinesFoundSoFar) {
  Dir("C:\\A\\!JC!");
  ScanFor("VJC");
  // One walk: the last status is that of the marker folder itself, with the line already counted.
  EXPECT_EQ(w.StatusText(), " mam 1, przeszukuję C:\\A\\!JC!");
}

TEST_F(Discovery, FoRescansWithAFramedHeading) {
  Dir("C:\\A\\!JC!");
  ScanFor("VJC");
  EXPECT_EQ(w.c().InstDir, "C:\\A");
  Dir("C:\\B\\!JC!");
  const int from = w.LogCount();
  w.fin().Fo->click();
  const Lines log = w.LogFrom(from);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "  ");
  EXPECT_EQ(log[1], "  @@@   poszukuję   VJC   na dysku   C:   @@@");
  EXPECT_EQ(log[2], "  wyszukano folderów:   2");
  EXPECT_EQ(SortedFol(), (Lines{" C:\\A", " C:\\B"}));
  EXPECT_EQ(w.c().InstDir, "-");
  EXPECT_FALSE(w.c().Busy);
}

TEST_F(Discovery, MissingProgramOrDiskStopsBeforeTheListChanges) {
  w.Open();
  const Lines design = Fol();
  const std::string caption = w.Caption(w.fin().Fo);
  int from = w.LogCount();
  w.fin().Fo->click();
  EXPECT_EQ(w.LogFrom(from), Lines{"  ###   wybierz obsługiwany program   ###"});
  EXPECT_EQ(w.c().InstDir, "-");
  w.ChooseProgram("VJC");
  from = w.LogCount();
  w.fin().Fo->click();
  EXPECT_EQ(w.LogFrom(from), Lines{"  ###   wybierz dysk z zainstalowanymi programami   ###"});
  EXPECT_EQ(Fol(), design);
  EXPECT_EQ(w.Caption(w.fin().Fo), caption);
  EXPECT_FALSE(w.c().Busy);
}

}  // namespace

namespace {

// The walk's state, fed with entries in a chosen order (the host's order cannot be chosen).
class DiscoveryState : public ::testing::Test {
 protected:
  DiscoveryState() : w({'C'}), s(Opened(w)) {}
  static selection::Context& Opened(SelectionWindow& w) {
    w.Open();
    w.ChooseProgram("VGL");  // no disk chosen: no scan
    w.fin().Fol->clear();
    return w.x();
  }
  static platform::DirEntry Folder(const char* name) { return {name, platform::kAttrDirectory, 0, 0}; }
  static platform::DirEntry File(const char* name) { return {name, platform::kAttrArchive, 1, 0}; }
  Lines Fol() { return SelectionWindow::Lines(w.fin().Fol); }

  SelectionWindow w;
  selection::Scan s;
};

TEST_F(DiscoveryState, ASuggestionIsGatheredAgainOnlyAfterAnotherOne) {
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder("!JC!"));
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder("!DY!"));   // same candidate: not again
  selection::ScanEntry(s, "C:\\Vomar\\VJC", File("vja.EXE"));  // the executable of another program
  selection::ScanEntry(s, "C:\\Inne\\VDY", Folder("!DY!"));
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder("!JC!"));   // after another one: again
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder(".."));
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder(".!JC"));
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder("!JC!x"));
  selection::ScanEntry(s, "C:\\Ends!", Folder("!JC!"));
  // Gathered, not yet listed: they are only suggestions while nothing is installed.
  EXPECT_TRUE(Fol().empty());
  EXPECT_EQ(s.found, 0);
  EXPECT_EQ(s.suggested.paths, (Lines{"C:\\Vomar\\VGL", "C:\\Inne\\VGL", "C:\\Vomar\\VGL"}));
  selection::AddSuggestions(s);
  EXPECT_EQ(Fol(), (Lines{
                       " C:\\Vomar\\VGL" + kNotYet,
                       " C:\\Inne\\VGL" + kNotYet,
                       " C:\\Vomar\\VGL" + kNotYet,
                   }));
  EXPECT_EQ(s.found, 3);
}

TEST_F(DiscoveryState, AnInstallationDropsTheSuggestions) {
  selection::ScanEntry(s, "C:\\Vomar\\VJC", Folder("!JC!"));
  selection::ScanEntry(s, "C:\\Fin", Folder("!gl!"));  // the chosen program's own marker
  selection::ScanEntry(s, "C:\\Fin", Folder("!GL!"));  // the same folder again: not listed
  selection::ScanEntry(s, "C:\\Inne\\VDY", Folder("!DY!"));
  // An installation's line says its version: the tool made none here.
  EXPECT_EQ(Fol(), Lines{" C:\\Fin   wersja nieznana"});
  EXPECT_EQ(s.lastAdded, "C:\\Fin");
  selection::AddSuggestions(s);
  EXPECT_EQ(Fol(), Lines{" C:\\Fin   wersja nieznana"});
  EXPECT_EQ(s.found, 1);
}

}  // namespace
