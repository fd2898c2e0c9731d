/*
 * Carries out the tool's own file work on POSIX hosts. Paths are used as given, files are made
 * with mode 0600 and folders with 0700, and each descriptor is close-on-exec. Every errno becomes
 * a Windows error number through WinErrorOfErrno. A missing file reads as empty and a missing
 * folder lists as none, neither counting as an error. OwnFile keeps its descriptor in handle_ as a
 * long long. Its lock is a flock on that descriptor, held until the descriptor closes or the
 * process ends.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/files/PosixFlush.h"
#include "platform/state/OwnFiles.h"

namespace platform {

namespace {

// stat follows links, so a link to a folder counts as a folder.
bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int Fd(long long handle) { return static_cast<int>(handle); }

}  // namespace

const char kHostSeparator = '/';

// "/a/b" gives "/a", "/a" gives "/", and "a" gives "".
std::string OwnFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Walks each prefix of path that ends at a '/' or at the end. For "/h/u" it tries "/h", then
// "/h/u"; the root itself is never made.
int MakeOwnFolders(const std::string& path) {
  if (IsDir(path)) return kOk;
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    // A failed mkdir is let pass when the prefix is a folder all the same, for example one that
    // exists but whose parent cannot be written.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      const int e = errno;
      if (!IsDir(part)) return WinErrorOfErrno(e, kPathNotFound);
    }
  }
  // The result rests on the last check alone, so a folder made meanwhile by another process also
  // gives kOk.
  return IsDir(path) ? kOk : kPathNotFound;
}

int ReadOwnFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file is no error: text stays empty and the result is kOk.
  if (fd < 0) return errno == ENOENT ? kOk : WinErrorOfErrno(errno);
  char buffer[4096];
  int err = kOk;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) err = WinErrorOfErrno(errno);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return err;
}

// rename replaces to in one step, so a reader sees either the old file or the new one.
int ReplaceOwnFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? kOk : WinErrorOfErrno(errno);
}

int EraseOwnFile(const std::string& path) { return unlink(path.c_str()) == 0 ? kOk : WinErrorOfErrno(errno); }

int FlushOwnFolder(const std::string& path) { return FlushHostFolder(path); }

int ListOwnFiles(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  // A missing folder gives kOk with no names.
  if (!dir) return errno == ENOENT ? kOk : WinErrorOfErrno(errno, kPathNotFound);
  const int fd = dirfd(dir);
  while (const dirent* e = readdir(dir)) {
    struct stat st;
    // AT_SYMLINK_NOFOLLOW keeps links out of the list, even links that lead to plain files.
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
  }
  closedir(dir);
  return kOk;
}

OwnFile::~OwnFile() {
  if (IsOpen()) close(Fd(handle_));
}

int OwnFile::OpenAppend(const std::string& path) {
  Close();
  // O_APPEND makes the kernel move every write to the current end, so lines from several processes
  // do not overwrite one another.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return WinErrorOfErrno(errno, kPathNotFound);
  handle_ = fd;
  return kOk;
}

int OwnFile::OpenNew(const std::string& path) {
  Close();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return WinErrorOfErrno(errno);
  handle_ = fd;
  return kOk;
}

int OwnFile::OpenLocked(const std::string& path) {
  Close();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return WinErrorOfErrno(errno);
  // flock blocks until no other holder is left. A signal only restarts the wait; any other failure
  // closes the descriptor and returns the error.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    close(fd);
    return WinErrorOfErrno(e);
  }
  handle_ = fd;
  return kOk;
}

int OwnFile::Write(std::string_view bytes) {
  if (!IsOpen()) return kInvalidHandle;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(Fd(handle_), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return WinErrorOfErrno(errno);
    }
    // A write that takes no bytes ends the loop with kWriteFault instead of spinning.
    if (n == 0) return kWriteFault;
    done += static_cast<std::size_t>(n);
  }
  return kOk;
}

int OwnFile::Flush() { return IsOpen() ? FlushHostFile(Fd(handle_)) : kInvalidHandle; }

int OwnFile::Close() {
  if (!IsOpen()) return kOk;
  const int fd = Fd(handle_);
  // handle_ is cleared before close, so the file is never closed twice. EINTR from close is taken
  // as closed.
  handle_ = kNone;
  return close(fd) == 0 || errno == EINTR ? kOk : WinErrorOfErrno(errno);
}

}  // namespace platform
