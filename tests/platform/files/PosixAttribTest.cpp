// Attributes as Windows keeps them and as Samba stores them, for root and for an ordinary user:
// a change is whole or not at all, a folder's read-only bit blocks nothing inside it, Samba's own
// values are read and kept. Root passes every permission check of the kernel, so each case also runs
// as an ordinary user: directly when the tests run as one, else in a child that takes the identity
// of "nobody".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/files/SambaBlobs.h"
#include "platform/errors/Errors.h"
#include "platform/files/PosixFileSystem.h"
#include "support/AsNobody.h"
#include "support/TempDrives.h"

using namespace platform;
using testsupport::AsNobody;
using testsupport::GiveToNobody;

namespace {

struct Disk {
  testsupport::TempDrives drives{'C'};
  PosixFileSystem fs{drives.Map()};
  std::string Host(const std::string& win) const { return drives.HostOf(win); }
  uint32_t Attr(const std::string& win) {
    uint32_t a = 0xFFFF;
    EXPECT_EQ(fs.GetAttributes(win, a), 0) << win;
    return a;
  }
};

mode_t ModeOf(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

std::string Stored(const std::string& host) {
  char buf[256];
  ssize_t n = lgetxattr(host.c_str(), "user.DOSATTRIB", buf, sizeof buf);
  return n < 0 ? "<none>" : std::string(buf, static_cast<std::size_t>(n));
}

void Store(const std::string& host, const std::string& value) {
  ASSERT_EQ(lsetxattr(host.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0), 0) << host;
}

using Case = std::function<void(Disk&)>;

// Runs a case as whoever runs the tests and, when that is root, again as "nobody" on fresh drives.
void AsRootAndAsUser(const Case& body) {
  {
    Disk disk;
    body(disk);
  }
  if (geteuid() != 0) return;
  Disk disk;
  ASSERT_TRUE(GiveToNobody(disk.drives.Root()));
  AsNobody([&] { body(disk); });
}

}  // namespace

TEST(AttribTest, ReadOnlyWithHiddenIsSetAndClearedWhole) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.WriteFile("C:\\f.txt", "x");
    const std::string h = d.Host("C:\\f.txt");
    ASSERT_EQ(d.fs.SetAttributes("C:\\F.TXT", kAttrReadOnly | kAttrHidden | kAttrArchive), 0);
    EXPECT_EQ(d.Attr("C:\\f.txt"), uint32_t(kAttrReadOnly | kAttrHidden | kAttrArchive));
    EXPECT_EQ(Stored(h), "0x23");
    EXPECT_EQ(ModeOf(h) & 0222, mode_t(S_IWUSR));
    // A read-only file whose owner write bit went elsewhere: changing what it keeps needs write
    // access, lent for the time of the change.
    ASSERT_EQ(chmod(h.c_str(), 0444), 0);
    ASSERT_EQ(d.fs.SetAttributes("C:\\f.txt", kAttrReadOnly | kAttrSystem), 0);
    EXPECT_EQ(d.Attr("C:\\f.txt"), uint32_t(kAttrReadOnly | kAttrSystem));
    EXPECT_EQ(ModeOf(h), 0444u);
    ASSERT_EQ(d.fs.SetAttributes("C:\\f.txt", kAttrHidden), 0);
    EXPECT_EQ(d.Attr("C:\\f.txt"), uint32_t(kAttrHidden));
    EXPECT_NE(ModeOf(h) & S_IWUSR, 0u);
    ASSERT_EQ(d.fs.SetAttributes("C:\\f.txt", kAttrArchive), 0);
    EXPECT_EQ(d.Attr("C:\\f.txt"), uint32_t(kAttrArchive));
    EXPECT_EQ(Stored(h), "0x20");
    EXPECT_EQ(d.fs.Erase("C:\\f.txt"), 0);
  });
}

