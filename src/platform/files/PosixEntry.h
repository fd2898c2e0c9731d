#pragma once
// How a host directory entry looks to Windows: attributes, size and packed local stamp.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/files/DosAttribFormat.h"
#include "platform/files/FileSystem.h"

namespace platform {

// The packed local date and time of a host time, held within the range a stamp can show
// (1980-01-01 to 2107-12-31).
uint32_t LocalStamp(const struct timespec& t);

// True for the host's pseudo file systems /proc, /sys and /dev, seen as entries of the host's "/":
// reported as system folders so that walks that skip system entries pass them by.
bool IsPseudoFsName(const char* name);

// Fills attr, size and stamp of an entry from its lstat `lst`; for a link, `target` is the stat of
// what it leads to (nullptr when it leads nowhere); `stored` what the entry's extended attribute
// holds. A link to a folder is a folder with the reparse-point attribute. Read-only is the stored
// bit, or for a file also a missing owner write bit; archive is the stored bit where a value is
// stored, else set for files; hidden is also a name that begins with a dot.
void DescribeEntry(const char* hostName, const struct stat& lst, const struct stat* target, StoredAttrib stored,
                   DirEntry& entry);

inline bool OwnerWritable(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

// A file that Windows would not let be written, erased or replaced.
inline bool ReadOnlyFile(const struct stat& st, StoredAttrib stored) {
  return !OwnerWritable(st) || (stored.valid && (stored.attr & kAttrReadOnly));
}

}  // namespace platform
