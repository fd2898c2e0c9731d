// The tidy of a VJC data folder on the real window, over the host file system behaving as Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "operations/OperationWindow.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "selection/QtText.h"

using namespace platform::literals;
using platform::FsCall;
using optest::Lines;
using Names = std::set<std::string>;

namespace {

constexpr const char* kInst = R"(D:\Vomar\VJC)";
constexpr const char* kData = R"(D:\Vomar\VJC\dane)";

// Tests here fill the choices directly instead of clicking, then press Go and read the log, the
// status line and the host folders.
class TidyOnWindow : public optest::OperationWindow {
 protected:

  void SetUp() override { drives.MakeDirs(kData); }

  void Choose(const std::string& prog, const std::string& dataDir) {
    fin.SelectMode(6);
    auto& c = fin.choices();
    c.Prog = prog;
    c.Disk = "D";
    c.InstDir = kInst;
    c.DataDir = dataDir;
  }
  // Each file holds its own Windows path as content, so a moved file's content shows which source
  // it came from.
  void Touch(const std::string& win) const { drives.WriteFile(win, win); }
  // Names of the entries of a folder on the host; "/" marks a folder.
  Names In(const std::string& win) const {
    Names n;
    for (const auto& e : std::filesystem::directory_iterator(drives.HostOf(win)))
      n.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    return n;
  }
  static Lines Heading() { return {"", "@@@   Robię porządki w folderze   dane   @@@"_w}; }
  // The count is passed as text because the log groups thousands with dots, for example "1.234".
  static std::string Moved(const std::string& count, const std::string& trash) {
    return "przeniosłem plików   "_w + count + "   z   " + kData + "\\   do   " + kInst + "\\" + trash + "\\";
  }
};

// Only names whose extension is b or d followed by digits move: b01, d12 and b9. bak, dat and djc
// stay, c1 is no b or d, and the folder x.b1 is not a file.
TEST_F(TidyOnWindow, MovesNumberedBackupFilesOnlyAndCountsThem) {
  for (const char* f : {"faktury.b01", "faktury.bak", "magazyn.d12", "magazyn.dat", "kontr.djc", "a.b9", "a.c1"})
    Touch(std::string(kData) + "\\" + f);
  drives.MakeDirs(std::string(kData) + "\\x.b1");
  Choose("VJC", "dane");
  Go();
  EXPECT_EQ(In(kData), (Names{"faktury.bak", "magazyn.dat", "kontr.djc", "a.c1", "x.b1/"}));
  EXPECT_EQ(In(std::string(kInst) + "\\Kosz-aa"), (Names{"faktury.b01", "magazyn.d12", "a.b9"}));
  EXPECT_EQ(drives.ReadFile(std::string(kInst) + "\\Kosz-aa\\magazyn.d12"), std::string(kData) + "\\magazyn.d12");
  // The whole log is the heading and one line for the 3 moved files.
  EXPECT_EQ(Logged(), [] {
    Lines l = Heading();
    l.push_back(Moved("3", "Kosz-aa"));
    return l;
  }());
  // The "*.d*" walk runs last, and it met one file.
  EXPECT_EQ(StatusText(), " " + std::string(kData) + "\\magazyn.d12");
  EXPECT_FALSE(fin.choices().Busy);
}

// Backups whose names a Windows path cannot hold move under their real names; a name whose last
// character is no digit (a space after it) is no numbered backup.
TEST_F(TidyOnWindow, NamesAWindowsPathCannotHoldMoveByTheirRealNames) {
  // The Cyrillic name and the one with a colon move. "faktury.b01 " ends in a space and
  // "magazyn.d1." in a dot, so neither ends in a digit and both stay.
  for (const char* f : {"Іванов.b01", "faktury.b01 ", "magazyn.d1.", "kopia:1.d2"}) Touch(std::string(kData) + "\\" + f);
  Choose("VJC", "dane");
  Go();
  EXPECT_EQ(In(kData), (Names{"faktury.b01 ", "magazyn.d1."}));
  EXPECT_EQ(In(std::string(kInst) + "\\Kosz-aa"), (Names{"Іванов.b01", "kopia:1.d2"}));
  EXPECT_EQ(Logged().back(), Moved("2", "Kosz-aa"));
}

// A data folder whose entries cannot be read is not taken for one without backups.
TEST_F(TidyOnWindow, AFolderThatCannotBeListedIsAnAlert) {
  Touch(std::string(kData) + "\\faktury.b01");
  // Listing "*.b*" in dane fails. The alert is logged, the run still ends with its count of 0, and
  // the backup stays.
  fs.Fail(FsCall::Find, "\\dane\\*.b*", platform::kAccessDenied);
  Choose("VJC", "dane");
  Go();
  const Lines log = Logged();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      ">>> nie mogę odczytać folderu   "_w + kData + "\\   (błąd 5: odmowa dostępu) <<<"_w),
            log.end());
  EXPECT_EQ(log.back(), Moved("0", "Kosz-aa"));
  EXPECT_EQ(In(kData), (Names{"faktury.b01"}));
}

