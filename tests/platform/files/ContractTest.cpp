// What every host's file system answers: one table, run against the host of each build (the POSIX
// host, which reproduces Windows, and the Win32 host, which is Windows itself; under Wine in CI).
// A case is a call on a laid-out disk, its answer, and what must hold afterwards. Where Wine
// answers otherwise than Windows, the case names the difference and holds Wine to its own answer,
// so that the list in windows-fidelity.md stays true.
#include <algorithm>
#include <functional>
#include <map>

#include "platform/drives/WinPath.h"
#include "platform/files/FileSystemFixture.h"
#include "support/HostFileSystem.h"

using namespace platform;
using namespace platform::literals;

namespace {

// Declared ahead so that Contract's std::function members can take ContractTest& before the class
// is defined.
class ContractTest;

// Wine's own answer where it is not Windows'; why is what windows-fidelity.md says of it.
struct WineDiffers {
  // What the call answers under Wine; it is used only when why is set.
  int answer = 0;
  // A null why means Wine answers as Windows does, and the case keeps its own answer and its after
  // check.
  const char* why = nullptr;
};

// One row of the table: a named call on the laid-out disk, the answer it must give, and an
// optional check of the disk afterwards.
struct Contract {
  const char* name;
  // Returns either an error code or, for attribute cases, the attribute bits; 0 is success.
  std::function<int(ContractTest&)> call;
  int answer;
  // Runs after the answer is compared; it is skipped under Wine for cases where Wine differs.
  std::function<void(ContractTest&)> after = nullptr;
  WineDiffers wine = {};
};
// Lets gtest print a case by its name instead of dumping the std::function members.
void PrintTo(const Contract& c, std::ostream* os) { *os << c.name; }

// Runs each Contract on the disk that SetUp lays out, through the host file system fs_ inherited
// from FileSystemTest.
class ContractTest : public FileSystemTest, public ::testing::WithParamInterface<Contract> {
 public:
  // The disk every case starts from (C:, and an empty D:).
  void SetUp() override {
    // drives_ writes the host files directly, so the layout does not depend on the file system
    // under test.
    drives_.WriteFile("C:\\a.txt", "a");
    drives_.WriteFile("C:\\b.txt", "b");
    drives_.WriteFile("C:\\d\\plik.txt", "12345");
    drives_.WriteFile("C:\\d\\ro.txt", "keep");
    drives_.WriteFile("C:\\d\\ukryty.txt", "u");
    drives_.WriteFile("C:\\d\\systemowy.sys", "s");
    drives_.MakeDirs("C:\\d\\Folder");
    drives_.MakeDirs("C:\\d\\UkrytyFolder");
    drives_.WriteFile("C:\\pelny\\x.txt", "x");
    drives_.MakeDirs("C:\\pusty");
    drives_.MakeDirs("C:\\Fa");
    drives_.MakeDirs("C:\\Fb");
    drives_.MakeDirs("C:\\Chroniony");
    drives_.WriteFile("C:\\tylko\\ukryty.txt", "");
    drives_.WriteFile("C:\\Dane\\Księgowość\\Żółw.TXT", "ż");
    // Attributes are set through fs_ because they are part of what that host stores, and every
    // case expects them to be in place.
    ASSERT_EQ(fs_.SetAttributes("C:\\d\\ro.txt", kAttrReadOnly | kAttrArchive), 0);
    ASSERT_EQ(fs_.SetAttributes("C:\\d\\ukryty.txt", kAttrHidden | kAttrArchive), 0);
    ASSERT_EQ(fs_.SetAttributes("C:\\d\\systemowy.sys", kAttrSystem | kAttrArchive), 0);
    ASSERT_EQ(fs_.SetAttributes("C:\\d\\UkrytyFolder", kAttrHidden | kAttrDirectory), 0);
    ASSERT_EQ(fs_.SetAttributes("C:\\tylko\\ukryty.txt", kAttrHidden | kAttrArchive), 0);
    // A read-only folder is the target of RemoveReadOnlyFolder and ReadOnlyFolderTakesNewEntries.
    ASSERT_EQ(fs_.SetAttributes("C:\\Chroniony", kAttrReadOnly | kAttrDirectory), 0);
  }
  // Clears read-only on Chroniony so that the fixture can remove the disk afterwards.
  void TearDown() override {
    // Leaves the disk to the fixture to clear: a read-only folder is not removed.
    fs_.SetAttributes("C:\\Chroniony", kAttrDirectory);
  }

