/*
 * Wraps one host file descriptor, owned from construction until Close or destruction, and answers
 * Windows error numbers: EIO becomes a read or write fault, and other errno values go through
 * WinErrorOfErrno.
 */
#include "platform/PosixFile.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Errors.h"
#include "platform/HostErrors.h"

namespace platform {

PosixFile::~PosixFile() {
  if (fd_ >= 0) ::close(fd_);
}

int PosixFile::Read(char* buffer, std::size_t want, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return kInvalidHandle;
  // Loops until want bytes arrive or the file ends, retrying interrupted reads; kOk with got below
  // want means end of file.
  while (got < want) {
    ssize_t n = ::read(fd_, buffer + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EIO ? kReadFault : WinErrorOfErrno(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return kOk;
}

int PosixFile::Write(const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  if (fd_ < 0) return kInvalidHandle;
  while (written < size) {
    ssize_t n = ::write(fd_, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EIO ? kWriteFault : WinErrorOfErrno(errno);
    }
    // A write that takes no bytes is reported as a full disk.
    if (n == 0) return kDiskFull;
    written += static_cast<std::size_t>(n);
  }
  return kOk;
}

int PosixFile::Close() {
  if (fd_ < 0) return kInvalidHandle;
  int fd = fd_;
  // fd_ is cleared first, so a second Close or the destructor never closes the number again.
  fd_ = -1;
  // close() is not retried on EINTR: the descriptor is gone either way on Linux.
  if (::close(fd) != 0 && errno != EINTR) return errno == EIO ? kWriteFault : WinErrorOfErrno(errno);
  return kOk;
}

}  // namespace platform
