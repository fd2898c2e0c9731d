// Folder searches: filters, hidden and system attributes, "." and "..", links, sizes and stamps.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/files/FileSystemFixture.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/files/SambaBlobs.h"
#include "platform/text/Format.h"

using namespace platform;
using namespace platform::literals;

namespace {

void SetDosAttrib(const std::string& host, const char* value) {
  ASSERT_EQ(setxattr(host.c_str(), "user.DOSATTRIB", value, std::strlen(value), 0), 0) << host;
}

std::map<std::string, DirEntry> Entries(FileSystem& fs, const std::string& pattern, uint32_t filter) {
  std::map<std::string, DirEntry> out;
  int err = 0;
  auto s = fs.Find(pattern, filter, err);
  DirEntry e;
  while (s && s->Next(e)) out[e.name] = e;
  return out;
}

}  // namespace

class FindFilterTest : public FileSystemTest {
 protected:
  void SetUp() override {
    drives_.WriteFile("C:\\d\\plain.txt", "12345");
    drives_.WriteFile("C:\\d\\.kropka", "");
    drives_.WriteFile("C:\\d\\ukryty.txt", "");
    drives_.WriteFile("C:\\d\\systemowy.sys", "");
    drives_.WriteFile("C:\\d\\samba.dat", "");
    drives_.MakeDirs("C:\\d\\Folder");
    drives_.MakeDirs("C:\\d\\.git");
    drives_.MakeDirs("C:\\d\\UkrytyFolder");
    SetDosAttrib(Host("C:\\d\\ukryty.txt"), "0x22");
    SetDosAttrib(Host("C:\\d\\systemowy.sys"), "0x24");
    SetDosAttrib(Host("C:\\d\\UkrytyFolder"), "0x12");
    // Samba 4's own form, as it wrote it for a hidden, system, archive file.
    const std::string blob = SambaBlob(0x26);
    ASSERT_EQ(setxattr(Host("C:\\d\\samba.dat").c_str(), "user.DOSATTRIB", blob.data(), blob.size(), 0), 0);
  }
};

TEST_F(FindFilterTest, AnyYieldsEverythingWithItsAttributes) {
  auto all = Entries(fs_, "C:\\d\\*.*", kFilterAny);
  EXPECT_EQ(all.size(), 10u);
  EXPECT_EQ(all["."].attr, uint32_t(kAttrDirectory));
  EXPECT_EQ(all[".."].attr, uint32_t(kAttrDirectory));
  EXPECT_EQ(all["plain.txt"].attr, uint32_t(kAttrArchive));
  EXPECT_EQ(all["plain.txt"].size, 5u);
  EXPECT_EQ(all[".kropka"].attr, uint32_t(kAttrArchive | kAttrHidden));
  EXPECT_EQ(all["ukryty.txt"].attr, uint32_t(kAttrArchive | kAttrHidden));
  EXPECT_EQ(all["systemowy.sys"].attr, uint32_t(kAttrArchive | kAttrSystem));
  EXPECT_EQ(all["samba.dat"].attr, uint32_t(kAttrArchive | kAttrHidden | kAttrSystem));
  EXPECT_EQ(all["Folder"].attr, uint32_t(kAttrDirectory));
  EXPECT_EQ(all[".git"].attr, uint32_t(kAttrDirectory | kAttrHidden));
  EXPECT_EQ(all["UkrytyFolder"].attr, uint32_t(kAttrDirectory | kAttrHidden));
}

