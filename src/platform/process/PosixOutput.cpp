/*
 * Keeps a started program's output in an unnamed temporary file and reads back its end, turned
 * into one Windows-1250 line by LastOutputLine and Utf8ToCp1250.
 */
#include "platform/process/PosixOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors/PosixErrors.h"
#include "platform/errors/Errors.h"
#include "platform/process/ProgramOutput.h"
#include "platform/text/Cp1250.h"

namespace platform {

int OpenOutput(int& fd) {
  const char* t = std::getenv("TMPDIR");
  const std::string base = t && *t == '/' ? t : "/tmp";
  fd = open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return kOk;
  // A file system without unnamed files: a named one, unnamed at once.
  std::string name = base + "/vomar-output-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return WinErrorOfErrno(errno, kPathNotFound);
  // It is unlinked at once, so the data lives only as long as its descriptors.
  unlink(name.c_str());
  return kOk;
}

std::string OutputTail(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return {};
  char buf[4096];
  // Only the last 4096 bytes are read: a 10000-byte file is read from offset 5904, and a smaller
  // one from 0.
  const off_t from = st.st_size > static_cast<off_t>(sizeof buf) ? st.st_size - static_cast<off_t>(sizeof buf) : 0;
  ssize_t n;
  do {
    n = pread(fd, buf, sizeof buf, from);
  } while (n < 0 && errno == EINTR);
  return n <= 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

std::string LastLine(int fd) { return Utf8ToCp1250(LastOutputLine(OutputTail(fd))); }

}  // namespace platform