TEST(AttribTest, ReadOnlyFolderBlocksNothingInside) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.WriteFile("C:\\dane\\stary.txt", "x");
    const std::string h = d.Host("C:\\dane");
    const mode_t before = ModeOf(h);
    ASSERT_EQ(d.fs.SetAttributes("C:\\DANE", kAttrReadOnly | kAttrDirectory), 0);
    EXPECT_EQ(ModeOf(h), before);
    EXPECT_EQ(Stored(h), "0x11");
    EXPECT_EQ(d.Attr("C:\\dane"), uint32_t(kAttrDirectory | kAttrReadOnly));
    int err = -1;
    EXPECT_TRUE(d.fs.Open("C:\\dane\\nowy.txt", OpenMode::kCreate, err)) << err;
    EXPECT_EQ(d.fs.MakeDir("C:\\dane\\!--!--!"), 0);
    EXPECT_EQ(d.fs.RemoveDir("C:\\dane\\!--!--!"), 0);
    EXPECT_EQ(d.fs.Rename("C:\\dane\\stary.txt", "C:\\dane\\inny.txt"), 0);
    EXPECT_EQ(d.fs.Erase("C:\\dane\\inny.txt"), 0);
    ASSERT_EQ(d.fs.SetAttributes("C:\\dane", kAttrDirectory | kAttrHidden), 0);
    EXPECT_EQ(d.Attr("C:\\dane"), uint32_t(kAttrDirectory | kAttrHidden));
  });
}

TEST(AttribTest, FolderItsUserCannotWriteTakesNoChangesButKeepsAttributes) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.WriteFile("C:\\zamk\\stary.txt", "x");
    const std::string h = d.Host("C:\\zamk");
    ASSERT_EQ(chmod(h.c_str(), 0555), 0);
    int err = -1;
    EXPECT_EQ(d.fs.MakeDir("C:\\zamk\\nowy"), kAccessDenied);
    EXPECT_FALSE(d.fs.Open("C:\\zamk\\nowy.txt", OpenMode::kCreate, err));
    EXPECT_EQ(err, kAccessDenied);
    EXPECT_EQ(d.fs.Erase("C:\\zamk\\stary.txt"), kAccessDenied);
    // No write bit is not the read-only attribute, and the attribute is still the owner's to set.
    EXPECT_EQ(d.Attr("C:\\zamk"), uint32_t(kAttrDirectory));
    ASSERT_EQ(d.fs.SetAttributes("C:\\zamk", kAttrDirectory | kAttrHidden), 0);
    EXPECT_EQ(d.Attr("C:\\zamk"), uint32_t(kAttrDirectory | kAttrHidden));
    EXPECT_EQ(ModeOf(h), 0555u);
    EXPECT_EQ(d.fs.MakeDir("C:\\zamk\\nowy"), kAccessDenied);
  });
}

TEST(AttribTest, ReadOnlyStoredBySambaProtectsTheFile) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.WriteFile("C:\\ksiega.dat", "dane");
    const std::string h = d.Host("C:\\ksiega.dat");
    Store(h, SambaBlob(0x21));  // made read-only over SMB: the write bits stay
    EXPECT_EQ(d.Attr("C:\\ksiega.dat"), uint32_t(kAttrReadOnly | kAttrArchive));
    int err = -1;
    EXPECT_EQ(d.fs.Erase("C:\\ksiega.dat"), kAccessDenied);
    EXPECT_FALSE(d.fs.Open("C:\\ksiega.dat", OpenMode::kReadWrite, err));
    EXPECT_EQ(err, kAccessDenied);
    EXPECT_FALSE(d.fs.Open("C:\\ksiega.dat", OpenMode::kCreate, err));
    EXPECT_EQ(err, kAccessDenied);
    EXPECT_EQ(d.drives.ReadFile("C:\\ksiega.dat"), "dane");
    DirEntry e;
    auto s = d.fs.Find("C:\\*.dat", kFilterAny, err);
    ASSERT_TRUE(s && s->Next(e));
    EXPECT_EQ(e.attr, uint32_t(kAttrReadOnly | kAttrArchive));
    // Clearing it changes only the blob's word: Samba's creation time stays.
    ASSERT_EQ(d.fs.SetAttributes("C:\\ksiega.dat", kAttrArchive), 0);
    const std::string after = Stored(h);
    ASSERT_EQ(after.size(), kSambaHiddenFile.size());
    EXPECT_EQ(SambaWord(after), 0x20u);
    EXPECT_EQ(after.substr(kSambaCreateTimeAt), kSambaHiddenFile.substr(kSambaCreateTimeAt));
    EXPECT_EQ(d.fs.Erase("C:\\ksiega.dat"), 0);
  });
}