  FileSystem& Fs() { return fs_; }
  const testsupport::TempDrives& Drives() { return drives_; }
  // Returns 0 when Open gives a file and err otherwise; the file it gets is closed when f goes out
  // of scope.
  int OpenError(const std::string& path, OpenMode mode) {
    // Starts at -1, so a failed Open that sets no error still fails the case.
    int err = -1;
    auto f = fs_.Open(path, mode, err);
    return f ? 0 : err;
  }
  // Folds errors and attributes into one int: attribute bits come back as they are, and an error
  // comes back negated. For a missing file the result is -kFileNotFound, which is what Gone
  // compares against.
  int Attributes(const std::string& path) {
    uint32_t attr = 0;
    const int err = fs_.GetAttributes(path, attr);
    return err ? -err : static_cast<int>(attr);
  }
  // The names a search yields, sorted: hosts list them in their own order.
  std::vector<std::string> Sorted(const std::string& pattern, uint32_t filter = kFilterAny) {
    // Names comes from FileSystemTest.
    auto names = Names(pattern, filter);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& path) { return ReadAll(fs_, path); }
  std::vector<std::string>& Listed() { return listed_; }
  // A search whose names are kept for the check after it.
  int Search(const std::string& pattern, uint32_t filter) {
    listed_ = Sorted(pattern, filter);
    return FindError(pattern, filter);
  }

