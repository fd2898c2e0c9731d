#pragma once
// How a host directory entry looks to Windows: attributes, size and packed local stamp.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace platform {

// The packed local date and time of a host time, held within the range a stamp can show
// (1980-01-01 to 2107-12-31).
uint32_t LocalStamp(const struct timespec& t);

// True for the host's pseudo file systems /proc, /sys and /dev, seen as entries of the host's "/":
// reported as system folders so that walks that skip system entries pass them by.
bool IsPseudoFsName(const char* name);

// Fills attr, size and stamp of an entry from its lstat `lst`; for a link, `target` is the stat of
// what it leads to (nullptr when it leads nowhere). dosBits are the hidden/system bits kept in the
// entry's extended attribute. A link to a folder is a folder with the reparse-point attribute.
void DescribeEntry(const char* hostName, const struct stat& lst, const struct stat* target, uint32_t dosBits,
                   DirEntry& entry);

// Read-only is the absence of the owner's write bit.
inline bool OwnerWritable(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

}  // namespace platform