// A file where the data folder should be is no folder without backups either.
TEST_F(TidyOnWindow, AFileWhereTheDataFolderShouldBeIsAnAlert) {
  // The data folder is replaced by a plain file of the same name. Listing it gives the alert, and
  // the file itself is left as it was.
  std::filesystem::remove_all(drives.HostOf(kData));
  drives.WriteFile(kData, "plik");
  Choose("VJC", "dane");
  Go();
  const Lines log = Logged();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      ">>> nie mogę odczytać folderu   "_w + kData + "\\   (błąd 267: nieprawidłowa nazwa katalogu) <<<"_w),
            log.end());
  EXPECT_EQ(drives.ReadFile(kData), "plik");
}

// A trash folder is made even when nothing moves: aa on the first run, ab on the second. With ac
// to az taken, the next is ba: the second letter wraps and the first advances.
TEST_F(TidyOnWindow, EachTidyTakesTheNextFreeTrashFolder) {
  Choose("VJC", "dane");
  Go();
  EXPECT_EQ(Logged().back(), Moved("0", "Kosz-aa"));
  EXPECT_TRUE(In(std::string(kInst) + "\\Kosz-aa").empty());
  Go();
  EXPECT_EQ(Logged().back(), Moved("0", "Kosz-ab"));
  for (char b = 'c'; b <= 'z'; ++b) drives.MakeDirs(std::string(kInst) + "\\Kosz-a" + b);
  Touch(std::string(kData) + "\\f.d1");
  Go();
  EXPECT_EQ(Logged().back(), Moved("1", "Kosz-ba"));
  EXPECT_EQ(In(std::string(kInst) + "\\Kosz-ba"), Names{"f.d1"});
}

TEST_F(TidyOnWindow, ThousandsOfFilesAreCountedWithDots) {
  const std::string host = drives.HostOf(kData);
  // Files f0.b0 to f1233.b3 are created straight on the host path, 1234 in all, every one a
  // numbered backup.
  for (int i = 0; i < 1234; ++i) std::ofstream(host + "/f" + std::to_string(i) + ".b" + std::to_string(i % 10));
  Choose("VJC", "dane");
  Go();
  EXPECT_EQ(Logged().back(), Moved("1.234", "Kosz-aa"));
  EXPECT_TRUE(In(kData).empty());
}

TEST_F(TidyOnWindow, FileThatCannotBeMovedStaysUncounted) {
  Touch(std::string(kData) + "\\faktury.b01");
  Touch(std::string(kData) + "\\faktury.b02");
  // The rename of faktury.b01 fails. It is neither counted nor reported, and it stays in dane
  // while faktury.b02 moves.
  fs.Fail(FsCall::Rename, "faktury.b01", platform::kSharingViolation);
  Choose("VJC", "dane");
  Go();
  EXPECT_EQ(Logged(), [] {
    Lines l = Heading();
    l.push_back(Moved("1", "Kosz-aa"));
    return l;
  }());
  EXPECT_EQ(In(kData), Names{"faktury.b01"});
}

// For any program other than VJC only the request to choose VJC is logged. No trash folder is made
// and Busy is cleared.
TEST_F(TidyOnWindow, OtherProgramIsToldToChooseVjcAndNothingIsMade) {
  Touch(std::string(kData) + "\\faktury.b01");
  Choose("VGQ", "dane");
  Go();
  EXPECT_EQ(Logged(), [] {
    Lines l = Heading();
    l.insert(l.end(), {"", ">>> wybierz program VJC <<<", ""});
    return l;
  }());
  EXPECT_EQ(In(kInst), Names{"dane/"});
  EXPECT_EQ(In(kData), Names{"faktury.b01"});
  EXPECT_FALSE(fin.choices().Busy);
}

TEST_F(TidyOnWindow, NoDataFolderChosenStopsAtTheCheck) {
  // "-" means no data folder chosen. Only the request line is logged, not even the heading.
  Choose("VJC", "-");
  Go();
  EXPECT_EQ(Logged(), Lines{"###   wybierz folder z plikami bazy danych   VJC   ###"_w});
  EXPECT_EQ(In(kInst), Names{"dane/"});
}

TEST_F(TidyOnWindow, EmptyDataFolderNameIsRefusedSoTheInstallationIsNotTidied) {
  Touch(std::string(kInst) + "\\program.b01");
  // An empty name would make the data folder the installation itself. It is refused like "-", so
  // program.b01 stays.
  Choose("VJC", "");
  Go();
  EXPECT_EQ(Logged(), Lines{"###   wybierz folder z plikami bazy danych   VJC   ###"_w});
  EXPECT_EQ(In(kInst), (Names{"dane/", "program.b01"}));
  EXPECT_FALSE(fin.choices().Busy);
}

TEST_F(TidyOnWindow, NoTrashFolderPossibleIsSaidAndNothingMoves) {
  Touch(std::string(kData) + "\\faktury.b01");
  const int before = fs.Count(FsCall::MakeDir);
  // Every MakeDir containing "\Kosz-" fails, so all 26 × 26 = 676 names aa to zz are tried before
  // the alert is given.
  fs.Fail(FsCall::MakeDir, R"(\Kosz-)", platform::kAccessDenied);
  Choose("VJC", "dane");
  Go();
  EXPECT_EQ(Logged(), [] {
    Lines l = Heading();
    l.insert(l.end(), {"", ">>> nie mogę założyć folderu na kosz w   "_w + kInst + " <<<", ""});
    return l;
  }());
  EXPECT_EQ(fs.Count(FsCall::MakeDir) - before, 26 * 26);
  EXPECT_EQ(In(kData), Names{"faktury.b01"});
  EXPECT_FALSE(fin.choices().Busy);
}

}  // namespace
