#include "platform/files/PosixFolderReadAhead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include "platform/files/PosixDosAttrib.h"

namespace platform {

namespace {

// Enough reads in flight for a disk to order them, few enough to leave the processor to the walk.
constexpr unsigned kReaders = 16;
constexpr std::size_t kBufferSize = 32 * 1024;
// This many folders from the start that all came from the cache: the tree is cached, and reading
// on would only take the processor from the walk.
constexpr unsigned kCachedStart = 1000;

// What the calling thread has read from disks so far (512-byte units).
long DiskReads() {
  struct rusage usage {};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_inblock;
}

}  // namespace

FolderReadAhead::FolderReadAhead(std::string top, dev_t device) : device_(device) {
  pending_.push_back(std::move(top));
  readers_.reserve(kReaders);
  try {
    for (unsigned i = 0; i < kReaders; ++i) readers_.emplace_back([this] { Reader(); });
  } catch (const std::system_error&) {
    // The host gives no more threads: those that started read on, and with none the walk reads alone.
    if (readers_.empty()) stop_ = true;
  }
}

FolderReadAhead::~FolderReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : readers_) t.join();
}

void FolderReadAhead::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stop_ || (pending_.empty() && busy_ == 0); });
}

void FolderReadAhead::Reader() {
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  bool noXattrs = false;
  std::vector<std::string> below;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Nothing pending while nobody reads: the whole tree is read.
    changed_.wait(lock, [this] { return stop_ || !pending_.empty() || busy_ == 0; });
    if (stop_ || pending_.empty()) return;
    std::string folder = std::move(pending_.back());
    pending_.pop_back();
    ++busy_;
    lock.unlock();
    below.clear();
    const long before = DiskReads();
    ReadFolder(folder, buffer.get(), noXattrs, below);
    const bool fromDisk = DiskReads() != before;
    lock.lock();
    --busy_;
    // Only a tree whose first folders all come from the cache is taken for cached: in a tree
    // read from the disk, runs of folders that others' reads brought in come up anyway.
    if (fromDisk) diskSeen_ = true;
    if (!diskSeen_ && ++cachedFirst_ >= kCachedStart) stop_ = true;
    // In reverse, so that the first one listed is read next, as the walk goes.
    for (auto it = below.rbegin(); it != below.rend(); ++it) pending_.push_back(std::move(*it));
    changed_.notify_all();
  }
}

void FolderReadAhead::ReadFolder(const std::string& folder, char* buffer, bool& noXattrs,
                                 std::vector<std::string>& below) {
  const int fd = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_dev != device_) {
    ::close(fd);
    return;
  }
  for (;;) {
    const ssize_t n = getdents64(fd, buffer, kBufferSize);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* de = reinterpret_cast<const dirent64*>(buffer + at);
      at += de->d_reclen;
      if (stop_) break;
      const char* name = de->d_name;
      if (name[0] == '.') continue;
      unsigned char type = de->d_type;
      if (type == DT_UNKNOWN) {
        struct stat est;
        if (fstatat(fd, name, &est, AT_SYMLINK_NOFOLLOW) != 0) continue;
        type = S_ISDIR(est.st_mode) ? DT_DIR : S_ISLNK(est.st_mode) ? DT_LNK : DT_REG;
      }
      if (type == DT_LNK) continue;
      // The walk reads every entry's stored attributes: reading them here brings its inode in.
      const StoredAttrib stored = ReadDosAttribAt(fd, folder, name, noXattrs);
      if (type == DT_DIR && (stored.attr & (kAttrHidden | kAttrSystem)) == 0) below.push_back(folder + "/" + name);
    }
    if (stop_) break;
  }
  ::close(fd);
}

}  // namespace platform