TEST(AttribTest, WritingKeepsSambasBlobAndNeverRemovesIt) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.WriteFile("C:\\f.txt", "");
    d.drives.MakeDirs("C:\\Folder");
    const std::string hf = d.Host("C:\\f.txt"), hd = d.Host("C:\\Folder");
    Store(hf, kSambaHiddenFile);
    Store(hd, kSambaHiddenFolder);
    EXPECT_EQ(d.Attr("C:\\f.txt"), uint32_t(kAttrHidden | kAttrArchive));
    EXPECT_EQ(d.Attr("C:\\Folder"), uint32_t(kAttrHidden | kAttrDirectory));

    ASSERT_EQ(d.fs.SetAttributes("C:\\f.txt", kAttrReadOnly | kAttrArchive), 0);
    std::string v = Stored(hf);
    ASSERT_EQ(v.size(), kSambaHiddenFile.size());
    EXPECT_EQ(SambaWord(v), 0x21u);
    EXPECT_EQ(v.substr(0, kSambaWordAt), kSambaHiddenFile.substr(0, kSambaWordAt));
    EXPECT_EQ(v.substr(kSambaCreateTimeAt), kSambaHiddenFile.substr(kSambaCreateTimeAt));
    EXPECT_EQ(ModeOf(hf) & 0222, mode_t(S_IWUSR));  // the kernel refuses other users' writes too

    ASSERT_EQ(d.fs.SetAttributes("C:\\f.txt", 0), 0);
    v = Stored(hf);
    ASSERT_EQ(v.size(), kSambaHiddenFile.size());
    EXPECT_EQ(SambaWord(v), 0u);
    EXPECT_EQ(d.Attr("C:\\f.txt"), 0u);  // no archive: Samba's value says so

    ASSERT_EQ(d.fs.SetAttributes("C:\\Folder", kAttrDirectory), 0);
    v = Stored(hd);
    ASSERT_EQ(v.size(), kSambaHiddenFolder.size());
    EXPECT_EQ(SambaWord(v), 0x10u);
    EXPECT_EQ(v.substr(kSambaCreateTimeAt), kSambaHiddenFolder.substr(kSambaCreateTimeAt));
  });
}

