#include "platform/DosAttrib.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/HostErrors.h"

namespace platform {

namespace {

constexpr const char* kName = "user.DOSATTRIB";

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

ssize_t Get(const std::string& path, bool follow, char* buf, std::size_t size) {
  return follow ? getxattr(path.c_str(), kName, buf, size) : lgetxattr(path.c_str(), kName, buf, size);
}

// The whole value, however long; false with errno set when there is none or it cannot be read.
bool GetValue(const std::string& path, bool follow, std::string& value) {
  char buf[256];
  ssize_t n = Get(path, follow, buf, sizeof buf);
  if (n >= 0) {
    value.assign(buf, static_cast<std::size_t>(n));
    return true;
  }
  // A value past the buffer: ask its size, and again if it grew meanwhile.
  for (int tries = 0; tries < 3 && errno == ERANGE; ++tries) {
    ssize_t size = Get(path, follow, nullptr, 0);
    if (size < 0) return false;
    std::vector<char> big(static_cast<std::size_t>(size) + 1);
    n = Get(path, follow, big.data(), big.size());
    if (n >= 0) {
      value.assign(big.data(), static_cast<std::size_t>(n));
      return true;
    }
  }
  return false;
}

}  // namespace

StoredAttrib ReadDosAttrib(const std::string& hostPath, bool follow) {
  std::string value;
  return GetValue(hostPath, follow, value) ? ParseDosAttrib(value) : StoredAttrib{};
}

StoredAttrib ReadDosAttribAt(int dirFd, const std::string& folder, const char* name, bool& unsupported) {
  char buf[256];
  if (kHaveGetxattrat && !gNoGetxattrat.load(std::memory_order_relaxed)) {
    ssize_t n = GetAt(dirFd, name, buf, sizeof buf);
    if (n >= 0) return ParseDosAttrib(std::string_view(buf, static_cast<std::size_t>(n)));
    int e = errno;
    if (e == ENODATA) return {};
    if (e == ENOTSUP || e == EOPNOTSUPP) {
      unsupported = true;
      return {};
    }
    // An older kernel (ENOSYS) or a sandbox that refuses calls it does not know (EPERM): ask by
    // path from now on. Any other failure (a long value included) is asked again by path below.
    if (e == ENOSYS || e == EPERM) gNoGetxattrat.store(true, std::memory_order_relaxed);
  }
  std::string path = folder;
  path += '/';
  path += name;
  std::string value;
  if (GetValue(path, false, value)) return ParseDosAttrib(value);
  if (errno == ENOTSUP || errno == EOPNOTSUPP) unsupported = true;
  return {};
}

int ChangeDosAttrib(const std::string& hostPath, const struct stat& st, uint32_t attr) {
  const char* path = hostPath.c_str();
  const bool folder = S_ISDIR(st.st_mode);
  const mode_t mode = st.st_mode & 07777;
  const mode_t wanted = folder ? mode : (attr & kAttrReadOnly) ? mode & ~mode_t(0222) : mode | S_IWUSR;

  std::string before;
  bool present = GetValue(hostPath, false, before);
  const bool keepsValues = present || errno == ENODATA;
  const std::string value = EncodeDosAttrib(before, present, attr | (folder ? uint32_t(kAttrDirectory) : 0u));
  const bool store = keepsValues && !(present && value == before);

  // Changing a user attribute takes write access to the entry: lend the owner the write bit for it.
  const mode_t during = store && !(mode & S_IWUSR) ? mode | S_IWUSR : mode;
  if (during != mode && chmod(path, during) != 0) return WinErrorOfErrno(errno);
  if (store && lsetxattr(path, kName, value.data(), value.size(), 0) != 0 && !Unsupported(errno)) {
    int e = errno;
    if (during != mode) chmod(path, mode);
    return WinErrorOfErrno(e);
  }
  if (wanted != during && chmod(path, wanted) != 0) {
    int e = errno;
    if (store) {
      if (present) lsetxattr(path, kName, before.data(), before.size(), 0);
      else lremovexattr(path, kName);
    }
    if (during != mode) chmod(path, mode);
    return WinErrorOfErrno(e);
  }
  return kOk;
}

}  // namespace platform
