#pragma once
// Every installation of the family on every drive, found in one walk a drive: the support's list
// of which installation holds which version, and whether the maker's page names a newer one.
// Installations count as discovery counts them for each program: a folder holding the program's
// marker folder (not below a folder whose name ends in "!") or its executable. Qt-free.

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace selection {

struct ListedInstallation {
  std::string program;     // the program code
  std::string folder;      // the installation folder, a Windows path
  std::string version;     // as recorded by the tool, or kUnknownVersion
  std::string yearFolder;  // VGL, VGQ, VGi and VJC: the newest data folder of its folder list
  std::string pageVersion; // the program's version on the stored version page, or empty
  bool behind = false;     // the page names a newer version than the one recorded
};

struct Unwalked {
  std::string path;  // a drive ("F:") or a folder on it
  int err = 0;
};

struct Inventory {
  std::vector<char> drives;                 // the drives walked, in order
  std::vector<ListedInstallation> found;    // drive by drive, in the order the walk met them
  std::vector<Unwalked> unwalked;           // drives that could not be walked, folders that could not be searched
  std::string store;                        // the store whose version page was read, or empty
  bool pagePresent = false;
  uint32_t pageStamp = 0;
  bool AnyBehind() const;
};

// Walks each of the drives once and gathers the installations of all ten programs; then reads
// each one's recorded version and year folder, and the version page of store (empty: none).
Inventory TakeInventory(platform::FileSystem& fs, const std::vector<char>& drives, const std::string& store);

// The newest data folder named in a folder list's lines ("1,DANE25"): the name after each line's
// first comma, the largest when runs of digits compare as numbers; empty when none names one.
std::string NewestYearFolder(const std::vector<std::string>& lines);

}  // namespace selection
