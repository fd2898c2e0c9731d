/*
 * Lists a host folder one matching entry at a time. Each readdir name is turned into Windows-1250,
 * matched against the wildcard, given attributes from its type, its leading dot and its extended
 * attribute, and checked against the filter. Only then, and only when details are asked for, is it
 * stat'ed for size and stamp. The DIR handle is owned and closed by the destructor, and fd_ is its
 * descriptor, so every fstatat resolves names inside the open folder. SingleEntrySearch hands out
 * its one stored entry once.
 */
#include "platform/PosixDirSearch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/Cp1250.h"
#include "platform/DosAttrib.h"
#include "platform/HostEntry.h"

namespace platform {

namespace {

// ORs every byte together in one pass, giving both the length and whether any byte has the high
// bit set: "abc" gives len 3 and true, while any UTF-8 multibyte name gives false.
bool IsAscii(const char* s, std::size_t& len) {
  unsigned char bits = 0;
  const char* p = s;
  for (; *p; ++p) bits |= static_cast<unsigned char>(*p);
  len = static_cast<std::size_t>(p - s);
  return bits < 0x80;
}

}  // namespace

PosixDirSearch::PosixDirSearch(DIR* dir, std::string folder, Wildcard pattern, uint32_t filter, Options options)
    : dir_(dir), fd_(dirfd(dir)), folder_(std::move(folder)), pattern_(std::move(pattern)), filter_(filter),
      options_(options) {}

PosixDirSearch::~PosixDirSearch() { closedir(dir_); }

bool PosixDirSearch::Next(DirEntry& entry) {
  // Hidden and system bits matter when the filter would skip such entries, or when the caller
  // wants every detail.
  const bool filterSkipsHidden = (filter_ & kAttrHidden) == 0;
  const bool filterSkipsSystem = (filter_ & kAttrSystem) == 0;
  while (dirent* de = readdir(dir_)) {
    const char* hn = de->d_name;
    // True only for exactly "." or "..", so "..x" is an ordinary dot-named, hidden entry.
    const bool dots = hn[0] == '.' && (hn[1] == '\0' || (hn[1] == '.' && hn[2] == '\0'));
    if (dots && !options_.listDots) continue;

    std::size_t len;
    // A pure ASCII name is copied as it is and skips the conversion.
    if (IsAscii(hn, len)) entry.name.assign(hn, len);
    else entry.name = Utf8ToCp1250(hn);
    if (!pattern_.Matches(entry.name)) continue;

    // What kind of entry, from the folder listing where the host tells it.
    unsigned char type = de->d_type;
    struct stat lst;
    bool haveLst = false;
    // Some file systems give no type in the listing, so lstat fills it in. The result is kept in
    // lst so the details step need not stat again, and an entry removed since readdir is skipped.
    if (type == DT_UNKNOWN) {
      if (fstatat(fd_, hn, &lst, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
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
      // A dangling link reads as a reparse-point file, a link to a folder as a folder and reparse
      // point, and a link to a file as a plain archive file.
      attr = !haveTarget ? kAttrReparse | kAttrArchive
             : S_ISDIR(target.st_mode) ? kAttrDirectory | kAttrReparse
                                       : kAttrArchive;
    } else {
      attr = kAttrArchive;
    }
    if (hn[0] == '.' && !dots) attr |= kAttrHidden;
    if (options_.hostRoot && type == DT_DIR && IsPseudoFsName(hn)) attr |= kAttrSystem;

    // The extended attribute is read only when it can change the outcome: the filter would skip
    // hidden or system entries and the entry is not already marked so, or the caller wants
    // details.
    const bool needDos = !dots && !noXattrs_ &&
                         (options_.details || (filterSkipsHidden && !(attr & kAttrHidden)) ||
                          (filterSkipsSystem && !(attr & kAttrSystem)));
    uint32_t dosBits = needDos ? ReadDosAttribAt(fd_, folder_, hn, noXattrs_) : 0;
    attr |= dosBits;
    if (!PassesFilter(attr, filter_)) continue;

    if (options_.details) {
      // Stat'ed only after the filter has passed, so skipped entries cost no call; an entry that
      // vanished meanwhile is skipped.
      if (!haveLst && fstatat(fd_, hn, &lst, AT_SYMLINK_NOFOLLOW) != 0) continue;
      DescribeEntry(hn, lst, haveTarget ? &target : nullptr, dosBits, entry);
      // The listing's view of hidden and system (pseudo file systems) stays.
      entry.attr |= attr & (kAttrHidden | kAttrSystem);
    } else {
      entry.attr = attr;
      entry.size = 0;
      entry.stamp = 0;
    }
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
