// The installer store: where it is found or made, its installers, the data folders of an
// installation and the pack-login line, through the real window.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "SelectionWindow.h"
#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"
#include "selection/Store.h"

namespace {

using seltest::SelectionWindow;
using seltest::U8;
using Lines = std::vector<std::string>;

// Takes a copy and returns it sorted, for lists whose order the tests do not fix.
Lines Sorted(Lines l) {
  std::sort(l.begin(), l.end());
  return l;
}

bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---- where the store is ----

TEST(StoreSearch, AWritableStoreOnDIsFoundAfterTheProbeOfCFails) {
  // Only D has a store; start-up must find it, make no C:\\Veks and leave no TempTest probe file
  // behind.
  SelectionWindow w({'C', 'D'});
  w.drives.MakeDirs("D:\\Veks");
  w.Open();
  EXPECT_EQ(w.c().StoreDir, "D:\\Veks");
  EXPECT_FALSE(w.drives.PathExists("C:\\Veks"));
  EXPECT_FALSE(w.drives.PathExists("D:\\Veks\\TempTest"));
  // Start-up lists the store before any program is chosen.
  const Lines log = w.LogFrom(0);
  EXPECT_TRUE(Contains(log, "  poszukuję   -   w folderze   D:\\Veks"));
  EXPECT_EQ(log.back(), "  ###   wybierz obsługiwany program   ###");
  EXPECT_EQ(w.c().Installer, "-");
}

// With no store anywhere and drives C and D only, the store is made on D and C is left untouched.
TEST(StoreSearch, WithoutAnyStoreTheFirstOfGDownToCThatCanBeMadeTakesIt) {
  SelectionWindow w({'C', 'D'});
  w.Open();
  EXPECT_EQ(w.c().StoreDir, "D:\\Veks");
  EXPECT_TRUE(w.drives.PathExists("D:\\Veks"));
  EXPECT_FALSE(w.drives.PathExists("C:\\Veks"));
}

TEST(StoreSearch, AStoreOnlyOnHIsFoundUpward) {
  SelectionWindow w({'C', 'D', 'H'});
  w.drives.MakeDirs("H:\\Veks");
  w.Open();
  EXPECT_EQ(w.c().StoreDir, "H:\\Veks");
  EXPECT_FALSE(w.drives.PathExists("C:\\Veks"));
  EXPECT_FALSE(w.drives.PathExists("D:\\Veks"));
}

TEST(StoreSearch, ReadOnlyStoresEverywhereGiveThePromptForC) {
  SelectionWindow w({'C', 'D', 'E', 'F', 'G'});
  for (char d : {'C', 'D', 'E', 'F', 'G'}) {
    const std::string store = std::string(1, d) + ":\\Veks";
    w.drives.MakeDirs(store);
    // Mode 0555 makes each store read-only, so every probe fails.
    ASSERT_EQ(chmod(w.drives.HostOf(store).c_str(), 0555), 0);
  }
  w.Open();
  EXPECT_EQ(w.c().StoreDir, "");
  EXPECT_EQ(w.LogFrom(0).back(), "  ###   nie mogę utworzyć katalogu C:\\Veks   ###");
  EXPECT_FALSE(w.c().Busy);
  // The caption of Pr stays the designed one.
  EXPECT_EQ(w.Caption(w.fin().Pr), "w   E:\\Veks   są takie wersje   VJC   :");
  // No probe file is left on any of the drives.
  for (char d : {'C', 'D', 'E', 'F', 'G'}) EXPECT_FALSE(w.drives.PathExists(std::string(1, d) + ":\\Veks\\TempTest"));
}

TEST(StoreSearch, AnOldProbeFileIsReplacedAndErased) {
  SelectionWindow w({'C'});
  // A TempTest file left from before is in the way of the probe; start-up still takes C and leaves
  // no such file.
  w.drives.WriteFile("C:\\Veks\\TempTest", "left over");
  w.Open();
  EXPECT_EQ(w.c().StoreDir, "C:\\Veks");
  EXPECT_FALSE(w.drives.PathExists("C:\\Veks\\TempTest"));
}

TEST(StoreSearch, TheStoreMovesWhenAnEarlierDiskBecomesWritable) {
  SelectionWindow w({'C', 'D'});
  w.Open();
  EXPECT_EQ(w.c().StoreDir, "D:\\Veks");
  // C:\\Veks appears after start-up; after a click on Pr, StoreDir is C:\\Veks.
  w.drives.MakeDirs("C:\\Veks");
  w.fin().Pr->click();
  EXPECT_EQ(w.c().StoreDir, "C:\\Veks");
}

// Closing or erasing the probe file is not expected to fail: it is raised, not answered.
TEST(StoreProbe, FailuresAfterTheProbeFileWasMadeAreRaised) {
  struct Case {
    platform::FsCall call;
    int error;
  };
  // Close fails with kWriteFault and Erase with kAccessDenied, each one on the file matching
  // "TempTest".
  for (const Case& k : {Case{platform::FsCall::Close, platform::kWriteFault},
                        Case{platform::FsCall::Erase, platform::kAccessDenied}}) {
    SelectionWindow w({'C'});
    w.Open();
    platform::FaultyFileSystem faulty(w.fs);
    selection::Context& x = w.x();
    // This context is a copy of the window's own, with the faulty file system in place of the real
    // one.
    selection::Context fx{x.c, x.ui, x.log, faulty, x.clock, x.shell, x.timeFormat};
    faulty.Fail(k.call, "TempTest", k.error);
    try {
      // ProbeStore must throw an IoError carrying the injected code; returning normally fails the
      // case.
      selection::ProbeStore(fx);
      ADD_FAILURE() << "no error raised for " << k.error;
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.code(), k.error);
    }
  }
}