// A failed step puts back the earlier ones: a user who may write a file but is not its owner can
// store its attribute but cannot take its write bits away.
TEST(AttribTest, FailedChangeLeavesNothingChanged) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  Disk d;
  d.drives.WriteFile("C:\\cudzy.txt", "x");
  d.drives.WriteFile("C:\\zamkniety.txt", "x");
  const std::string open = d.Host("C:\\cudzy.txt"), shut = d.Host("C:\\zamkniety.txt");
  ASSERT_TRUE(GiveToNobody(d.drives.Root()));
  ASSERT_EQ(chown(open.c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(open.c_str(), 0666), 0);
  ASSERT_EQ(chown(shut.c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(shut.c_str(), 0644), 0);
  AsNobody([&] {
    EXPECT_EQ(d.fs.SetAttributes("C:\\cudzy.txt", kAttrReadOnly | kAttrHidden), kAccessDenied);
    EXPECT_EQ(Stored(open), "<none>");
    EXPECT_EQ(ModeOf(open), 0666u);
    EXPECT_EQ(d.fs.SetAttributes("C:\\zamkniety.txt", kAttrHidden), kAccessDenied);
    EXPECT_EQ(Stored(shut), "<none>");
    EXPECT_EQ(ModeOf(shut), 0644u);
  });
}

// An entry whose owner may not read or write it still takes the owner's change whole: the kernel
// asks for read access to read the value, which is lent with the write bit for the time of it.
TEST(AttribTest, ChangeOnAnEntryItsOwnerCannotReadIsKept) {
  AsRootAndAsUser([](Disk& d) {
    const struct {
      const char* win;
      bool folder;
      mode_t mode;
      uint32_t set;
      mode_t after;
    } kCases[] = {
        {"C:\\tylko-zapis.txt", false, 0200, kAttrHidden | kAttrArchive, 0200},
        {"C:\\nic.txt", false, 0000, kAttrReadOnly | kAttrHidden, 0000},
        {"C:\\zamkniety", true, 0300, kAttrDirectory | kAttrSystem, 0300},
    };
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.win);
      if (c.folder) d.drives.MakeDirs(c.win);
      else d.drives.WriteFile(c.win, "x");
      const std::string h = d.Host(c.win);
      ASSERT_EQ(chmod(h.c_str(), c.mode), 0);
      EXPECT_EQ(d.fs.SetAttributes(c.win, c.set), 0);
      EXPECT_EQ(ModeOf(h), c.after);
      ASSERT_EQ(chmod(h.c_str(), 0700), 0);
      EXPECT_EQ(d.Attr(c.win), c.set);
    }
  });
}

// A folder with the read-only attribute is not removed (Windows answers 5), until it is cleared.
TEST(AttribTest, ReadOnlyFolderIsNotRemoved) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.MakeDirs("C:\\chroniony");
    d.drives.MakeDirs("C:\\samba");
    ASSERT_EQ(d.fs.SetAttributes("C:\\chroniony", kAttrDirectory | kAttrReadOnly), 0);
    Store(d.Host("C:\\samba"), SambaBlob(0x11));
    for (const char* win : {"C:\\chroniony", "C:\\samba"}) {
      SCOPED_TRACE(win);
      EXPECT_EQ(d.fs.RemoveDir(win), kAccessDenied);
      EXPECT_TRUE(d.drives.PathExists(win));
      ASSERT_EQ(d.fs.SetAttributes(win, kAttrDirectory), 0);
      EXPECT_EQ(d.fs.RemoveDir(win), 0);
    }
  });
}

// A change ignores the folder bit and the bits Windows cannot set: a file stays a file for
// Samba's clients, a folder stays a folder.
TEST(AttribTest, ChangeIgnoresBitsItCannotSet) {
  AsRootAndAsUser([](Disk& d) {
    d.drives.WriteFile("C:\\plik.txt", "");
    d.drives.WriteFile("C:\\samba.txt", "");
    d.drives.MakeDirs("C:\\folder");
    Store(d.Host("C:\\samba.txt"), kSambaHiddenFile);
    const struct {
      const char* win;
      uint32_t set;
      uint32_t attr;
      uint32_t word;  // stored
    } kCases[] = {
        {"C:\\plik.txt", kAttrDirectory | kAttrArchive, kAttrArchive, 0x20},
        {"C:\\plik.txt", kAttrDirectory | kAttrReparse | kAttrVolume | kAttrHidden, kAttrHidden, 0x02},
        {"C:\\samba.txt", kAttrDirectory | kAttrArchive, kAttrArchive, 0x20},
        {"C:\\folder", kAttrHidden, kAttrDirectory | kAttrHidden, 0x12},
        {"C:\\folder", kAttrReparse | kAttrDirectory | kAttrReadOnly, kAttrDirectory | kAttrReadOnly, 0x11},
    };
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.win) + " " + std::to_string(c.set));
      ASSERT_EQ(d.fs.SetAttributes(c.win, c.set), 0);
      EXPECT_EQ(d.Attr(c.win), c.attr);
      const std::string v = Stored(d.Host(c.win));
      if (v.size() == kSambaHiddenFile.size()) EXPECT_EQ(SambaWord(v), c.word);
      else EXPECT_EQ(std::stoul(v, nullptr, 16), c.word);
    }
  });
}

