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
    for (const auto& [folder, times] : OpenCounts()) opened.insert(folder);
    return opened;
  }
  // How often each folder was opened.
  std::map<std::string, int> OpenCounts() {
    std::map<std::string, int> opened;
    alignas(inotify_event) char buf[64 * 1024];
    for (;;) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return opened;
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        if (ev->len == 0 && (ev->mask & IN_OPEN)) ++opened[folders_[ev->wd]];
      }
    }
  }

 private:
  int fd_;
  std::map<int, std::string> folders_;
};

// A walk as a discovery makes it: a search of "*.*" with the folder filter in every folder, depth
// first, not into dot names and links; a line for every entry, and one for a search that fails.
void Walk(platform::FileSystem& fs, const std::string& folder, std::vector<std::string>& lines) {
  int err = 0;
  auto search = fs.Find(folder + "\\*.*", platform::kFilterFolders, err);
  if (!search) {
    lines.push_back(folder + " error " + std::to_string(err));
    return;
  }
  platform::DirEntry e;
  while (search->Next(e)) {
    lines.push_back(folder + "\\" + e.name + " " + std::to_string(e.attr));
    if (e.name[0] != '.' && (e.attr & platform::kAttrDirectory) && !(e.attr & platform::kAttrReparse))
      Walk(fs, folder + "\\" + e.name, lines);
  }
  lines.push_back(folder + " end " + std::to_string(search->Error()));
}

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

TEST_F(ReadAheadTest, TheWalkTakesWhatTheReadersReadAndOpensNoFolderASecondTime) {
  // Names beyond the code page and with a trailing dot take the escape form: the walk must still
  // find the readers' listings of those folders under their host names.
  const std::vector<std::string> folders = {"a/b/c", "a/d", "a/pusty", "ukryty/w", "\u03a9mega/x", "kropka./y",
                                            "Du\u017ce/z", "du\u017ce/v"};
  for (const std::string& f : folders) Folder(f);
  drives_.WriteFile("C:\\top\\a\\plik.txt", "abc");
  drives_.WriteFile("C:\\top\\a\\b\\ukryty.txt", "abc");
  Mark("ukryty", "0x12");
  Mark("a/b/ukryty.txt", "0x22");
  ASSERT_EQ(symlink(Top().c_str(), (Top() + "/a/wstecz").c_str()), 0);
  std::vector<std::string> alone;
  Walk(fs_, "C:\\top", alone);

  std::set<std::string> watched = {""};
  for (const std::string& f : folders)
    for (std::size_t at = f.find('/');; at = f.find('/', at + 1)) {
      watched.insert("/" + f.substr(0, at));
      if (at == std::string::npos) break;
    }
  OpenWatch watch;
  for (const std::string& f : watched) watch.Watch(Top() + f);
  std::vector<std::string> ahead;
  {
    const auto readAhead = fs_.ReadFoldersAhead("C:\\top");
    ASSERT_NE(readAhead, nullptr);
    Walk(fs_, "C:\\top", ahead);
  }
  EXPECT_EQ(ahead, alone);
  // Every folder the walk entered was opened once, by a reader; the hidden one and what it holds
  // not at all.
  std::map<std::string, int> expected;
  for (const std::string& f : watched)
    if (f.rfind("/ukryty", 0) != 0) expected[Top() + f] = 1;
  EXPECT_EQ(watch.OpenCounts(), expected);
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