TEST(StoreProbe, AProbeFileThatCannotBeMadeIsAnAnswer) {
  SelectionWindow w({'C'});
  w.Open();
  platform::FaultyFileSystem faulty(w.fs);
  selection::Context& x = w.x();
  selection::Context fx{x.c, x.ui, x.log, faulty, x.clock, x.shell, x.timeFormat};
  // A failure to open the probe file is answered with false rather than raised, and once the fault
  // is cleared the same probe succeeds.
  faulty.Fail(platform::FsCall::Open, "TempTest", platform::kDiskFull);
  EXPECT_FALSE(selection::ProbeStore(fx));
  faulty.Clear();
  EXPECT_TRUE(selection::ProbeStore(fx));
}

// ---- the installers ----

class Installers : public ::testing::Test {
 protected:
  // The store exists on C before Open, so start-up finds it there.
  Installers() : w({'C'}) { w.drives.MakeDirs("C:\\Veks"); }
  // Writes a file of size bytes into the store and sets its last write time in local time.
  void Installer(const std::string& name, std::size_t size, int y, int mo, int d, int h, int mi, int s) {
    w.drives.WriteFile("C:\\Veks\\" + name, std::string(size, 'x'));
    w.SetFileTime("C:\\Veks\\" + name, y, mo, d, h, mi, s);
  }
  Lines Prx() { return SelectionWindow::Lines(w.fin().Prx); }
  SelectionWindow w;
};

TEST_F(Installers, EachInstallerOfTheProgramIsListedWithSizeAndDate) {
  Installer("VJC-1-07.exe", 1234567, 2007, 3, 15, 14, 5, 36);
  // At midnight the line shows the date with no time.
  Installer("VJC-1-20.exe", 999, 2008, 1, 2, 0, 0, 0);  // midnight: the date alone
  // The lower-case name and the upper-case extension are still listed.
  Installer("vjc-stary.EXE", 1000, 2006, 12, 31, 9, 7, 0);
  // A hidden file of 0 bytes is listed too.
  Installer("VJC-ukryty.exe", 0, 2009, 5, 6, 7, 8, 10);
  // Neither another program's installer nor a .zip file is listed.
  Installer("VGL-1-07.exe", 5, 2007, 3, 15, 14, 5, 36);
  Installer("VJC-1-07.zip", 5, 2007, 3, 15, 14, 5, 36);
  ASSERT_EQ(w.fs.SetAttributes("C:\\Veks\\VJC-ukryty.exe", platform::kAttrHidden), 0);
  w.Open();
  const int from = w.LogCount();
  w.ChooseProgram("VJC");
  // 1234567 bytes show as "1.234.567 B", and the date as "07-03-15 14:05".
  EXPECT_EQ(Sorted(Prx()), (Lines{
                               " VJC-1-07.exe   1.234.567 B   07-03-15 14:05",
                               " VJC-1-20.exe   999 B   08-01-02",
                               " VJC-ukryty.exe   0 B   09-05-06 07:08",
                               " vjc-stary.EXE   1.000 B   06-12-31 09:07",
                           }));
  EXPECT_EQ(w.Caption(w.fin().Pr), "w   C:\\Veks   są następujące wersje   VJC:");
  EXPECT_TRUE(Contains(w.LogFrom(from), "  poszukuję   VJC   w folderze   C:\\Veks"));
  // With four lines listed, none is taken and none is selected.
  EXPECT_EQ(w.c().Installer, "-");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Prx), -1);
}

