// Windows paths to host paths: letter case ignored in every element, the name cache, limits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files/FileSystemFixture.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/drives/WinPath.h"

using namespace platform;
using namespace platform::literals;

namespace {

// Moves a folder's modification time on, as a change by another program a moment later would.
void TouchFolderLater(const std::string& host) {
  struct stat st;
  ASSERT_EQ(stat(host.c_str(), &st), 0);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec += 5;
  ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
}

}  // namespace

TEST_F(FileSystemTest, EveryElementIsFoundWhateverItsLetterCase) {
  drives_.WriteFile("C:\\Dane\\Firma\\Żółw.TXT", "x");
  for (const char* spelt : {"C:\\Dane\\Firma\\Żółw.TXT", "C:\\dane\\FIRMA\\żółw.txt", "c:/DANE/firma/ŻÓŁW.TXT",
                            "C:\\Dane\\.\\x\\..\\Firma\\żÓłW.tXt"}) {
    SCOPED_TRACE(spelt);
    EXPECT_EQ(ReadAll(fs_, Utf8ToCp1250(spelt)), "x");
    std::string host;
    EXPECT_EQ(fs_.HostPath(Utf8ToCp1250(spelt), host), 0);
    EXPECT_EQ(host, Host("C:\\Dane\\Firma\\Żółw.TXT"));
  }
  // Not a letter of the same fold: no match.
  EXPECT_EQ(ReadAll(fs_, "C:\\Dane\\Firma\\Zolw.txt"), "<error 2>");
}

TEST_F(FileSystemTest, EveryLetterOfTheCodePageIsFoldedInLookupCacheAndSearch) {
  drives_.WriteFile("C:\\Účty\\čéöř.txt", "cz");
  drives_.WriteFile("C:\\Účty\\Straße.txt", "de");
  EXPECT_EQ(ReadAll(fs_, "C:\\ÚČTY\\ČÉÖŘ.TXT"_w), "cz");
  // The folder now known to the name cache: another spelling through it.
  EXPECT_EQ(ReadAll(fs_, "C:\\účty\\ČéÖř.Txt"_w), "cz");
  EXPECT_EQ(ReadAll(fs_, "C:\\účty\\STRAßE.TXT"_w), "de");
  EXPECT_EQ(Names("C:\\ÚČTY\\ČÉ*.TXT"_w), std::vector<std::string>{"čéöř.txt"_w});
  EXPECT_EQ(Names("C:\\ÚČTY\\ČÉÖŘ.TXT"_w), std::vector<std::string>{"čéöř.txt"_w});
}

TEST_F(FileSystemTest, ExactSpellingWinsOverAnotherCase) {
  drives_.WriteFile("C:\\d\\a.txt", "lower");
  drives_.WriteFile("C:\\d\\A.TXT", "upper");
  EXPECT_EQ(ReadAll(fs_, "C:\\d\\a.txt"), "lower");
  EXPECT_EQ(ReadAll(fs_, "C:\\d\\A.TXT"), "upper");
  std::string other = ReadAll(fs_, "C:\\d\\A.txt");
  EXPECT_TRUE(other == "lower" || other == "upper") << other;
}

// A name made exactly as spelt stands beside one that differs only in letter case, as the host
// keeps both; made as Windows makes it, it takes the other.
TEST_F(FileSystemTest, NamesMadeExactlyStandBesideTheirOtherCase) {
  drives_.WriteFile("C:\\d\\X.#GL", "duże");
  drives_.WriteFile("C:\\d\\A\\f.txt", "w A");
  int err = 0;
  auto exact = fs_.Open("C:\\d\\x.#gl", OpenMode::kCreateExact, err);
  ASSERT_TRUE(exact) << err;
  std::size_t written = 0;
  ASSERT_EQ(exact->Write("small", 5, written), 0);
  exact.reset();
  EXPECT_EQ(drives_.ReadFile("C:\\d\\X.#GL"), "duże");
  EXPECT_EQ(drives_.ReadFile("C:\\d\\x.#gl"), "small");
  // Made again under a spelling that is there, it is that file, emptied.
  exact = fs_.Open("C:\\d\\X.#GL", OpenMode::kCreateExact, err);
  ASSERT_TRUE(exact) << err;
  exact.reset();
  EXPECT_EQ(drives_.ReadFile("C:\\d\\X.#GL"), "");
  EXPECT_EQ(drives_.ReadFile("C:\\d\\x.#gl"), "small");

  EXPECT_EQ(fs_.MakeDir("C:\\d\\a"), kAlreadyExists);
  EXPECT_EQ(fs_.MakeDirExact("C:\\d\\A"), kAlreadyExists);
  ASSERT_EQ(fs_.MakeDirExact("C:\\d\\a"), 0);
  auto inSmall = fs_.Open("C:\\d\\a\\f.txt", OpenMode::kCreateExact, err);
  ASSERT_TRUE(inSmall) << err;
  inSmall.reset();
  EXPECT_EQ(drives_.ReadFile("C:\\d\\a\\f.txt"), "");
  EXPECT_EQ(drives_.ReadFile("C:\\d\\A\\f.txt"), "w A");
}

