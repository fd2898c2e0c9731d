/*
 * Turns host stat data into the Windows view of an entry. LocalStamp packs a time as local time,
 * and IsPseudoFsName picks the names proc, sys and dev. DescribeEntry merges an lstat, a link's
 * target stat and the stored DOS bits into attr, size and stamp.
 */
#include "platform/files/PosixEntry.h"

#include <cstring>
#include <ctime>

#include "platform/text/Format.h"

namespace platform {

uint32_t LocalStamp(const struct timespec& t) {
  struct tm tm;
  time_t secs = t.tv_sec;
  // When localtime_r fails, the stamp is packed from a default LocalTime.
  if (!localtime_r(&secs, &tm)) return PackStamp(LocalTime{});
  return FileStamp(LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

bool IsPseudoFsName(const char* name) {
  return std::strcmp(name, "proc") == 0 || std::strcmp(name, "sys") == 0 || std::strcmp(name, "dev") == 0;
}

void DescribeEntry(const char* hostName, const struct stat& lst, const struct stat* target, StoredAttrib stored,
                   DirEntry& entry) {
  const struct stat* st = &lst;
  uint32_t attr = 0;
  if (S_ISLNK(lst.st_mode)) {
    if (target && S_ISDIR(target->st_mode)) attr |= kAttrDirectory | kAttrReparse;
    else if (!target) attr |= kAttrReparse;
    // A link that leads somewhere takes its size, stamp and owner write bit from its target.
    if (target) st = target;
  } else if (S_ISDIR(lst.st_mode)) {
    attr |= kAttrDirectory;
  }
  const bool folder = attr & kAttrDirectory;
  if (stored.valid) attr |= stored.attr & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
  else if (!folder) attr |= kAttrArchive;
  // This is ORed in, so a missing owner write bit makes a file read-only even when the stored bits
  // clear it.
  if (!folder && !OwnerWritable(*st)) attr |= kAttrReadOnly;
  bool dots = hostName[0] == '.' && (hostName[1] == '\0' || (hostName[1] == '.' && hostName[2] == '\0'));
  if (hostName[0] == '.' && !dots) attr |= kAttrHidden;
  entry.attr = attr;
  // A folder, or a link that leads nowhere, reports size 0.
  const bool noData = (attr & kAttrDirectory) || (!target && S_ISLNK(lst.st_mode));
  entry.size = noData ? 0 : static_cast<uint64_t>(st->st_size);
  entry.stamp = LocalStamp(st->st_mtim);
}

}  // namespace platform