// A name that exists but that the filter leaves out ends the search as its last entry would (18);
// only where no name matches is there no file (2).
TEST_F(FindFilterTest, NamesLeftOutByTheFilterAreNoMoreFiles) {
  drives_.MakeDirs("C:\\pusty");
  drives_.WriteFile("C:\\tylko\\ukryty.txt", "");
  SetDosAttrib(Host("C:\\tylko\\ukryty.txt"), "0x22");
  drives_.WriteFile("D:\\.ukryty", "");
  const struct {
    const char* pattern;
    uint32_t filter;
    int err;
  } kCases[] = {
      {"C:\\d\\ukryty.txt", kFilterFolders, kNoMoreFiles},  // one name, hidden
      {"C:\\d\\folder", 0, kNoMoreFiles},                   // one name, a folder
      {"C:\\d\\nie-ma.txt", kFilterAny, kFileNotFound},
      {"C:\\tylko\\*.txt", 0, kNoMoreFiles},               // every match hidden
      {"C:\\tylko\\*.doc", 0, kFileNotFound},              // no match at all
      {"C:\\pusty\\*", 0, kNoMoreFiles},                   // "." and ".." are folders
      {"C:\\pusty\\*.txt", 0, kFileNotFound},
      {"D:\\*", 0, kNoMoreFiles},                            // a drive's root lists no dots
      {"D:\\*.txt", 0, kFileNotFound},
  };
  for (const auto& c : kCases) EXPECT_EQ(FindError(c.pattern, c.filter), c.err) << c.pattern << " " << c.filter;
}

TEST_F(FileSystemTest, EntriesComeInTheHostsOrder) {
  for (int i = 0; i < 40; ++i) drives_.WriteFile("C:\\d\\f" + std::to_string(i * 7919 % 1000), "");
  std::vector<std::string> host;
  DIR* dir = opendir(Host("C:\\d").c_str());
  ASSERT_TRUE(dir);
  while (dirent* de = readdir(dir)) host.push_back(de->d_name);
  closedir(dir);
  EXPECT_EQ(Names("C:\\d\\*.*"), host);
}

TEST_F(FileSystemTest, LinkToAFolderIsAReparsePointAndLinkToAFileIsAFile) {
  drives_.WriteFile("C:\\cel\\plik.txt", "abc");
  ASSERT_EQ(symlink(Host("C:\\cel").c_str(), Host("C:\\link").c_str()), 0);
  ASSERT_EQ(symlink(Host("C:\\cel\\plik.txt").c_str(), Host("C:\\plik-link").c_str()), 0);
  ASSERT_EQ(symlink(Host("C:\\nic").c_str(), Host("C:\\zerwany").c_str()), 0);
  for (uint32_t filter : {kFilterAny, kFilterFolders, kFilterAny | kFindKindsOnly}) {
    auto all = Entries(fs_, "C:\\*.*", filter);
    EXPECT_EQ(all["link"].attr, uint32_t(kAttrDirectory | kAttrReparse)) << filter;
    EXPECT_EQ(all["plik-link"].attr, uint32_t(kAttrArchive)) << filter;
    EXPECT_EQ(all["zerwany"].attr, uint32_t(kAttrArchive | kAttrReparse)) << filter;
  }
  EXPECT_EQ(Entries(fs_, "C:\\*.*", kFilterAny)["plik-link"].size, 3u);
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\LINK", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrDirectory | kAttrReparse));
  // Removing the link as a folder leaves what it leads to.
  EXPECT_EQ(fs_.RemoveDir("C:\\link"), 0);
  EXPECT_TRUE(drives_.PathExists("C:\\cel\\plik.txt"));
}

