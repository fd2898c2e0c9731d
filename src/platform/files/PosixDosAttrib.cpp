#include "platform/files/PosixDosAttrib.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/files/FileSystem.h"
#include "platform/errors/PosixErrors.h"

namespace platform {

namespace {

constexpr const char* kName = "user.DOSATTRIB";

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

namespace {

// How often a change reads the value again after another writer changed it under its feet.
constexpr int kRaceTries = 8;

// Reads the value before a change: 0 (present tells whether there is one; nothing stored is no
// failure) or the host's error.
int ReadForChange(const std::string& path, std::string& value, bool& present) {
  present = GetValue(path, false, value);
  if (present || errno == ENODATA) return 0;
  return errno;
}

// The file system keeps no user attributes for this entry. EPERM means so only for entries that
// are neither files nor folders: on those it is a refusal (an immutable file, a sticky folder of
// another owner).
bool KeepsNone(int e, const struct stat& st) {
  if (e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS) return true;
  return e == EPERM && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

int ChangeDosAttrib(const std::string& hostPath, const struct stat& st, uint32_t attr, bool link) {
  const char* path = hostPath.c_str();
  const bool folder = S_ISDIR(st.st_mode);
  const mode_t mode = st.st_mode & 07777;
  // The folder bit follows the entry, and bits a change cannot set are ignored.
  attr = (attr & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive)) | (folder ? kAttrDirectory : 0u);

  // Reading and changing a user attribute takes read and write access to the entry: lend the
  // owner what is missing for the time of the change.
  mode_t during = mode;
  auto lend = [&](mode_t bits) {
    if ((during & bits) == bits) return 0;
    if (chmod(path, during | bits) != 0) return errno;
    during |= bits;
    return 0;
  };
  auto fail = [&](int e) {
    if (during != mode) chmod(path, mode);
    return WinErrorOfErrno(e);
  };

  bool keeps = !link;  // a link keeps no user attributes: only its target's mode changes
  bool stored = false;
  std::string before, value;
  bool present = false;
  if (keeps) {
    int e = ReadForChange(hostPath, before, present);
    if (e == EACCES) {
      if (int le = lend(S_IRUSR | S_IWUSR)) return fail(le);
      e = ReadForChange(hostPath, before, present);
    }
    if (KeepsNone(e, st)) keeps = false;
    else if (e) return fail(e);
  }
  // Another writer (a Samba client setting a time) may change the value between the read and the
  // write: the write only succeeds on the value read, else it reads again and builds on that.
  for (int tries = 0; keeps; ++tries) {
    value = EncodeDosAttrib(before, present, attr);
    if (present && value == before) break;
    if (int le = lend(S_IWUSR)) return fail(le);
    if (lsetxattr(path, kName, value.data(), value.size(), present ? XATTR_REPLACE : XATTR_CREATE) == 0) {
      stored = true;
      break;
    }
    const int e = errno;
    if (KeepsNone(e, st)) {
      keeps = false;
      break;
    }
    if (e != EEXIST && e != ENODATA) return fail(e);
    if (tries + 1 == kRaceTries) return fail(EBUSY);
    if (int re = ReadForChange(hostPath, before, present)) return fail(re);
  }

  // A file's read-only bit also takes the write bits of everyone but the owner, so that the kernel
  // refuses them; the owner keeps his, so that his Windows client may clear the bit through
  // Samba (which refuses writes on the stored bit). Where nothing is kept, only the missing owner
  // write bit can say read-only.
  mode_t wanted = mode;
  if (!folder) {
    if (!(attr & kAttrReadOnly)) wanted = mode | S_IWUSR;
    else wanted = mode & ~mode_t(keeps ? S_IWGRP | S_IWOTH : 0222);
  }
  if (wanted != during && chmod(path, wanted) != 0) {
    const int e = errno;
    // Put back what was there, unless another writer has changed it since.
    std::string now;
    bool nowPresent = false;
    if (stored && ReadForChange(hostPath, now, nowPresent) == 0 && nowPresent && now == value) {
      if (present) lsetxattr(path, kName, before.data(), before.size(), XATTR_REPLACE);
      else lremovexattr(path, kName);
    }
    return fail(e);
  }
  return kOk;
}

}  // namespace platform
