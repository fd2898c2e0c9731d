// The read-ahead of a walk: which folders its readers open, seen through inotify, and that it
// ends, stops and answers as the walk needs.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/files/FileSystemFixture.h"
#include "platform/files/PosixFolderReadAhead.h"

namespace {

using platform::FolderReadAhead;

// Watches folders for being opened: a watch reports the opening of its own folder with no name.
class OpenWatch {
 public:
  OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() { close(fd_); }
  void Watch(const std::string& folder) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ONLYDIR);
    ASSERT_GE(wd, 0) << folder;
    folders_[wd] = folder;
  }
  std::set<std::string> Opened() {
    std::set<std::string> opened;
    alignas(inotify_event) char buf[64 * 1024];
    for (;;) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return opened;
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        if (ev->len == 0 && (ev->mask & IN_OPEN)) opened.insert(folders_[ev->wd]);
      }
    }
  }

 private:
  int fd_;
  std::map<int, std::string> folders_;
};

dev_t DeviceOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_dev;
}

class ReadAheadTest : public FileSystemTest {
 protected:
  std::string Top() { return Host("C:\\top"); }
  void Folder(const std::string& relative) { std::filesystem::create_directories(Top() + "/" + relative); }
  void Mark(const std::string& relative, const char* value) {
    const std::string path = Top() + "/" + relative;
    ASSERT_EQ(setxattr(path.c_str(), "user.DOSATTRIB", value, strlen(value), 0), 0);
  }
};

TEST_F(ReadAheadTest, ReadsTheFoldersTheWalkVisitsAndNoOthers) {
  for (const char* f : {"a/b/c", "a/d", ".ukryta/x", "ukryty/w", "systemowy/v", "wolny"}) Folder(f);
  std::filesystem::create_directories(Host("C:\\poza\\y"));
  drives_.WriteFile("C:\\top\\a\\plik.txt", "abc");
  Mark("ukryty", "0x12");
  Mark("systemowy", "0x14");
  ASSERT_EQ(symlink(Host("C:\\poza").c_str(), (Top() + "/link").c_str()), 0);
  ASSERT_EQ(symlink(Top().c_str(), (Top() + "/a/b/wstecz").c_str()), 0);  // a loop, were links entered

  const std::vector<std::string> all = {"", "/a", "/a/b", "/a/b/c", "/a/d", "/.ukryta", "/.ukryta/x", "/ukryty",
                                        "/ukryty/w", "/systemowy", "/systemowy/v", "/wolny"};
  OpenWatch watch;
  for (const std::string& f : all) watch.Watch(Top() + f);
  watch.Watch(Host("C:\\poza"));
  watch.Watch(Host("C:\\poza\\y"));
  {
    FolderReadAhead ahead(Top(), DeviceOf(Top()));
    ahead.Wait();
  }
  // The hidden and system folders are listed, as the walk lists them, but not entered; nor is a
  // dot folder, or a link, whether it leads out of the tree or back into it.
  std::set<std::string> expected;
  for (const char* f : {"", "/a", "/a/b", "/a/b/c", "/a/d", "/wolny"}) expected.insert(Top() + f);
  EXPECT_EQ(watch.Opened(), expected);
}

TEST_F(ReadAheadTest, AFolderOfAnotherFileSystemIsNotRead) {
  Folder("a");
  OpenWatch watch;
  watch.Watch(Top());
  {
    // As if the top lay on another device than the one the read-ahead was given.
    FolderReadAhead ahead(Top(), DeviceOf(Top()) + 1);
    ahead.Wait();
  }
  // The top is opened to learn its device, and nothing below it.
  EXPECT_EQ(watch.Opened(), std::set<std::string>{Top()});
}

TEST_F(ReadAheadTest, NoReaderOutlivesIt) {
  OpenWatch watch;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) {
      const std::string f = "f" + std::to_string(i) + "/g" + std::to_string(j);
      Folder(f);
      watch.Watch(Top() + "/" + f);
    }
  for (int round = 0; round < 10; ++round) {
    // Gone while its readers are at work: it waits for them, and none reads on afterwards.
    { FolderReadAhead ahead(Top(), DeviceOf(Top())); }
    watch.Opened();
    usleep(50 * 1000);
    EXPECT_EQ(watch.Opened(), std::set<std::string>{}) << "round " << round;
  }
}

TEST_F(ReadAheadTest, ACachedTreeIsNotReadToItsEnd) {
  // Folders just made are in the host's cache: reading them ahead would only cost the processor.
  OpenWatch watch;
  std::size_t folders = 0;
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j, ++folders) {
      const std::string f = "f" + std::to_string(i) + "/g" + std::to_string(j);
      Folder(f);
      watch.Watch(Top() + "/" + f);
    }
  {
    FolderReadAhead ahead(Top(), DeviceOf(Top()));
    ahead.Wait();
  }
  const std::size_t opened = watch.Opened().size();
  EXPECT_GT(opened, 0u);
  EXPECT_LT(opened, folders / 2);
}

TEST_F(ReadAheadTest, WithoutThreadsNothingIsReadAhead) {
  if (getuid() == 0) GTEST_SKIP() << "the limit on threads does not bind root";
  Folder("a");
  OpenWatch watch;
  watch.Watch(Top());
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NPROC, &old), 0);
  rlimit none = old;
  none.rlim_cur = 1;
  ASSERT_EQ(setrlimit(RLIMIT_NPROC, &none), 0);
  {
    FolderReadAhead ahead(Top(), DeviceOf(Top()));
    ahead.Wait();
  }
  ASSERT_EQ(setrlimit(RLIMIT_NPROC, &old), 0);
  EXPECT_EQ(watch.Opened(), std::set<std::string>{});
}

TEST_F(ReadAheadTest, TheFileSystemReadsAheadOfAFolderOnly) {
  Folder("a");
  drives_.WriteFile("C:\\plik.txt", "abc");
  struct Case {
    const char* path;
    bool reads;
  };
  for (const Case& c : {Case{"C:", true}, Case{"C:\\TOP", true}, Case{"C:\\top\\a", true}, Case{"C:\\plik.txt", false},
                        Case{"C:\\brak", false}, Case{"Q:", false}}) {
    EXPECT_EQ(fs_.ReadFoldersAhead(c.path) != nullptr, c.reads) << c.path;
  }
}

}  // namespace
