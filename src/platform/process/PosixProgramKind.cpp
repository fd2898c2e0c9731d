/*
 * Reads up to 512 leading bytes of a host file into head and lets KindOfBytes classify it, passing
 * a reader for more bytes and whether any execute bit is set.
 */
#include "platform/process/ProgramKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"

namespace platform {

int KindOfProgram(const std::string& hostPath, ProgramKind& kind, std::string& head) {
  kind = ProgramKind::kNone;
  // Not blocking: an installer in the store that is a pipe would keep the window waiting for ever.
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return WinErrorOfErrno(errno);
  struct stat st;
  // Folders, devices and pipes are refused before any read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kCantAccessFile;
  }
  char buf[512];
  ssize_t n;
  do {
    n = read(fd, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    int e = errno;
    close(fd);
    return WinErrorOfErrno(e);
  }
  head.assign(buf, static_cast<std::size_t>(n));
  const bool executable = st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH);
  // The reader returns up to four bytes at offset, fewer or none past the end or on error. fd
  // stays open until KindOfBytes returns.
  kind = KindOfBytes(head, [fd](uint32_t offset) {
    char sig[4];
    ssize_t got;
    do {
      got = pread(fd, sig, sizeof sig, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return std::string(sig, got > 0 ? static_cast<std::size_t>(got) : 0);
  }, hostPath, executable);
  close(fd);
  return kOk;
}

}  // namespace platform