TEST_F(Installers, TheOnlyInstallerIsTakenAtOnce) {
  Installer("VJC-1-07.exe", 10, 2007, 3, 15, 14, 5, 36);
  w.Open();
  const int from = w.LogCount();
  w.ChooseProgram("VJC");
  EXPECT_EQ(w.c().Installer, "VJC-1-07.exe");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Prx), 0);
  EXPECT_EQ(w.LogFrom(from).back(), "  wybrano do instalacji   VJC-1-07.exe");
  EXPECT_FALSE(w.c().Busy);
}

TEST_F(Installers, TheSearchIsByProgramCodeNotByMainCode) {
  // VGi and VQi have the main codes VGQ and VQE; each program must get only the installer whose
  // name starts with its own code.
  for (const char* name : {"VGQ-1.exe", "VGi-2.exe", "VQE-3.exe", "VQi-4.exe"}) Installer(name, 1, 2010, 1, 1, 1, 1, 0);
  w.Open();
  w.ChooseProgram("VGi");
  EXPECT_EQ(w.c().Installer, "VGi-2.exe");
  w.ChooseProgram("VQi");
  EXPECT_EQ(w.c().Installer, "VQi-4.exe");
  w.ChooseProgram("VGQ");
  EXPECT_EQ(w.c().Installer, "VGQ-1.exe");
}

TEST_F(Installers, PrRefreshesWithAFramedHeadingAndClearsTheChoice) {
  Installer("VJC-1-07.exe", 10, 2007, 3, 15, 14, 5, 36);
  Installer("VJC-1-08.exe", 10, 2007, 3, 15, 14, 5, 36);
  w.Open();
  w.ChooseProgram("VJC");
  w.ClickLine(w.fin().Prx, 0);
  EXPECT_NE(w.c().Installer, "-");
  const int from = w.LogCount();
  w.fin().Pr->click();
  EXPECT_EQ(w.LogFrom(from), (Lines{"  ", "  @@@   poszukuję   VJC   w folderze   C:\\Veks   @@@"}));
  EXPECT_EQ(w.c().Installer, "-");
  EXPECT_EQ(Prx().size(), 2u);
  EXPECT_FALSE(w.c().Busy);
}

// Names a Windows path cannot hold are listed by their real names; a line taken leads to exactly
// its file.
TEST_F(Installers, OddNamesAreListedAsTheSearchGivesThem) {
  Installer("VJC-日本.exe", 3, 2010, 1, 1, 1, 1, 0);
  Installer("VJC łódź.exe", 4, 2010, 1, 1, 1, 1, 0);
  w.Open();
  w.ChooseProgram("VJC");
  EXPECT_EQ(Sorted(Prx()), (Lines{" VJC łódź.exe   4 B   10-01-01 01:01", " VJC-日本.exe   3 B   10-01-01 01:01"}));
  const Lines lines = Prx();
  // Prx() is not sorted here, so the row of the Japanese name is found by its "VJC-" prefix; the
  // other name has a space after VJC.
  const int japanese = lines[0].find("VJC-") != std::string::npos ? 0 : 1;
  w.ClickLine(w.fin().Prx, japanese);
  std::string host;
  // The taken line must lead back to the very file on the host.
  ASSERT_EQ(w.fs.HostPath(w.c().StoreDir + "\\" + w.c().Installer, host), 0);
  EXPECT_EQ(host, w.drives.HostOf(U8(w.c().StoreDir) + "\\VJC-日本.exe"));
}

