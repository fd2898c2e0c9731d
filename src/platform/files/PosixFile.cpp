#include "platform/files/PosixFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/files/PosixFlush.h"

namespace platform {

PosixFile::~PosixFile() {
  if (fd_ >= 0) ::close(fd_);
}

int PosixFile::Read(char* buffer, std::size_t want, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return kInvalidHandle;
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
    if (n == 0) return kDiskFull;
    written += static_cast<std::size_t>(n);
  }
  // A long write (a download) hands its bytes to the disk as it goes, so that a flush at its end
  // waits for the last stretch only, not for the whole file. Only a hint: a failure shows in the
  // flush.
  unsent_ += written;
  if (unsent_ >= kWriteBehind) {
    unsent_ = 0;
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  return kOk;
}

namespace {

// The kernel cannot copy between these two files at all (other file systems, a kernel without the
// call): asking again for every block would only fail again.
bool KernelCannotCopy(int e) { return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF; }

// The most one read, write or copy call of Linux moves (INT_MAX less a page). A larger request is
// cut to it anyway, and one whose end would pass the largest file offset is refused (EOVERFLOW).
constexpr std::size_t kKernelCallLimit = 0x7ffff000;

}  // namespace

ssize_t PosixFile::KernelCopy(int from, int to, std::size_t size) {
  return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

int PosixFile::CopyBlock(File& to, std::size_t want, char* buffer, std::size_t bufferSize, std::size_t& copied) {
  auto* host = dynamic_cast<PosixFile*>(&to);
  if (host == nullptr || !kernelCopies_ || fd_ < 0 || host->fd_ < 0)
    return File::CopyBlock(to, want, buffer, bufferSize, copied);
  copied = 0;
  for (;;) {
    const ssize_t n = KernelCopy(fd_, host->fd_, std::min(want, kKernelCallLimit));
    // A block may come short of want (a full disk, a signal, the call's limit): the next one goes on
    // from there. Only nothing is the end.
    if (n > 0) {
      copied = static_cast<std::size_t>(n);
      kernelCopied_ = true;
      return kOk;
    }
    // Nothing from a file the kernel has copied from is its end, without asking a read.
    if (n == 0 && kernelCopied_) return kOk;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && KernelCannotCopy(errno)) kernelCopies_ = false;
    // The block through the buffer. After nothing from a file the kernel has not copied from, it
    // tells the end of the file from a file the kernel copies nothing of (some report no size).
    // After a failure it finds the side that failed, which the kernel's error does not tell (EIO),
    // and answers the read's or the write's own error number.
    const int err = File::CopyBlock(to, want, buffer, bufferSize, copied);
    if (n == 0 && copied > 0) kernelCopies_ = false;
    return err;
  }
}

int PosixFile::Flush() { return FlushHostFile(fd_); }

int PosixFile::Close() {
  if (fd_ < 0) return kInvalidHandle;
  int fd = fd_;
  fd_ = -1;
  // close() is not retried on EINTR: the descriptor is gone either way on Linux.
  if (::close(fd) != 0 && errno != EINTR) return errno == EIO ? kWriteFault : WinErrorOfErrno(errno);
  return kOk;
}

}  // namespace platform