TEST_F(FileSystemTest, LargeFileSizeIsSixtyFourBits) {
  drives_.WriteFile("C:\\big.bin", "");
  ASSERT_EQ(truncate(Host("C:\\big.bin").c_str(), 5'000'000'000LL), 0);
  EXPECT_EQ(Entries(fs_, "C:\\*.bin", kFilterAny)["big.bin"].size, 5'000'000'000ULL);
}

TEST_F(FileSystemTest, StampIsTheLocalTimeOfTheLastWrite) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no summer time
  tzset();
  drives_.WriteFile("C:\\t.txt", "");
  // 2024-03-10 21:30:41 UTC is 2024-03-11 00:30:41 local: the date moves on too.
  struct timespec times[2] = {{1710106241, 0}, {1710106241, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("C:\\t.txt").c_str(), times, 0), 0);
  uint32_t stamp = Entries(fs_, "C:\\*.*", kFilterAny)["t.txt"].stamp;
  EXPECT_EQ(stamp, PackStamp({2024, 3, 11, 0, 30, 40}));
  // Before 1980 a stamp cannot say; it holds the earliest it can.
  struct timespec early[2] = {{0, 0}, {0, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("C:\\t.txt").c_str(), early, 0), 0);
  EXPECT_EQ(Entries(fs_, "C:\\*.*", kFilterAny)["t.txt"].stamp, PackStamp({1980, 1, 1, 0, 0, 0}));
  // With summer time each stamp takes the offset of its own date, whatever the season today.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const struct {
    time_t utc;
    LocalTime local;
  } kSeasons[] = {{1705320000, {2024, 1, 15, 13, 0, 0}}, {1721044800, {2024, 7, 15, 14, 0, 0}}};
  for (const auto& c : kSeasons) {
    struct timespec t[2] = {{c.utc, 0}, {c.utc, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host("C:\\t.txt").c_str(), t, 0), 0);
    EXPECT_EQ(Entries(fs_, "C:\\*.*", kFilterAny)["t.txt"].stamp, PackStamp(c.local)) << c.utc;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(FileSystemTest, PseudoFileSystemsOfTheHostRootAreSystemFolders) {
  PosixFileSystem whole(DriveMap::Parse("Z=/"));
  int err = 0;
  auto s = whole.Find("Z:\\*.*", kFilterFolders, err);
  ASSERT_TRUE(s) << err;
  DirEntry e;
  bool sawTmp = false;
  while (s->Next(e)) {
    EXPECT_NE(e.name, "proc");
    EXPECT_NE(e.name, "sys");
    EXPECT_NE(e.name, "dev");
    EXPECT_NE(e.name, ".");  // the root of a drive
    if (e.name == "tmp") sawTmp = true;
  }
  EXPECT_TRUE(sawTmp);
  uint32_t attr = 0;
  EXPECT_EQ(whole.GetAttributes("Z:\\proc", attr), 0);
  EXPECT_EQ(attr & kAttrSystem, uint32_t(kAttrSystem));
  // A folder named proc elsewhere is an ordinary folder.
  drives_.MakeDirs("C:\\proc");
  EXPECT_EQ(Names("C:\\*.*", kFilterFolders), std::vector<std::string>{"proc"});
}


TEST_F(FileSystemTest, LongSambaAttributeIsReadToo) {
  drives_.WriteFile("C:\\d\\duzy.dat", "");
  drives_.WriteFile("C:\\d\\jawny.dat", "");
  // A version 2 blob: the attributes are its text, whatever follows.
  std::string blob("0x22\0\0\x02\0\x02\0", 10);
  blob += std::string(600, '\x01');
  ASSERT_EQ(setxattr(Host("C:\\d\\duzy.dat").c_str(), "user.DOSATTRIB", blob.data(), blob.size(), 0), 0);
  EXPECT_EQ(Names("C:\\d\\*.dat", kFilterFolders), std::vector<std::string>{"jawny.dat"});
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\d\\duzy.dat", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrArchive | kAttrHidden));
}

// A listing the host cuts short says so, rather than end as if the folder held no more: the
// folder of another process's open files goes when the process ends, in the middle of a search.
TEST(FindBrokenOff, AListingCutShortAnswersItsError) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // More open files than one read of the folder takes in.
    for (int i = 0; i < 3000; ++i) dup(0);
    write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  platform::DriveMap map;
  map.Set('P', "/proc/" + std::to_string(child));
  platform::PosixFileSystem fs(map);
  int err = 0;
  auto search = fs.Find("P:\\fd\\*", platform::kFilterAny | platform::kFindKindsOnly, err);
  ASSERT_TRUE(search) << err;
  platform::DirEntry e;
  ASSERT_TRUE(search->Next(e));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  int seen = 1;
  while (search->Next(e)) ++seen;
  EXPECT_LT(seen, 3000);
  EXPECT_NE(search->Error(), 0);
  close(ready[0]);
  close(ready[1]);
}
