// The Windows rules the layer decides itself, so that root (as in CI) and a user see the same:
// read-only files, folders without the owner's write bit, renames that never replace, error numbers.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/files/FileSystemFixture.h"
#include "support/FileSizeLimit.h"
#include "platform/files/PosixFileSystem.h"

using namespace platform;
using namespace platform::literals;

namespace {

mode_t ModeOf(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string DosAttrib(const std::string& host) {
  char buf[64];
  ssize_t n = getxattr(host.c_str(), "user.DOSATTRIB", buf, sizeof buf);
  return n < 0 ? "" : std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

class ReadOnlyTest : public FileSystemTest {
 protected:
  void SetUp() override {
    drives_.WriteFile("C:\\d\\ro.txt", "keep");
    ASSERT_EQ(chmod(Host("C:\\d\\ro.txt").c_str(), 0666), 0);
    ASSERT_EQ(fs_.SetAttributes("C:\\d\\RO.TXT", kAttrReadOnly | kAttrArchive), 0);
  }
};

// The kernel refuses every other user; the owner keeps his write bit so that his Windows client
// may clear the attribute through Samba, which refuses writes on the stored bit.
TEST_F(ReadOnlyTest, SetAttributesTakesAwayTheWriteBitsOfOthers) {
  EXPECT_EQ(ModeOf(Host("C:\\d\\ro.txt")), 0644u);
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\d\\ro.txt", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrReadOnly | kAttrArchive));
}

TEST_F(ReadOnlyTest, ArchiveAloneClearsReadOnlyHiddenAndSystem) {
  ASSERT_EQ(fs_.SetAttributes("C:\\d\\ro.txt", kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive), 0);
  EXPECT_EQ(DosAttrib(Host("C:\\d\\ro.txt")), "0x27");
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\d\\ro.txt", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive));

  ASSERT_EQ(fs_.SetAttributes("C:\\d\\ro.txt", kAttrArchive), 0);
  EXPECT_EQ(fs_.GetAttributes("C:\\d\\ro.txt", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrArchive));
  EXPECT_EQ(DosAttrib(Host("C:\\d\\ro.txt")), "0x20");
  EXPECT_NE(ModeOf(Host("C:\\d\\ro.txt")) & S_IWUSR, 0u);
  int err = 0;
  auto f = fs_.Open("C:\\d\\ro.txt", OpenMode::kCreate, err);
  ASSERT_TRUE(f) << err;
  EXPECT_EQ(drives_.ReadFile("C:\\d\\ro.txt"), "");  // kCreate replaces with an empty file
  f.reset();
  EXPECT_EQ(fs_.Erase("C:\\d\\ro.txt"), 0);
}

TEST_F(FileSystemTest, AttributesWithoutAStoredValueAreKeptAsText) {
  drives_.WriteFile("C:\\f.txt", "");
  drives_.MakeDirs("C:\\Folder");
  ASSERT_EQ(fs_.SetAttributes("C:\\f.txt", kAttrHidden | kAttrArchive), 0);
  EXPECT_EQ(DosAttrib(Host("C:\\f.txt")), "0x22");
  ASSERT_EQ(fs_.SetAttributes("C:\\Folder", kAttrSystem | kAttrDirectory), 0);
  EXPECT_EQ(DosAttrib(Host("C:\\Folder")), "0x14");
  EXPECT_EQ(Names("C:\\*.*", kFilterFolders), std::vector<std::string>{});
  EXPECT_EQ(Names("C:\\*.*", kFilterAny).size(), 2u);
  // A dot name stays hidden whatever is set.
  drives_.WriteFile("C:\\.kropka", "");
  ASSERT_EQ(fs_.SetAttributes("C:\\.kropka", kAttrArchive), 0);
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\.kropka", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrArchive | kAttrHidden));
}

// A folder is made only up to 248 characters; a file takes the whole path limit (259).
TEST_F(FileSystemTest, FolderPathLeavesRoomForAFile) {
  drives_.MakeDirs("C:\\d");
  const auto path = [](std::size_t length, char c) { return "C:\\d\\" + std::string(length - 5, c); };
  const struct {
    std::size_t length;
    int folder, file;
  } kCases[] = {{248, 0, 0}, {249, kFilenameExcedRange, 0}, {259, kFilenameExcedRange, 0},
                {260, kFilenameExcedRange, kFilenameExcedRange}};
  char c = 'a';
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.length);
    EXPECT_EQ(fs_.MakeDir(path(k.length, c)), k.folder);
    EXPECT_EQ(drives_.PathExists(path(k.length, c)), k.folder == 0);
    int err = -1;
    auto f = fs_.Open(path(k.length, static_cast<char>(c + 1)), OpenMode::kCreate, err);
    EXPECT_EQ(err, k.file);
    c = static_cast<char>(c + 2);
  }
  // The normalised path counts: ".." spent on the way is not made.
  EXPECT_EQ(fs_.MakeDir("C:\\d\\x\\..\\" + std::string(243, 'z')), 0);
}

// Windows answers otherwise (windows-fidelity.md keeps to what this host decides).
TEST_F(FileSystemTest, RenameOfAFolderIntoItselfIsRefused) {
  drives_.MakeDirs("C:\\Fa");
  EXPECT_EQ(fs_.Rename("C:\\Fa", "C:\\Fa\\pod"), kAccessDenied);
  EXPECT_TRUE(drives_.PathExists("C:\\Fa"));
}

TEST_F(FileSystemTest, RenameChangingOnlyLetterCaseIsAllowed) {
  drives_.WriteFile("C:\\Dane\\vja.exe", "v");
  EXPECT_EQ(fs_.Rename("C:\\dane\\vja.exe", "C:\\dane\\VJa.EXE"), 0);
  EXPECT_EQ(Names("C:\\Dane\\*.exe"), std::vector<std::string>{"VJa.EXE"});
  EXPECT_EQ(fs_.Rename("C:\\Dane", "C:\\DANE"), 0);
  EXPECT_EQ(Names("C:\\*.*"), std::vector<std::string>{"DANE"});
  EXPECT_EQ(fs_.Rename("C:\\DANE", "C:\\DANE"), 0);
  // Another entry that only differs in case is still another entry.
  drives_.WriteFile("C:\\x\\a.txt", "1");
  drives_.WriteFile("C:\\x\\b.txt", "2");
  ASSERT_EQ(link(Host("C:\\x\\a.txt").c_str(), Host("C:\\x\\c.txt").c_str()), 0);
  EXPECT_EQ(fs_.Rename("C:\\x\\a.txt", "C:\\x\\C.TXT"), kAlreadyExists);
}

TEST_F(FileSystemTest, FullDiskIsAShortWrite) {
  int err = 0;
  auto f = fs_.Open("C:\\full", OpenMode::kCreate, err);
  ASSERT_TRUE(f) << err;
  testsupport::FileSizeLimit full(2);
  if (!full.Set()) GTEST_SKIP() << "the file size limit cannot be set";
  std::size_t written = 99;
  EXPECT_EQ(f->Write("abc", 3, written), kDiskFull);
  EXPECT_LT(written, 3u);
}

namespace {

// Only regular files are opened: a pipe would keep its reader waiting for ever, a device or socket
// holds no file. The refusal comes at once, for every way of opening, also through a link.
struct OddEntryCase {
  const char* what;
  std::function<void(const std::string& host)> make;
};

void PrintTo(const OddEntryCase& c, std::ostream* os) { *os << c.what; }

class OddEntryTest : public FileSystemTest, public ::testing::WithParamInterface<OddEntryCase> {};

TEST_P(OddEntryTest, IsNoFileToOpen) {
  drives_.MakeDirs("C:\\d");
  GetParam().make(Host("C:\\d\\z.t02"));
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kCreate, OpenMode::kCreateExact}) {
    int err = 0;
    const bool exact = mode == OpenMode::kCreateExact;
    EXPECT_FALSE(fs_.Open(exact ? "C:\\d\\z.t02" : "C:\\D\\Z.T02", mode, err)) << static_cast<int>(mode);
    EXPECT_EQ(err, kCantAccessFile) << static_cast<int>(mode);
  }
  int err = 0;
  EXPECT_FALSE(fs_.OpenUnshared("C:\\d\\z.t02", OpenMode::kReadWrite, err));
  EXPECT_EQ(err, kCantAccessFile);
  // It is still listed, and a delete takes it away.
  EXPECT_TRUE(Lists("C:\\d\\*", "z.t02"));
  EXPECT_EQ(fs_.Erase("C:\\d\\z.t02"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddEntryTest,
    ::testing::Values(
        OddEntryCase{"Pipe", [](const std::string& h) { ASSERT_EQ(mkfifo(h.c_str(), 0666), 0); }},
        OddEntryCase{"Socket",
                     [](const std::string& h) {
                       const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                       sockaddr_un addr{};
                       addr.sun_family = AF_UNIX;
                       ASSERT_LT(h.size(), sizeof addr.sun_path);
                       std::memcpy(addr.sun_path, h.c_str(), h.size() + 1);
                       ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                       close(fd);
                     }},
        OddEntryCase{"LinkToADevice", [](const std::string& h) { ASSERT_EQ(symlink("/dev/zero", h.c_str()), 0); }},
        OddEntryCase{"LinkToAPipe",
                     [](const std::string& h) {
                       ASSERT_EQ(mkfifo((h + ".fifo").c_str(), 0666), 0);
                       ASSERT_EQ(symlink((h + ".fifo").c_str(), h.c_str()), 0);
                     }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace

// ---- which folder a path leads to ----

TEST_F(FileSystemTest, FolderIdIsTheSameForEveryPathToOneFolder) {
  drives_.WriteFile("C:\\Dir\\Sub\\f.txt", "f");
  drives_.MakeDirs("C:\\Other");
  ASSERT_EQ(symlink(Host("C:\\Dir").c_str(), Host("C:\\Other\\Link").c_str()), 0);
  platform::FolderId dir, viaLink, viaCase, other;
  ASSERT_EQ(fs_.GetFolderId("C:\\Dir", dir), 0);
  ASSERT_EQ(fs_.GetFolderId("C:\\Other\\Link", viaLink), 0);
  ASSERT_EQ(fs_.GetFolderId("c:\\DIR", viaCase), 0);
  ASSERT_EQ(fs_.GetFolderId("C:\\Other", other), 0);
  EXPECT_EQ(viaLink, dir);
  EXPECT_EQ(viaCase, dir);
  EXPECT_FALSE(other == dir);

  platform::FolderId none;
  EXPECT_EQ(fs_.GetFolderId("C:\\Dir\\Sub\\f.txt", none), platform::kDirectory);
  EXPECT_EQ(fs_.GetFolderId("C:\\Missing", none), platform::kFileNotFound);
  EXPECT_EQ(fs_.GetFolderId("C:\\Missing\\Deeper", none), platform::kPathNotFound);
}