TEST_F(FileSystemTest, CacheFollowsTheLayersOwnChanges) {
  drives_.MakeDirs("C:\\Veks");
  drives_.WriteFile("C:\\Veks\\Stary.txt", "1");
  EXPECT_EQ(ReadAll(fs_, "C:\\VEKS\\STARY.TXT"), "1");  // fills the cache of C:\Veks

  ASSERT_EQ(fs_.Rename("C:\\veks\\stary.txt", "C:\\veks\\Nowy.txt"), 0);
  EXPECT_EQ(ReadAll(fs_, "C:\\VEKS\\STARY.TXT"), "<error 2>");
  EXPECT_EQ(ReadAll(fs_, "C:\\VEKS\\NOWY.TXT"), "1");
  EXPECT_TRUE(drives_.PathExists("C:\\Veks\\Nowy.txt"));

  int err = 0;
  auto f = fs_.Open("C:\\veks\\Trzeci.TXT", OpenMode::kCreate, err);
  ASSERT_TRUE(f) << err;
  f.reset();
  EXPECT_EQ(fs_.MakeDir("C:\\VEKS\\TRZECI.txt"), kAlreadyExists);
  EXPECT_EQ(ReadAll(fs_, "C:\\veks\\trzeci.txt"), "");

  ASSERT_EQ(fs_.Erase("C:\\VEKS\\nowy.TXT"), 0);
  EXPECT_EQ(ReadAll(fs_, "C:\\VEKS\\NOWY.TXT"), "<error 2>");
  ASSERT_EQ(fs_.MakeDir("C:\\Veks\\Kosz-aa"), 0);
  EXPECT_EQ(fs_.MakeDir("C:\\VEKS\\KOSZ-AA"), kAlreadyExists);
  ASSERT_EQ(fs_.RemoveDir("C:\\veks\\kosz-AA"), 0);
  EXPECT_EQ(fs_.MakeDir("C:\\VEKS\\KOSZ-AA"), 0);
  EXPECT_TRUE(drives_.PathExists("C:\\Veks\\KOSZ-AA"));
}

TEST_F(FileSystemTest, CacheKnowsTheLayersOwnChangesWithinOneClockTick) {
  // On a file system whose clock is coarse, a change may leave the folder's time as it was; the
  // layer's own changes must show anyway.
  drives_.MakeDirs("C:\\Veks");
  struct stat before;
  ASSERT_EQ(stat(Host("C:\\Veks").c_str(), &before), 0);
  auto sameTime = [&] {
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, Host("C:\\Veks").c_str(), times, 0), 0);
  };
  uint32_t attr;
  EXPECT_EQ(fs_.GetAttributes("C:\\VEKS\\NOWY", attr), kFileNotFound);  // fills the cache
  ASSERT_EQ(fs_.MakeDir("C:\\Veks\\Nowy"), 0);
  sameTime();
  EXPECT_EQ(fs_.MakeDir("C:\\VEKS\\NOWY"), kAlreadyExists);
  int err = 0;
  ASSERT_TRUE(fs_.Open("C:\\Veks\\Plik.txt", OpenMode::kCreate, err));
  sameTime();
  EXPECT_EQ(fs_.GetAttributes("C:\\VEKS\\PLIK.TXT", attr), 0);
  ASSERT_EQ(fs_.Rename("C:\\Veks\\Plik.txt", "C:\\Veks\\Inny.txt"), 0);
  sameTime();
  EXPECT_EQ(fs_.GetAttributes("C:\\VEKS\\INNY.TXT", attr), 0);
}

