#include "platform/files/PosixFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"

namespace platform {

namespace {

// A flush that fails tells that written data may be lost: a failed write.
int FlushError(int e) {
  if (e == EIO) return kWriteFault;
  return WinErrorOfErrno(e);
}

// EINVAL and EROFS: the object keeps nothing a flush could put on a disk (a special file, a file
// system without flushes, one mounted read-only). Nothing was written that could be lost.
bool NothingToFlush(int e) { return e == EINVAL || e == EROFS; }

int FlushWith(const std::string& path, int (*flush)(int)) {
  const int fd = ::open(path.empty() ? "/" : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return WinErrorOfErrno(errno, kPathNotFound);
  int err = kOk;
  if (flush(fd) != 0 && !NothingToFlush(errno)) err = FlushError(errno);
  ::close(fd);
  return err;
}

}  // namespace

int FlushHostFile(int fd) {
  if (fd < 0) return kInvalidHandle;
  if (::fdatasync(fd) == 0 || NothingToFlush(errno)) return kOk;
  return FlushError(errno);
}

int FlushHostFolder(const std::string& folder) { return FlushWith(folder, ::fsync); }

int FlushHostVolume(const std::string& path) { return FlushWith(path, ::syncfs); }

}  // namespace platform
