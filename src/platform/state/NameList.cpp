#include "platform/state/NameList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 ? kOk : WinErrorOfErrno(errno);
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Private to the user, as the log folder beside it is.
int MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST && !IsDir(part))
      return WinErrorOfErrno(errno, kPathNotFound);
  }
  return IsDir(path) ? kOk : kPathNotFound;
}

// The whole file; empty when it is missing.
int ReadAll(const std::string& path, std::string& text) {
  text.clear();
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno == ENOENT ? kOk : WinErrorOfErrno(errno);
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return WinErrorOfErrno(errno);
    if (got == 0) return kOk;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

bool HasLine(const std::string& text, const std::string& name) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t last = end;
    while (last > start && (text[last - 1] == ' ' || text[last - 1] == '\r')) --last;
    if (text.compare(start, last - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

int WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WinErrorOfErrno(errno);
    done += static_cast<std::size_t>(n);
  }
  return kOk;
}

int Flush(int fd) { return fsync(fd) == 0 ? kOk : WinErrorOfErrno(errno); }

// Writes text to path by way of a file of its own that is flushed and renamed over it; then the
// folder is flushed, so that the rename itself survives a power cut.
int ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".new";
  int err = kOk;
  {
    Fd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0) return WinErrorOfErrno(errno);
    err = WriteAll(fd.get(), text);
    if (err == kOk) err = Flush(fd.get());
    const int closed = fd.Release();
    if (err == kOk) err = closed;
  }
  if (err == kOk && rename(temp.c_str(), path.c_str()) != 0) err = WinErrorOfErrno(errno);
  if (err != kOk) {
    unlink(temp.c_str());
    return err;
  }
  Fd folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return WinErrorOfErrno(errno);
  return Flush(folder.get());
}

}  // namespace

int NameListHas(const std::string& path, const std::string& name, bool& has) {
  std::string text;
  const int err = ReadAll(path, text);
  has = err == kOk && HasLine(text, name);
  return err;
}

int NameListAdd(const std::string& path, const std::string& name) {
  if (name.empty() || name.find('\n') != std::string::npos) return kInvalidParameter;
  if (const int err = MakeFolders(FolderOf(path)); err != kOk) return err;
  // The lock file is never removed: a run that removed it could leave a second one locking a new
  // file while a third still holds the old.
  Fd lock(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return WinErrorOfErrno(errno);
  while (flock(lock.get(), LOCK_EX) != 0)
    if (errno != EINTR) return WinErrorOfErrno(errno);

  std::string text;
  if (const int err = ReadAll(path, text); err != kOk) return err;
  if (HasLine(text, name)) return kOk;
  if (!text.empty() && text.back() != '\n') text += '\n';
  return ReplaceFile(path, text + name + "\n");
}

}  // namespace platform
