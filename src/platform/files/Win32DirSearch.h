#pragma once
// A folder search of Windows (FindFirstFileExW) behind the DirSearch interface.

#include <windows.h>

#include "platform/files/FileSystem.h"

namespace platform {

// The layer's attributes of what Windows reports. A reparse point counts as one only when it
// stands for another name (a symbolic link, a junction): a walk does not enter it. One that holds
// its own data (a file of the cloud or of deduplication) is an ordinary file or folder.
uint32_t AttributesOf(DWORD attributes, DWORD reparseTag);

class Win32DirSearch : public DirSearch {
 public:
  // Takes the search handle and the entry FindFirstFileExW found, and reads on to the first entry
  // the filter lets through. details: fill size, stamp and read-only (see kFilterFolders and
  // kFindKindsOnly).
  Win32DirSearch(HANDLE search, const WIN32_FIND_DATAW& first, uint32_t filter, bool details);
  ~Win32DirSearch() override;
  Win32DirSearch(const Win32DirSearch&) = delete;
  Win32DirSearch& operator=(const Win32DirSearch&) = delete;

  bool Next(DirEntry& entry) override;
  // No entry passed the filter.
  bool Empty() const { return !havePending_; }

 private:
  bool Advance(DirEntry& entry);

  HANDLE search_;
  WIN32_FIND_DATAW data_;
  bool haveData_ = true;
  uint32_t filter_;
  bool details_;
  DirEntry pending_;
  bool havePending_ = false;
};

}  // namespace platform