// A store that cannot be listed does not pass for one without installers.
TEST_F(Installers, AStoreThatCannotBeListedSaysSo) {
  Installer("VJC-1-07.exe", 10, 2007, 3, 15, 14, 5, 36);
  w.Open();
  w.ChooseProgram("VJC");
  platform::FaultyFileSystem faulty(w.fs);
  selection::Context& x = w.x();
  selection::Context fx{x.c, x.ui, x.log, faulty, x.clock, x.shell, x.timeFormat};
  // Listing by the pattern "VJC*.exe" fails with kAccessDenied.
  faulty.Fail(platform::FsCall::Find, "VJC*.exe", platform::kAccessDenied);
  const int from = w.LogCount();
  // FindStore runs on the faulty context; the list empties, and the log names the failure instead
  // of passing for a store without installers.
  selection::FindStore(fx, 1);
  EXPECT_TRUE(Prx().empty());
  EXPECT_EQ(w.LogFrom(from).back(), "  nie mogę odczytać folderu   C:\\Veks   (błąd 5: odmowa dostępu)");
}

// ---- the data folders ----

class DataFolders : public ::testing::Test {
 protected:
  DataFolders() : w({'C', 'D'}) {
    // The store is on D, and C has one marked installation folder, so the disk step takes it on
    // its own.
    w.drives.MakeDirs("D:\\Veks");
    w.drives.MakeDirs("C:\\Vomar\\VJC\\!JC!");
  }
  void DataFile(const std::string& path, std::size_t size) {
    w.drives.WriteFile(path, std::string(size, 'd'));
    // Every data file gets the same time, so every line ends in "07-03-15 14:05".
    w.SetFileTime(path, 2007, 3, 15, 14, 5, 36);
  }
  // A data mode, the program, then the disk: the only installation is taken and its folders listed.
  void ListIn(uint8_t mode) {
    w.Open();
    w.ChooseMode(mode);
    w.ChooseProgram("VJC");
    // The log count is read just before the disk click, so the tests see only what that click and
    // its refresh log.
    logFrom = w.LogCount();
    w.ChooseDisk('C');
  }
  Lines Prx() { return SelectionWindow::Lines(w.fin().Prx); }
  SelectionWindow w;
  int logFrom = 0;
};

TEST_F(DataFolders, FoldersWithADataFileAreListedWithIt) {
  DataFile("C:\\Vomar\\VJC\\F07\\A.DJC", 1234);
  // F08 has no data file, F.09 has an extension, .F10 begins with a dot, PLIK is a file and F11
  // holds another program's data; only F07 is listed.
  w.drives.WriteFile("C:\\Vomar\\VJC\\F08\\opis.txt", "no data");  // no data file
  DataFile("C:\\Vomar\\VJC\\F.09\\B.DJC", 1);                        // has an extension
  DataFile("C:\\Vomar\\VJC\\.F10\\C.DJC", 1);                        // begins with a dot
  DataFile("C:\\Vomar\\VJC\\PLIK", 1);                               // a file
  DataFile("C:\\Vomar\\VJC\\F11\\D.DGL", 1);                         // another program's data
  ListIn(2);
  EXPECT_EQ(Prx(), Lines{" F07   (A.DJC 1.234 B 07-03-15 14:05)"});
  EXPECT_EQ(w.c().DataDir, "F07");
  EXPECT_EQ(w.Caption(w.fin().Pr), "w   C:\\Vomar\\VJC   widzę:");
  const Lines log = w.LogFrom(logFrom);
  EXPECT_TRUE(Contains(log, "  poszukuję baz   VJC   w   C:\\Vomar\\VJC"));
  EXPECT_EQ(log.back(), "  wybrano folder z bazą danych   F07");
  EXPECT_FALSE(w.c().Busy);
}

TEST_F(DataFolders, AFolderWithoutAWindowsNameIsSkipped) {
  // F日 has no Windows-1250 form and is skipped; Księgi has one and is listed and taken.
  DataFile("C:\\Vomar\\VJC\\F日\\A.DJC", 1);
  DataFile("C:\\Vomar\\VJC\\Księgi\\A.DJC", 1);
  ListIn(2);
  EXPECT_EQ(Prx(), Lines{" Księgi   (A.DJC 1 B 07-03-15 14:05)"});
  EXPECT_EQ(U8(w.c().DataDir), "Księgi");
}