// A hidden or system file is not replaced by a new file without those attributes (Windows answers
// 5); it is still written in place, and replaced once its attributes are cleared. A name that
// begins with a dot is hidden by the host's convention alone, which cannot be cleared: it does
// not count.
TEST(AttribTest, HiddenOrSystemFileIsNotReplaced) {
  AsRootAndAsUser([](Disk& d) {
    const struct {
      const char* win;
      const char* stored;  // nullptr: nothing
      bool refused;
    } kCases[] = {
        {"C:\\ukryty.txt", "0x22", true},
        {"C:\\systemowy.sys", "0x24", true},
        {"C:\\samba.dat", "samba", true},
        {"C:\\archiwum.txt", "0x20", false},
        {"C:\\.kropka", nullptr, false},
    };
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.win);
      d.drives.WriteFile(c.win, "stare");
      if (c.stored) Store(d.Host(c.win), std::string(c.stored) == "samba" ? kSambaHiddenFile : std::string(c.stored));
      int err = -1;
      auto f = d.fs.Open(c.win, OpenMode::kCreate, err);
      EXPECT_EQ(f == nullptr, c.refused);
      EXPECT_EQ(err, c.refused ? kAccessDenied : 0);
      f.reset();
      EXPECT_EQ(d.drives.ReadFile(c.win), c.refused ? "stare" : "");
      if (!c.refused) continue;
      EXPECT_TRUE(d.fs.Open(c.win, OpenMode::kReadWrite, err)) << err;
      ASSERT_EQ(d.fs.SetAttributes(c.win, 0), 0);
      EXPECT_TRUE(d.fs.Open(c.win, OpenMode::kCreate, err)) << err;
    }
  });
}

// The host refuses the value itself (an immutable file; a sticky folder of another owner): the
// change answers 5 and keeps nothing, rather than claim a change it did not make.
TEST(AttribTest, ValueTheHostRefusesIsAnError) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to prepare entries an ordinary user cannot change";
  Disk d;
  d.drives.WriteFile("C:\\staly.txt", "x");
  d.drives.MakeDirs("C:\\wspolny");
  const std::string fixed = d.Host("C:\\staly.txt"), shared = d.Host("C:\\wspolny");
  int fd = open(fixed.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  close(fd);
  if (immutable) {
    EXPECT_EQ(d.fs.SetAttributes("C:\\staly.txt", kAttrHidden), kAccessDenied);
    EXPECT_EQ(d.fs.SetAttributes("C:\\staly.txt", kAttrReadOnly), kAccessDenied);
    EXPECT_EQ(Stored(fixed), "<none>");
    EXPECT_EQ(d.Attr("C:\\staly.txt"), uint32_t(kAttrArchive));
    fd = open(fixed.c_str(), O_RDONLY);
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
  }
  // The drive goes to "nobody", but for a folder that stays root's, writable by all and sticky.
  ASSERT_TRUE(GiveToNobody(d.drives.Root()));
  ASSERT_EQ(chown(shared.c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  AsNobody([&] {
    EXPECT_EQ(d.fs.SetAttributes("C:\\wspolny", kAttrDirectory | kAttrHidden), kAccessDenied);
    EXPECT_EQ(Stored(shared), "<none>");
    EXPECT_EQ(ModeOf(shared), 01777u);
  });
  if (!immutable) GTEST_SKIP() << "the host file system has no immutable files";
}