TEST_F(FileSystemTest, CacheSeesChangesByOthers) {
  drives_.WriteFile("C:\\Dane\\Jeden.txt", "1");
  EXPECT_EQ(ReadAll(fs_, "C:\\DANE\\JEDEN.TXT"), "1");
  EXPECT_EQ(ReadAll(fs_, "C:\\DANE\\DWA.TXT"), "<error 2>");

  // Another program renames and adds behind the layer's back.
  ASSERT_EQ(rename(Host("C:\\Dane\\Jeden.txt").c_str(), Host("C:\\Dane\\Inny.txt").c_str()), 0);
  drives_.WriteFile("C:\\Dane\\Dwa.txt", "2");
  TouchFolderLater(Host("C:\\Dane"));
  EXPECT_EQ(ReadAll(fs_, "C:\\DANE\\JEDEN.TXT"), "<error 2>");
  EXPECT_EQ(ReadAll(fs_, "C:\\DANE\\DWA.TXT"), "2");
  EXPECT_EQ(ReadAll(fs_, "C:\\DANE\\INNY.TXT"), "1");

  // A folder replaced by another of the same name (new identity) is read afresh too.
  drives_.WriteFile("C:\\Dane\\Pod\\Plik.txt", "p");
  EXPECT_EQ(ReadAll(fs_, "C:\\dane\\pod\\plik.txt"), "p");
  ASSERT_EQ(rename(Host("C:\\Dane\\Pod").c_str(), Host("C:\\Dane\\Stary").c_str()), 0);
  drives_.WriteFile("C:\\Dane\\Pod\\Plik2.txt", "q");
  EXPECT_EQ(ReadAll(fs_, "C:\\dane\\pod\\plik.txt"), "<error 2>");
  EXPECT_EQ(ReadAll(fs_, "C:\\dane\\pod\\plik2.txt"), "q");
}

TEST_F(FileSystemTest, MissingLastElementIsTwoMissingFolderIsThree) {
  drives_.WriteFile("C:\\a\\plik.txt", "x");
  uint32_t attr;
  int err = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\a\\nic", attr), kFileNotFound);
  EXPECT_EQ(fs_.GetAttributes("C:\\brak\\nic", attr), kPathNotFound);
  EXPECT_EQ(fs_.GetAttributes("C:\\a\\plik.txt\\nic", attr), kPathNotFound);  // a file on the way
  EXPECT_EQ(fs_.GetAttributes("C:\\brak\\x\\y", attr), kPathNotFound);
  EXPECT_FALSE(fs_.Open("C:\\brak\\plik.txt", OpenMode::kCreate, err));
  EXPECT_EQ(err, kPathNotFound);
  EXPECT_FALSE(fs_.Open("C:\\a\\nic", OpenMode::kRead, err));
  EXPECT_EQ(err, kFileNotFound);
  EXPECT_EQ(FindError("C:\\brak\\*.*"), kPathNotFound);
  EXPECT_EQ(FindError("C:\\a\\plik.txt\\*.*"), kDirectory);  // a search in a file, as Windows answers
  EXPECT_EQ(FindError("C:\\a\\x*"), kFileNotFound);
  EXPECT_EQ(FindError("C:\\a\\nic"), kFileNotFound);
  EXPECT_EQ(FindError("C:\\brak\\nic"), kPathNotFound);
}

TEST_F(FileSystemTest, UnmappedDriveIsAMissingDrive) {
  uint32_t attr;
  int err = 0;
  EXPECT_EQ(FindError("Q:\\*.*"), kPathNotFound);
  EXPECT_EQ(fs_.GetAttributes("Q:\\", attr), kPathNotFound);
  EXPECT_FALSE(fs_.Open("Q:\\x.txt", OpenMode::kCreate, err));
  EXPECT_EQ(err, kPathNotFound);
  EXPECT_EQ(fs_.MakeDir("Q:\\Veks"), kPathNotFound);
  // A drive whose folder is gone behaves the same.
  PosixFileSystem gone(DriveMap::Parse("E=" + drives_.Root() + "/nie-ma"));
  EXPECT_EQ(gone.MakeDir("E:\\Veks"), kPathNotFound);
  EXPECT_EQ(gone.GetAttributes("E:\\", attr), kPathNotFound);
}