 private:
  // Set only by Search, so a Lists check reads it only in cases whose call is a Search.
  std::vector<std::string> listed_;
};

using Names = std::vector<std::string>;

// Each helper captures its arguments by value, because the returned check runs long after the
// table has been built.
std::function<void(ContractTest&)> Lists(Names names) {
  return [names](ContractTest& t) { EXPECT_EQ(t.Listed(), names); };
}

std::function<void(ContractTest&)> Holds(std::string path, std::string bytes) {
  return [path, bytes](ContractTest& t) { EXPECT_EQ(t.Read(path), bytes) << path; };
}

std::function<void(ContractTest&)> Gone(std::string path) {
  return [path](ContractTest& t) { EXPECT_EQ(t.Attributes(path), -kFileNotFound) << path; };
}

// attr is the exact expected value, so any extra attribute bit fails the check.
std::function<void(ContractTest&)> Has(std::string path, int attr) {
  return [path, attr](ContractTest& t) { EXPECT_EQ(t.Attributes(path), attr) << path; };
}

constexpr const char* kWineReplacesHidden =
    "Wine replaces a hidden or system file with a file made without those attributes";

constexpr const char* kWineSearchInAFile = "Wine answers a search in a file as a folder with 123, not 267";

// "C:\d\" is 5 characters, so kLongest is exactly kMaxPathChars long, and adding one "n" puts it
// one past the limit.
const std::string kLongest = "C:\\d\\" + std::string(kMaxPathChars - 5, 'n');

// Each case starts from the disk that SetUp lays out afresh, so one case's changes cannot reach
// another.
const Contract kContracts[] = {
    // ---- opening ----
    {"OpenMissingFile", [](ContractTest& t) { return t.OpenError("C:\\d\\nic.txt", OpenMode::kRead); }, kFileNotFound},
    {"OpenInMissingFolder", [](ContractTest& t) { return t.OpenError("C:\\brak\\plik.txt", OpenMode::kRead); },
     kPathNotFound},
    {"CreateInMissingFolder", [](ContractTest& t) { return t.OpenError("C:\\brak\\plik.txt", OpenMode::kCreate); },
     kPathNotFound},
    {"OpenWithAFileOnTheWay", [](ContractTest& t) { return t.OpenError("C:\\d\\plik.txt\\x", OpenMode::kRead); },
     kPathNotFound},
    {"OpenAFolder", [](ContractTest& t) { return t.OpenError("C:\\d\\Folder", OpenMode::kRead); }, kAccessDenied},
    {"CreateOverAFolder", [](ContractTest& t) { return t.OpenError("C:\\d\\Folder", OpenMode::kCreate); },
     kAccessDenied},
    {"OpenReadOnlyForWriting", [](ContractTest& t) { return t.OpenError("C:\\d\\ro.txt", OpenMode::kReadWrite); },
     kAccessDenied, Holds("C:\\d\\ro.txt", "keep")},
    {"CreateOverReadOnly", [](ContractTest& t) { return t.OpenError("C:\\d\\ro.txt", OpenMode::kCreate); },
     kAccessDenied, Holds("C:\\d\\ro.txt", "keep")},
    {"OpenReadOnlyForReading", [](ContractTest& t) { return t.OpenError("C:\\d\\RO.TXT", OpenMode::kRead); }, kOk},
    {"CreateOverHidden", [](ContractTest& t) { return t.OpenError("C:\\d\\ukryty.txt", OpenMode::kCreate); },
     kAccessDenied, Holds("C:\\d\\ukryty.txt", "u"), {kOk, kWineReplacesHidden}},
    {"CreateOverSystem", [](ContractTest& t) { return t.OpenError("C:\\d\\systemowy.sys", OpenMode::kCreate); },
     kAccessDenied, Holds("C:\\d\\systemowy.sys", "s"), {kOk, kWineReplacesHidden}},
    {"CreateReplacesWithAnEmptyFileOfTheOldName",
     [](ContractTest& t) { return t.OpenError("C:\\D\\PLIK.TXT", OpenMode::kCreate); }, kOk,
     [](ContractTest& t) {
       // Opened by its upper-case spelling, the existing file is emptied and keeps its lower-case
       // name; the search shows no second file.
       EXPECT_EQ(t.Read("C:\\d\\plik.txt"), "");
       EXPECT_EQ(t.Sorted("C:\\d\\plik.*"), Names{"plik.txt"});
     }},
    {"CreateWithAForbiddenCharacter", [](ContractTest& t) { return t.OpenError("C:\\d\\a<b", OpenMode::kCreate); },
     kInvalidName},
    {"CreateAtTheLongestPath", [](ContractTest& t) { return t.OpenError(kLongest, OpenMode::kCreate); }, kOk},
    {"CreatePastTheLongestPath", [](ContractTest& t) { return t.OpenError(kLongest + "n", OpenMode::kCreate); },
     kFilenameExcedRange},
    // A name beside the test program, where CTest runs it: a relative path must not reach it.
    {"OpenAPathOnNoDrive", [](ContractTest& t) { return t.OpenError("CTestTestfile.cmake", OpenMode::kRead); },
     kPathNotFound},
    {"OpenAShare", [](ContractTest& t) { return t.OpenError("\\\\serwer\\udział\\plik.txt"_w, OpenMode::kRead); },
     kPathNotFound},
    {"OpenADevice", [](ContractTest& t) { return t.OpenError("\\\\.\\PhysicalDrive0", OpenMode::kRead); },
     kPathNotFound},
    {"NamesMatchWhateverTheirLetterCase",
     [](ContractTest& t) { return t.OpenError("c:\\DANE\\księgowość\\żÓŁW.txt"_w, OpenMode::kRead); }, kOk},
    {"NameWithTrailingDotsAndSpaces",
     [](ContractTest& t) { return t.OpenError("C:\\d\\plik.txt. .", OpenMode::kRead); }, kOk},

    // ---- folders ----
    {"MakeExistingFolder", [](ContractTest& t) { return t.Fs().MakeDir("C:\\D"); }, kAlreadyExists},
    {"MakeFolderOverAFile", [](ContractTest& t) { return t.Fs().MakeDir("C:\\d\\PLIK.TXT"); }, kAlreadyExists},
    {"MakeFolderInMissingFolder", [](ContractTest& t) { return t.Fs().MakeDir("C:\\brak\\nowy"); }, kPathNotFound},
    {"MakeDriveRoot", [](ContractTest& t) { return t.Fs().MakeDir("C:\\"); }, kAccessDenied, nullptr,
     {kAlreadyExists, "Wine answers 183 (the name is taken), not 5"}},
    {"MakeFolder", [](ContractTest& t) { return t.Fs().MakeDir("C:\\d\\Nowy"); }, kOk,
     Has("C:\\D\\NOWY", kAttrDirectory)},
    {"MakeFolderAtTheLongestFolderPath",
     [](ContractTest& t) { return t.Fs().MakeDir("C:\\d\\" + std::string(kMaxFolderPathChars - 5, 'f')); }, kOk},
    {"MakeFolderPastTheLongestFolderPath",
     [](ContractTest& t) { return t.Fs().MakeDir("C:\\d\\" + std::string(kMaxFolderPathChars - 4, 'f')); },
     kFilenameExcedRange, nullptr, {kOk, "Wine makes a folder up to the whole path limit, not only up to 248"}},
    {"RemoveFullFolder", [](ContractTest& t) { return t.Fs().RemoveDir("C:\\pelny"); }, kDirNotEmpty},
    {"RemoveMissingFolder", [](ContractTest& t) { return t.Fs().RemoveDir("C:\\nie-ma"); }, kFileNotFound},
    {"RemoveInMissingFolder", [](ContractTest& t) { return t.Fs().RemoveDir("C:\\brak\\nie-ma"); }, kPathNotFound},
    {"RemoveAFileAsAFolder", [](ContractTest& t) { return t.Fs().RemoveDir("C:\\d\\plik.txt"); }, kDirectory},
    {"RemoveReadOnlyFolder", [](ContractTest& t) { return t.Fs().RemoveDir("C:\\Chroniony"); }, kAccessDenied,
     nullptr, {kOk, "Wine removes a read-only folder"}},
    {"ReadOnlyFolderTakesNewEntries",
     [](ContractTest& t) { return t.OpenError("C:\\Chroniony\\nowy.txt", OpenMode::kCreate); }, kOk},
    {"RemoveEmptyFolder", [](ContractTest& t) { return t.Fs().RemoveDir("C:\\PUSTY"); }, kOk, Gone("C:\\pusty")},

    // ---- erasing ----
    {"EraseAFolder", [](ContractTest& t) { return t.Fs().Erase("C:\\d\\Folder"); }, kAccessDenied},
    {"EraseMissingFile", [](ContractTest& t) { return t.Fs().Erase("C:\\nie-ma.txt"); }, kFileNotFound},
    {"EraseInMissingFolder", [](ContractTest& t) { return t.Fs().Erase("C:\\brak\\nie-ma.txt"); }, kPathNotFound},
    {"EraseReadOnly", [](ContractTest& t) { return t.Fs().Erase("C:\\d\\ro.txt"); }, kAccessDenied,
     Holds("C:\\d\\ro.txt", "keep")},
    {"Erase", [](ContractTest& t) { return t.Fs().Erase("C:\\D\\Plik.Txt"); }, kOk, Gone("C:\\d\\plik.txt")},

    // ---- renaming: never replaces ----
    {"RenameOntoAFile", [](ContractTest& t) { return t.Fs().Rename("C:\\a.txt", "C:\\b.txt"); }, kAlreadyExists,
     [](ContractTest& t) {
       // A refused rename leaves both files with their own content.
       EXPECT_EQ(t.Read("C:\\a.txt"), "a");
       EXPECT_EQ(t.Read("C:\\b.txt"), "b");
     }},
    {"RenameOntoAFileOfAnotherCase", [](ContractTest& t) { return t.Fs().Rename("C:\\a.txt", "C:\\B.TXT"); },
     kAlreadyExists, Holds("C:\\b.txt", "b")},
    {"RenameFolderOntoAFolder", [](ContractTest& t) { return t.Fs().Rename("C:\\Fa", "C:\\fb"); }, kAlreadyExists},
    {"RenameFileOntoAFolder", [](ContractTest& t) { return t.Fs().Rename("C:\\a.txt", "C:\\Fb"); }, kAlreadyExists},
    {"RenameMissing", [](ContractTest& t) { return t.Fs().Rename("C:\\nie-ma", "C:\\x"); }, kFileNotFound},
    {"RenameIntoMissingFolder", [](ContractTest& t) { return t.Fs().Rename("C:\\a.txt", "C:\\brak\\a.txt"); },
     kPathNotFound, Holds("C:\\a.txt", "a")},
    {"RenameIntoAnotherFolder", [](ContractTest& t) { return t.Fs().Rename("C:\\a.txt", "C:\\fb\\A.txt"); }, kOk,
     [](ContractTest& t) {
       // The file is read by a spelling other than the one written; the listing shows "A.txt", the
       // spelling given as the rename target.
       EXPECT_EQ(t.Read("C:\\Fb\\a.txt"), "a");
       EXPECT_EQ(t.Sorted("C:\\Fb\\*.txt"), Names{"A.txt"});
       EXPECT_EQ(t.Attributes("C:\\a.txt"), -kFileNotFound);
     }},
    {"RenameAFolderWithWhatItHolds", [](ContractTest& t) { return t.Fs().Rename("C:\\pelny", "C:\\Fb\\Pelny"); },
     kOk, Holds("C:\\fb\\pelny\\x.txt", "x")},
    {"RenameReadOnly", [](ContractTest& t) { return t.Fs().Rename("C:\\d\\ro.txt", "C:\\d\\ro2.txt"); }, kOk,
     Holds("C:\\d\\ro2.txt", "keep")},
    {"RenameOnlyTheLetterCase", [](ContractTest& t) { return t.Fs().Rename("C:\\dane", "C:\\DANE"); }, kOk,
     [](ContractTest& t) { EXPECT_EQ(t.Sorted("C:\\d*"), (Names{"DANE", "d"})); },
     {kOk, "Wine answers success and keeps the old spelling"}},

    // ---- attributes ----
    {"ReadOnlyFile", [](ContractTest& t) { return t.Attributes("C:\\d\\RO.TXT"); },
     int(kAttrReadOnly | kAttrArchive)},
    {"HiddenFolder", [](ContractTest& t) { return t.Attributes("C:\\d\\ukrytyfolder"); },
     int(kAttrHidden | kAttrDirectory)},
    {"DriveRoot", [](ContractTest& t) { return t.Attributes("C:\\") & kAttrDirectory; }, int(kAttrDirectory)},
    {"AttributesOfMissing", [](ContractTest& t) { return t.Attributes("C:\\d\\nic"); }, -kFileNotFound},
    {"AttributesInMissingFolder", [](ContractTest& t) { return t.Attributes("C:\\brak\\nic"); }, -kPathNotFound},
    {"ReadOnlyHiddenAndSystemTogether",
     [](ContractTest& t) {
       // If setting fails, this expectation reports it, and the case itself still compares the
       // attributes read back.
       EXPECT_EQ(t.Fs().SetAttributes("C:\\a.txt", kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive), 0);
       return t.Attributes("C:\\a.txt");
     },
     int(kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive), nullptr,
     {int(kAttrReadOnly | kAttrArchive),
      "for an ordinary user Wine makes a file read-only before it stores hidden and system, and then cannot store "
      "them"}},
    {"ArchiveAloneClearsReadOnlyHiddenAndSystem",
     [](ContractTest& t) {
       // All four attributes are set first, so the call being tested has to clear three of them at
       // once.
       EXPECT_EQ(t.Fs().SetAttributes("C:\\a.txt", kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive), 0);
       return t.Fs().SetAttributes("C:\\a.txt", kAttrArchive);
     },
     kOk,
     [](ContractTest& t) {
       // With only archive left, creating over the file and erasing it both succeed, which
       // CreateOverHidden and EraseReadOnly show to be refused while those attributes stand.
       EXPECT_EQ(t.Attributes("C:\\a.txt"), int(kAttrArchive));
       EXPECT_EQ(t.OpenError("C:\\a.txt", OpenMode::kCreate), 0);
       EXPECT_EQ(t.Fs().Erase("C:\\a.txt"), 0);
     }},

    // ---- searches ----
    {"SearchYieldsEverythingWithFilterAny", [](ContractTest& t) { return t.Search("C:\\d\\*.*", kFilterAny); }, kOk,
     Lists({".", "..", "Folder", "UkrytyFolder", "plik.txt", "ro.txt", "systemowy.sys", "ukryty.txt"})},
    {"FolderFilterSkipsHiddenAndSystem", [](ContractTest& t) { return t.Search("C:\\d\\*.*", kFilterFolders); },
     kOk, Lists({".", "..", "Folder", "plik.txt", "ro.txt"})},
    {"PlainFilesOnly", [](ContractTest& t) { return t.Search("C:\\d\\*.*", 0); }, kOk,
     Lists({"plik.txt", "ro.txt"})},
    {"HiddenLetThroughButNotSystem",
     [](ContractTest& t) { return t.Search("C:\\d\\*.*", kAttrHidden | kAttrDirectory); }, kOk,
     Lists({".", "..", "Folder", "UkrytyFolder", "plik.txt", "ro.txt", "ukryty.txt"})},
    {"SearchOfOneNameWhateverItsCase", [](ContractTest& t) { return t.Search("C:\\d\\UKRYTY.TXT", kFilterAny); },
     kOk, Lists({"ukryty.txt"})},
    {"SearchOfPolishNames", [](ContractTest& t) { return t.Search("C:\\DANE\\KSIĘGOWOŚĆ\\Ż*"_w, kFilterAny); },
     kOk, Lists({"Żółw.TXT"_w})},
    {"OneNameLeftOutByTheFilter", [](ContractTest& t) { return t.Search("C:\\d\\ukryty.txt", kFilterFolders); },
     kNoMoreFiles},
    {"OneFolderLeftOutByPlainFiles", [](ContractTest& t) { return t.Search("C:\\d\\folder", 0); }, kNoMoreFiles},
    {"EveryMatchLeftOutByTheFilter", [](ContractTest& t) { return t.Search("C:\\tylko\\*.txt", 0); }, kNoMoreFiles},
    {"NoMatchAtAll", [](ContractTest& t) { return t.Search("C:\\tylko\\*.doc", 0); }, kFileNotFound},
    {"OneMissingName", [](ContractTest& t) { return t.Search("C:\\d\\nie-ma.txt", kFilterAny); }, kFileNotFound},
    {"SearchInMissingFolder", [](ContractTest& t) { return t.Search("C:\\brak\\*.*", kFilterAny); }, kPathNotFound},
    // A walk that meets a file where it searches a folder must not take it for a folder not there.
    {"SearchInAFileAsAFolder", [](ContractTest& t) { return t.Search("C:\\d\\plik.txt\\*", kFilterAny); }, kDirectory,
     nullptr, {kInvalidName, kWineSearchInAFile}},
    {"SearchInAFileAsAFolderSpeltOtherwise",
     [](ContractTest& t) { return t.Search("C:\\D\\PLIK.TXT\\*.*", kFilterFolders); }, kDirectory, nullptr,
     {kInvalidName, kWineSearchInAFile}},
    {"EmptyFolderListsItsDots", [](ContractTest& t) { return t.Search("C:\\pusty\\*.*", kFilterAny); }, kOk,
     Lists({".", ".."})},
    {"DotsAreFoldersToPlainFiles", [](ContractTest& t) { return t.Search("C:\\pusty\\*", 0); }, kNoMoreFiles},
    {"EmptyDriveRootListsNothing", [](ContractTest& t) { return t.Search("D:\\*.*", kFilterAny); }, kFileNotFound},
    // A letter beyond Windows-1250 travels as an escape of its UTF-16 unit, which leads back to it.
    {"NameOutsideTheCodePageIsListedInItsForm",
     [](ContractTest& t) {
       // Written under its real host name through drives_, then searched through fs_, which lists
       // it in its escaped form.
       t.Drives().WriteFile("C:\\d\\a日b.txt", "x");
       return t.Search("C:\\d\\a*", kFilterAny);
     },
     kOk, Lists({"a\x81" "65E5b.txt"})},
    {"NameOutsideTheCodePageOpensByItsForm",
     [](ContractTest& t) {
       t.Drives().WriteFile("C:\\d\\a日b.txt", "x");
       // Opened by the escaped form that the search listing gives.
       return t.OpenError("C:\\d\\a\x81" "65E5b.txt", OpenMode::kRead);
     },
     kOk, Holds("C:\\d\\a\x81" "65E5b.txt", "x")},
    {"NameOutsideTheCodePageIsMadeByItsForm",
     [](ContractTest& t) { return t.OpenError("C:\\d\\\x81" "0417\x81" "0432.txt", OpenMode::kCreate); }, kOk,
     [](ContractTest& t) { EXPECT_TRUE(t.Drives().PathExists("C:\\d\\Зв.txt")); }},
    {"AQuestionMarkIsNoName",
     [](ContractTest& t) {
       // The name containing "?" is written first, so the case shows that "?" is refused as an
       // invalid name and does not match that file as a wildcard.
       t.Drives().WriteFile("C:\\d\\a日b.txt", "x");
       return t.OpenError("C:\\d\\a?b.txt", OpenMode::kRead);
     },
     kInvalidName},
    {"DriveRootListsNoDots", [](ContractTest& t) { return t.Search("C:\\*.*", kFilterFolders); }, kOk,
     Lists({"Chroniony", "Dane", "Fa", "Fb", "a.txt", "b.txt", "d", "pelny", "pusty", "tylko"})},
    {"SearchWithAForbiddenCharacterInAFolder", [](ContractTest& t) { return t.Search("C:\\d*\\*.*", kFilterAny); },
     kInvalidName},
    {"SearchOfNamesWithoutAnExtension", [](ContractTest& t) { return t.Search("C:\\d\\*.", kFilterFolders); }, kOk,
     Lists({".", "..", "Folder"}), {kOk, "Wine's *. matches every name, not only those without an extension"}},

    // ---- which folder a path leads to ----
    {"FolderIdOfEverySpelling",
     [](ContractTest& t) {
       // Spellings that differ only in letter case must give equal ids, and a different folder
       // must give an unequal one.
       FolderId one, two, other;
       EXPECT_EQ(t.Fs().GetFolderId("C:\\d\\Folder", one), 0);
       EXPECT_EQ(t.Fs().GetFolderId("c:\\D\\FOLDER", two), 0);
       EXPECT_EQ(t.Fs().GetFolderId("C:\\d", other), 0);
       EXPECT_EQ(one, two);
       EXPECT_FALSE(one == other);
       // Returns -1 when the ids differ, so the answer fails as well as the expectations above.
       return one == two ? kOk : -1;
     },
     kOk},
    {"FolderIdOfAFile", [](ContractTest& t) { FolderId id; return t.Fs().GetFolderId("C:\\d\\plik.txt", id); },
     kDirectory},
    {"FolderIdOfMissing", [](ContractTest& t) { FolderId id; return t.Fs().GetFolderId("C:\\nie-ma", id); },
     kFileNotFound},
    {"FolderIdInMissingFolder", [](ContractTest& t) { FolderId id; return t.Fs().GetFolderId("C:\\brak\\x", id); },
     kPathNotFound},

    // ---- flushes ----
    {"FlushFolder", [](ContractTest& t) { return t.Fs().FlushFolder("C:\\D"); }, kOk},
    {"FlushDriveRoot", [](ContractTest& t) { return t.Fs().FlushFolder("C:\\"); }, kOk},
    {"FlushMissingFolder", [](ContractTest& t) { return t.Fs().FlushFolder("C:\\nie-ma"); }, kPathNotFound},
    {"FlushVolumeOfWhatWasWritten",
     [](ContractTest& t) {
       // Writes one byte and closes the file through reset before the volume flush, so Holds reads
       // back what was written.
       int err = 0;
       auto f = t.Fs().Open("C:\\d\\nowy.txt", OpenMode::kCreate, err);
       std::size_t n = 0;
       // When Open fails, its error takes the place of Write's result, so this check still fails.
       EXPECT_EQ(f ? f->Write("n", 1, n) : err, 0);
       f.reset();
       return t.Fs().FlushVolume("C:\\d");
     },
     kOk, Holds("C:\\d\\nowy.txt", "n")},
};

// ---- what a sequence of calls does ----

TEST_F(FileSystemTest, ReadWriteOpenKeepsTheContentAndReadsBack) {
  // Checks that a read-write open keeps the content, reads return what they ask for until the end,
  // and a write lands where reading stopped.
  drives_.WriteFile("C:\\f.bin", "0123456789");
  int err = 0;
  auto f = fs_.Open("C:\\f.bin", OpenMode::kReadWrite, err);
  ASSERT_TRUE(f) << err;
  char buf[16];
  std::size_t got = 0;
  EXPECT_EQ(f->Read(buf, 4, got), 0);
  EXPECT_EQ(std::string(buf, got), "0123");
  EXPECT_EQ(f->Read(buf, 16, got), 0);
  // Asked for 16 bytes with 6 left, the read returns 6 and still answers 0.
  EXPECT_EQ(std::string(buf, got), "456789");  // short only at the end
  EXPECT_EQ(f->Read(buf, 16, got), 0);
  // At the end, a read gives 0 bytes and no error.
  EXPECT_EQ(got, 0u);
  std::size_t written = 0;
  // After the reads the position is at the end, so "ab" is appended, as the last check shows.
  EXPECT_EQ(f->Write("ab", 2, written), 0);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(f->Close(), 0);
  // After the first Close the handle is spent: a second Close and a Flush both answer
  // kInvalidHandle.
  EXPECT_EQ(f->Close(), kInvalidHandle);
  EXPECT_EQ(f->Flush(), kInvalidHandle);
  EXPECT_EQ(drives_.ReadFile("C:\\f.bin"), "0123456789ab");
}

// A walk's search reports the kinds of entry and leaves size, stamp and read-only 0; every other
// search fills them.
TEST_F(FileSystemTest, KindsOnlyYieldsEveryEntryWithItsKindAndNoDetails) {
  // The 70000 bytes are what the full search must report as this file's size.
  drives_.WriteFile("C:\\d\\ro.txt", std::string(70000, 'x'));
  drives_.WriteFile("C:\\d\\ukryty.txt", "u");
  drives_.MakeDirs("C:\\d\\Folder");
  ASSERT_EQ(fs_.SetAttributes("C:\\d\\ro.txt", kAttrReadOnly | kAttrArchive), 0);
  ASSERT_EQ(fs_.SetAttributes("C:\\d\\ukryty.txt", kAttrHidden | kAttrArchive), 0);
  // Gathers one search's entries by name; a search that fails to open gives an empty map.
  const auto entries = [&](uint32_t filter) {
    std::map<std::string, DirEntry> out;
    int err = 0;
    auto search = fs_.Find("C:\\d\\*.*", filter, err);
    DirEntry e;
    while (search && search->Next(e)) out[e.name] = e;
    return out;
  };
  auto all = entries(kFilterAny);
  EXPECT_EQ(all["ro.txt"].attr, uint32_t(kAttrArchive | kAttrReadOnly));
  EXPECT_EQ(all["ro.txt"].size, 70000u);
  EXPECT_NE(all["ro.txt"].stamp, 0u);
  EXPECT_EQ(all["Folder"].size, 0u);
  // kFindKindsOnly must yield the same entries as the full search, with only the kind bits filled.
  auto kinds = entries(kFilterAny | kFindKindsOnly);
  ASSERT_EQ(kinds.size(), all.size());
  for (auto& [name, e] : all) {
    SCOPED_TRACE(name);
    const DirEntry& k = kinds[name];
    // Only the directory and reparse bits are compared; the kind-only search clears read-only,
    // which the next check shows.
    EXPECT_EQ(k.attr & (kAttrDirectory | kAttrReparse), e.attr & (kAttrDirectory | kAttrReparse));
    EXPECT_EQ(k.attr & kAttrReadOnly, 0u);
    EXPECT_EQ(k.size, 0u);
    EXPECT_EQ(k.stamp, 0u);
  }
  // The walk's own filter skips hidden entries all the same.
  EXPECT_EQ(entries(kFilterFolders | kFindKindsOnly).size(), entries(kFilterFolders).size());
  // Even without kFindKindsOnly, a search with kFilterFolders leaves ro.txt's 70000-byte size at
  // 0.
  EXPECT_EQ(entries(kFilterFolders)["ro.txt"].size, 0u);
}

// Each case from the table runs its call once and compares the answer.
TEST_P(ContractTest, AnswersAsWindows) {
  const Contract& c = GetParam();
  // The Wine answer applies only when running under Wine and the case names a difference; every
  // other case is held to its Windows answer even under Wine.
  const bool wine = testsupport::UnderWine() && c.wine.why;
  if (wine) std::printf("Wine differs from Windows here: %s\n", c.wine.why);
  // The call runs exactly once, and the after check then sees the disk it left behind.
  EXPECT_EQ(c.call(*this), wine ? c.wine.answer : c.answer);
  // What holds afterwards on Windows does not under Wine.
  if (c.after && !wine) c.after(*this);
}

// Each test is named after its case name, so the names in kContracts must stay unique.
INSTANTIATE_TEST_SUITE_P(EveryHost, ContractTest, ::testing::ValuesIn(kContracts),
                         [](const ::testing::TestParamInfo<Contract>& info) { return std::string(info.param.name); });

}  // namespace
