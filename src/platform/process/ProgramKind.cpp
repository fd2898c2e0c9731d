#include "platform/process/ProgramKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"

namespace platform {

namespace {

// A Windows program carries a second header after its DOS stub. Its offset at 0x3C means that only
// when the relocation table starts at 0x40 or later: in an older DOS program those bytes are code
// or data. LE and LX programs (DOS extenders) run as DOS programs through their stub, as Windows
// runs them; only PE and NE programs are Windows programs.
bool HasWindowsHeader(int fd, const std::string& head) {
  if (head.size() < 0x40) return false;
  uint16_t relocations = 0;
  std::memcpy(&relocations, head.data() + 0x18, 2);  // little-endian on every host we build for
  if (relocations < 0x40) return false;
  uint32_t offset = 0;
  std::memcpy(&offset, head.data() + 0x3C, 4);
  char sig[4];
  ssize_t n;
  do {
    n = pread(fd, sig, sizeof sig, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 2) return false;
  if (n == 4 && std::memcmp(sig, "PE\0\0", 4) == 0) return true;
  return std::memcmp(sig, "NE", 2) == 0;
}

bool HasExtension(const std::string& name, const char* ext) {
  return name.size() >= 4 && UpperAZ(name.substr(name.size() - 4)) == ext;
}

}  // namespace

bool HasComExtension(const std::string& name) { return HasExtension(name, ".COM"); }

int KindOfProgram(const std::string& hostPath, ProgramKind& kind, std::string& head) {
  kind = ProgramKind::kNone;
  // Not blocking: an installer in the store that is a pipe would keep the window waiting for ever.
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return WinErrorOfErrno(errno);
  struct stat st;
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
  if (head.size() >= 2 && (head.compare(0, 2, "MZ") == 0 || head.compare(0, 2, "ZM") == 0))
    kind = HasWindowsHeader(fd, head) ? ProgramKind::kWindows : ProgramKind::kDos;
  else if (head.size() >= 2 && head[0] == '#' && head[1] == '!')
    kind = ProgramKind::kScript;
  else if (!head.empty() && (HasComExtension(hostPath) || HasExtension(hostPath, ".EXE")) &&
           head.compare(0, 4, "\x7f" "ELF") != 0)
    kind = ProgramKind::kDos;  // DOS loads a file without a signature as a .COM image, whatever its
                               // name; also with an execute bit, as every file on a FAT disk has
  else if (executable)
    kind = ProgramKind::kHost;
  close(fd);
  return kOk;
}

}  // namespace platform