TEST_F(FileSystemTest, DriveRootSpellings) {
  drives_.WriteFile("C:\\a.txt", "x");
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:", attr), 0);
  EXPECT_EQ(attr & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(fs_.GetAttributes("c:\\", attr), 0);
  std::string host;
  EXPECT_EQ(fs_.HostPath("C:\\", host), 0);
  EXPECT_EQ(host, drives_.Host('C'));
  EXPECT_EQ(Names("C:\\*.*"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Names("C:*.*"), std::vector<std::string>{"a.txt"});
}

TEST_F(FileSystemTest, LengthLimits) {
  // 259 characters is the longest Windows path; one more is error 206.
  drives_.MakeDirs("C:\\d");
  std::string base = "C:\\d\\";
  std::string longest = base + std::string(kMaxPathChars - base.size(), 'n');
  ASSERT_EQ(longest.size(), 259u);
  int err = 0;
  EXPECT_TRUE(fs_.Open(longest, OpenMode::kCreate, err)) << err;
  EXPECT_FALSE(fs_.Open(longest + "n", OpenMode::kCreate, err));
  EXPECT_EQ(err, kFilenameExcedRange);
  EXPECT_EQ(fs_.MakeDir(longest + "n"), kFilenameExcedRange);
  EXPECT_EQ(FindError(base + std::string(255, 'x') + "\\*.*"), kFilenameExcedRange);

  // A host name past 255 bytes is 206 even when the Windows path is short enough: Polish letters
  // take two bytes in UTF-8.
  std::string polish;
  for (int i = 0; i < 128; ++i) polish += "\xB3";  // ł
  EXPECT_EQ(fs_.MakeDir("C:\\" + polish), kFilenameExcedRange);
  EXPECT_EQ(fs_.MakeDir("C:\\" + polish.substr(0, 127)), 0);
}

TEST_F(FileSystemTest, NamesWithForbiddenCharactersAreInvalid) {
  drives_.MakeDirs("C:\\d");
  int err = 0;
  for (const char* bad : {"C:\\d\\a*b", "C:\\d\\a?b", "C:\\d\\a<b", "C:\\d\\a|b", "C:\\d\\a\"b", "C:\\d\\a:b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(fs_.MakeDir(bad), kInvalidName);
    EXPECT_FALSE(fs_.Open(bad, OpenMode::kCreate, err));
    EXPECT_EQ(err, kInvalidName);
  }
  EXPECT_EQ(FindError("C:\\d*\\*.*"), kInvalidName);
}

TEST_F(FileSystemTest, PolishNamesRoundTripAndAreUtf8OnTheHost) {
  drives_.MakeDirs("C:\\d");
  const std::string name = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ.txt"_w;
  int err = 0;
  auto f = fs_.Open("C:\\d\\" + name, OpenMode::kCreate, err);
  ASSERT_TRUE(f) << err;
  f.reset();
  ASSERT_EQ(fs_.MakeDir("C:\\d\\Księgowość"_w), 0);
  EXPECT_TRUE(drives_.PathExists("C:\\d\\Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ.txt"));
  EXPECT_TRUE(drives_.PathExists("C:\\d\\Księgowość"));
  std::vector<std::string> listed = Names("C:\\d\\*.*");
  EXPECT_EQ(listed.size(), 4u);
  EXPECT_TRUE(Lists("C:\\d\\*.*", name));
  EXPECT_TRUE(Lists("C:\\d\\*.*", "Księgowość"_w));
  EXPECT_EQ(Names("C:\\d\\KSIĘGOWOŚĆ"_w), std::vector<std::string>{"Księgowość"_w});
}

// Names a Windows path cannot hold are listed in the form of NameForm.h, and that form reaches them
// and nothing else: in a search, as a folder on the way, and for the names made from it.
TEST_F(FileSystemTest, HostNamesAWindowsPathCannotHoldAreReachedByTheirForm) {
  drives_.WriteFile("C:\\d\\a日b.txt", "japoński");
  drives_.WriteFile("C:\\d\\Звіт\\a.txt", "cyrylica");
  drives_.WriteFile("C:\\d\\raport.t01 ", "ze spacją");
  drives_.WriteFile("C:\\d\\raport.t01", "bez spacji");
  const std::string japanese = "a\x81" "65E5b.txt";
  const std::string report = "raport.t01\x81" "0020";
  const std::string cyrillic = "\x81" "0417\x81" "0432\x81" "0456\x81" "0442";
  std::vector<std::string> listed = Names("C:\\d\\*");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{".", "..", japanese, "raport.t01", report, cyrillic}));
  EXPECT_EQ(ReadAll(fs_, "C:\\d\\" + japanese), "japoński");
  EXPECT_EQ(ReadAll(fs_, "C:\\d\\" + report), "ze spacją");
  EXPECT_EQ(ReadAll(fs_, "C:\\d\\raport.t01"), "bez spacji");
  EXPECT_EQ(ReadAll(fs_, "C:\\D\\" + cyrillic + "\\A.TXT"), "cyrylica");
  EXPECT_EQ(Names("C:\\d\\" + cyrillic + "\\*.txt"), std::vector<std::string>{"a.txt"});
  // Made under such a name, a file bears the real name on the host.
  int err = 0;
  auto made = fs_.Open("C:\\d\\" + cyrillic + "\\" + japanese, OpenMode::kCreate, err);
  ASSERT_TRUE(made) << err;
  made.reset();
  EXPECT_TRUE(drives_.PathExists("C:\\d\\Звіт\\a日b.txt"));
  EXPECT_EQ(fs_.MakeDir("C:\\d\\wzory\x81" "002E"), 0);
  EXPECT_TRUE(drives_.PathExists("C:\\d\\wzory."));
  EXPECT_FALSE(drives_.PathExists("C:\\d\\wzory"));
}
