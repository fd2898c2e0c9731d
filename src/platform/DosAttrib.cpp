#include "platform/DosAttrib.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/HostErrors.h"

namespace platform {

namespace {

constexpr const char* kName = "user.DOSATTRIB";
constexpr uint32_t kKept = kAttrHidden | kAttrSystem;

// EPERM: links and special files take no user attributes.
bool Unsupported(int e) { return e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS || e == EPERM; }

// getxattrat (Linux 6.13) reads an entry's attribute relative to its open folder, which spares
// the kernel a walk of the whole path for every entry of a search. Older kernels fall back.
#if defined(SYS_getxattrat)
constexpr bool kHaveGetxattrat = true;
#elif defined(__x86_64__) || defined(__aarch64__)
#define SYS_getxattrat 464
constexpr bool kHaveGetxattrat = true;
#else
#define SYS_getxattrat 0
constexpr bool kHaveGetxattrat = false;
#endif
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
std::atomic<bool> gNoGetxattrat{false};

ssize_t GetAt(int dirFd, const char* name, char* buf, std::size_t size) {
  XattrArgs args{reinterpret_cast<uintptr_t>(buf), static_cast<uint32_t>(size), 0};
  return syscall(SYS_getxattrat, dirFd, name, AT_SYMLINK_NOFOLLOW, kName, &args, sizeof args);
}

}  // namespace

uint32_t ParseDosAttrib(const char* value, std::size_t size) {
  char text[32];
  std::size_t n = 0;
  while (n < size && n + 1 < sizeof text && value[n] != '\0') {
    text[n] = value[n];
    ++n;
  }
  text[n] = '\0';
  if (n < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  char* end = nullptr;
  unsigned long bits = std::strtoul(text + 2, &end, 16);
  if (end == text + 2) return 0;
  return static_cast<uint32_t>(bits) & kKept;
}

uint32_t ReadDosAttrib(const std::string& hostPath) {
  char buf[256];
  ssize_t n = lgetxattr(hostPath.c_str(), kName, buf, sizeof buf);
  if (n < 0 && errno == ERANGE) {
    // A long Samba blob: the ASCII part at its start is all that counts.
    char big[4096];
    n = lgetxattr(hostPath.c_str(), kName, big, sizeof big);
    return n > 0 ? ParseDosAttrib(big, static_cast<std::size_t>(n)) : 0;
  }
  return n > 0 ? ParseDosAttrib(buf, static_cast<std::size_t>(n)) : 0;
}

uint32_t ReadDosAttribAt(int dirFd, const std::string& folder, const char* name, bool& unsupported) {
  char buf[256];
  if (kHaveGetxattrat && !gNoGetxattrat.load(std::memory_order_relaxed)) {
    ssize_t n = GetAt(dirFd, name, buf, sizeof buf);
    if (n > 0) return ParseDosAttrib(buf, static_cast<std::size_t>(n));
    if (n == 0) return 0;
    int e = errno;
    if (e == ENODATA) return 0;
    if (e == ENOTSUP || e == EOPNOTSUPP) {
      unsupported = true;
      return 0;
    }
    // An older kernel (ENOSYS) or a sandbox that refuses calls it does not know (EPERM): ask by
    // path from now on. Any other failure is asked again by path below.
    if (e == ENOSYS || e == EPERM) gNoGetxattrat.store(true, std::memory_order_relaxed);
  }
  std::string path = folder;
  path += '/';
  path += name;
  ssize_t n = lgetxattr(path.c_str(), kName, buf, sizeof buf);
  if (n < 0) {
    if (errno == ENOTSUP || errno == EOPNOTSUPP) unsupported = true;
    if (errno == ERANGE) return ReadDosAttrib(path);
    return 0;
  }
  return ParseDosAttrib(buf, static_cast<std::size_t>(n));
}

int WriteDosAttrib(const std::string& hostPath, uint32_t attr) {
  uint32_t bits = attr & kKept;
  if (bits == 0) {
    if (lremovexattr(hostPath.c_str(), kName) == 0 || errno == ENODATA || Unsupported(errno)) return kOk;
    return WinErrorOfErrno(errno);
  }
  char text[16];
  int len = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(bits));
  if (lsetxattr(hostPath.c_str(), kName, text, static_cast<std::size_t>(len), 0) == 0 || Unsupported(errno))
    return kOk;
  return WinErrorOfErrno(errno);
}

}  // namespace platform
