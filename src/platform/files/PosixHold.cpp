#include "platform/files/PosixHold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"

namespace platform {

namespace {

bool Held(int fd, int& err) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file, however it grows
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    err = errno == EAGAIN || errno == EACCES ? kSharingViolation : WinErrorOfErrno(errno);
    return false;
  }
}

// The path still names the file that was opened: nobody erased or replaced it in between.
bool StillNamed(int fd, const std::string& host) {
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::lstat(host.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

int HoldHostFile(const std::string& host, bool create, int& err) {
  // A few rounds: each one lost means another process erased or replaced the file meanwhile.
  for (int round = 0; round < 8; ++round) {
    const int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0666);
    if (fd < 0) {
      err = WinErrorOfErrno(errno);
      return -1;
    }
    if (!Held(fd, err)) {
      ::close(fd);
      return -1;
    }
    if (!StillNamed(fd, host)) {
      ::close(fd);
      continue;
    }
    if (create && ::ftruncate(fd, 0) != 0) {
      err = WinErrorOfErrno(errno);
      ::close(fd);
      return -1;
    }
    err = kOk;
    return fd;
  }
  err = kSharingViolation;
  return -1;
}

}  // namespace platform
