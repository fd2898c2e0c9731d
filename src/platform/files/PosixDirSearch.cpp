#include "platform/files/PosixDirSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>

#include "platform/errors/PosixErrors.h"
#include "platform/text/NameForm.h"
#include "platform/files/PosixDosAttrib.h"
#include "platform/files/PosixEntry.h"

namespace platform {

namespace {

// ASCII that Windows allows in a name.
constexpr auto kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = true;
  for (unsigned char c : std::string_view("\\/:*?\"<>|")) t[c] = false;
  return t;
}();

// A host name that is its own form (NameForm.h), as nearly every name is: plain ASCII, not ending in
// a dot or a space.
bool IsPlainName(const char* s, std::size_t& len) {
  bool plain = true;
  const char* p = s;
  for (; *p; ++p) plain &= kPlain[static_cast<unsigned char>(*p)];
  len = static_cast<std::size_t>(p - s);
  return plain && len > 0 && p[-1] != ' ' && p[-1] != '.';
}

}  // namespace

constexpr std::size_t kBufferSize = 32 * 1024;

PosixDirSearch::PosixDirSearch(int fd, std::string folder, Wildcard pattern, uint32_t filter, Options options,
                               const struct stat* hostRoot)
    : fd_(fd), buffer_(new char[kBufferSize]), haveHostRoot_(hostRoot != nullptr), folder_(std::move(folder)),
      pattern_(std::move(pattern)), filter_(filter), options_(options) {
  if (hostRoot) hostRoot_ = *hostRoot;
}

PosixDirSearch::~PosixDirSearch() { close(fd_); }

bool PosixDirSearch::NextRaw(const char*& name, unsigned char& type) {
  if (at_ >= filled_) {
    // The folder is read in large blocks straight from the kernel: a walk does little else.
    ssize_t n = getdents64(fd_, buffer_.get(), kBufferSize);
    if (n < 0) error_ = WinErrorOfErrno(errno);
    if (n <= 0) return false;
    filled_ = static_cast<std::size_t>(n);
    at_ = 0;
  }
  auto* de = reinterpret_cast<dirent64*>(buffer_.get() + at_);
  at_ += de->d_reclen;
  name = de->d_name;
  type = de->d_type;
  return true;
}

bool PosixDirSearch::IsHostRoot() {
  if (isHostRoot_ < 0) {
    struct stat st;
    isHostRoot_ = haveHostRoot_ && fstat(fd_, &st) == 0 && st.st_dev == hostRoot_.st_dev && st.st_ino == hostRoot_.st_ino;
  }
  return isHostRoot_ == 1;
}

bool PosixDirSearch::Next(DirEntry& entry) {
  // Hidden and system bits matter when the filter would skip such entries, or when the caller
  // wants every detail.
  const bool filterSkipsHidden = (filter_ & kAttrHidden) == 0;
  const bool filterSkipsSystem = (filter_ & kAttrSystem) == 0;
  const char* hn;
  unsigned char type;
  while (NextRaw(hn, type)) {
    const bool dots = hn[0] == '.' && (hn[1] == '\0' || (hn[1] == '.' && hn[2] == '\0'));
    if (dots && !options_.listDots) continue;

    std::size_t len;
    if (IsPlainName(hn, len) || dots) entry.name.assign(hn, len);
    else entry.name = ToolNameOfUtf8(hn);
    if (!pattern_.Matches(entry.name)) continue;
    matched_ = true;

    // What kind of entry, from the folder listing where the host tells it.
    struct stat lst;
    bool haveLst = false;
    if (type == DT_UNKNOWN) {
      if (fstatat(fd_, hn, &lst, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;  // gone meanwhile
        error_ = WinErrorOfErrno(errno);
        return false;
      }
      haveLst = true;
      type = S_ISDIR(lst.st_mode) ? DT_DIR : S_ISLNK(lst.st_mode) ? DT_LNK : DT_REG;
    }

    uint32_t attr = 0;
    struct stat target;
    bool haveTarget = false;
    if (type == DT_DIR) {
      attr = kAttrDirectory;
    } else if (type == DT_LNK) {
      haveTarget = fstatat(fd_, hn, &target, 0) == 0;
      attr = !haveTarget ? kAttrReparse | kAttrArchive
             : S_ISDIR(target.st_mode) ? kAttrDirectory | kAttrReparse
                                       : kAttrArchive;
    } else {
      attr = kAttrArchive;
    }
    if (hn[0] == '.' && !dots) attr |= kAttrHidden;
    if (type == DT_DIR && IsPseudoFsName(hn) && IsHostRoot()) attr |= kAttrSystem;

    const bool needDos = !dots && !noXattrs_ &&
                         (options_.details || (filterSkipsHidden && !(attr & kAttrHidden)) ||
                          (filterSkipsSystem && !(attr & kAttrSystem)));
    const StoredAttrib stored = needDos ? ReadDosAttribAt(fd_, folder_, hn, noXattrs_) : StoredAttrib{};
    attr |= stored.attr & (kAttrHidden | kAttrSystem);
    if (!PassesFilter(attr, filter_)) continue;

    if (options_.details) {
      if (!haveLst && fstatat(fd_, hn, &lst, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;
        error_ = WinErrorOfErrno(errno);
        return false;
      }
      DescribeEntry(hn, lst, haveTarget ? &target : nullptr, stored, entry);
      // The listing's view of hidden and system (pseudo file systems) stays.
      entry.attr |= attr & (kAttrHidden | kAttrSystem);
    } else {
      entry.attr = attr;
      entry.size = 0;
      entry.stamp = 0;
    }
    lastHost_ = hn;
    return true;
  }
  return false;
}

bool SingleEntrySearch::Next(DirEntry& entry) {
  if (done_) return false;
  done_ = true;
  entry = entry_;
  return true;
}

}  // namespace platform