TEST_F(DataFolders, TwoDataFoldersLeaveTheChoiceOpen) {
  DataFile("C:\\Vomar\\VJC\\F07\\A.DJC", 1);
  // A.FJC also fits "*.?JC", so F08 is a second data folder, and with two of them neither is
  // taken.
  DataFile("C:\\Vomar\\VJC\\F08\\A.FJC", 2048);
  ListIn(6);
  EXPECT_EQ(Sorted(Prx()), (Lines{" F07   (A.DJC 1 B 07-03-15 14:05)", " F08   (A.FJC 2.048 B 07-03-15 14:05)"}));
  EXPECT_EQ(w.c().DataDir, "-");
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Prx), -1);
}

TEST_F(DataFolders, AnInstallationWithoutDataFoldersLeavesTheListEmpty) {
  ListIn(3);
  EXPECT_TRUE(Prx().empty());
  EXPECT_EQ(w.c().DataDir, "-");
}

TEST_F(DataFolders, MissingChoicesStopTheListingButResetTheDataFolder) {
  DataFile("C:\\Vomar\\VJC\\F07\\A.DJC", 1);
  w.Open();
  w.ChooseMode(4);
  EXPECT_EQ(w.c().DataDir, "-");
  EXPECT_EQ(w.LogFrom(0).back(), "  ###   wybierz obsługiwany program   ###");
  w.ChooseProgram("VJC");
  EXPECT_EQ(w.LogFrom(0).back(), "  ###   wybierz dysk z zainstalowanymi programami   ###");
  // A disk on which two installations are found: no installation folder yet.
  w.drives.MakeDirs("C:\\Drugi\\!JC!");
  const int from = w.LogCount();
  w.ChooseDisk('C');
  const Lines log = w.LogFrom(from);
  EXPECT_EQ(log.back(), "  ###   wybierz folder z zainstalowanym programem   ###");
  EXPECT_EQ(w.c().DataDir, "-");
  EXPECT_FALSE(w.c().Busy);
}

// ---- the pack-login mode ----

TEST(PackLogin, ShowsItsOneLineAndTakesNothing) {
  SelectionWindow w({'C'});
  w.Open();
  w.ChooseProgram("VJC");
  // Whatever installer the program choice left is kept for comparison after mode 5.
  const std::string installer = w.c().Installer;
  const int from = w.LogCount();
  w.ChooseMode(5);
  EXPECT_EQ(SelectionWindow::Lines(w.fin().Prx), Lines{" spakowanie LOGu"});
  EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Prx), -1);
  EXPECT_EQ(w.LogCount(), from);
  // The click on the one line logs nothing and leaves Installer as it was.
  w.ClickLine(w.fin().Prx, 0);
  EXPECT_EQ(w.LogCount(), from);
  EXPECT_EQ(w.c().Installer, installer);
  EXPECT_FALSE(w.c().Busy);
}

// A refresh in the install mode that makes no store leaves the last mode's one line, and takes it.
TEST(PackLogin, ItsLineIsTakenAsInstallerWhenNoStoreCanBeMade) {
  SelectionWindow w({'C'});
  w.Open();
  w.ChooseProgram("VJC");
  w.ChooseMode(5);
  // The store on C was made at start-up; making it read-only makes the refresh in mode 1 fail.
  ASSERT_EQ(chmod(w.drives.HostOf("C:\\Veks").c_str(), 0555), 0);
  const int from = w.LogCount();
  w.ChooseMode(1);
  EXPECT_EQ(w.LogFrom(from), (Lines{"  ###   nie mogę utworzyć katalogu C:\\Veks   ###",
                                    "  wybrano do instalacji   spakowanie"}));
  // The line " spakowanie LOGu" stays in Prx and is taken cut at its first space, which gives
  // "spakowanie".
  EXPECT_EQ(w.c().Installer, "spakowanie");
  EXPECT_EQ(w.c().StoreDir, "");
}

}  // namespace
