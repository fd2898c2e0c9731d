#pragma once
// Copy, move and delete of single files, of the files of a folder that match a mask, and of folder
// trees; the access probe of a folder and the setting aside of an existing folder. Failures the
// caller tests come back as results and status texts; failures nobody expects (block reads and
// writes, closing, the erase after a move, removing the probe folder) raise platform::IoError.

#include <string>

#include "fileops/Reporter.h"
#include "platform/files/FileSystem.h"

namespace fileops {

enum Kind : int { kDelete = 0, kCopy = 1, kMove = 2 };

inline constexpr std::size_t kBlockSize = 50000;

// True when at least one entry of any kind matches the path or pattern.
bool Exists(platform::FileSystem& fs, const std::string& path);

// Hands each entry that pattern matches to each. 0 when the listing came to its end; else the error
// of a search that could not begin (2 or 3 where nothing matches or the folder is not there) or of
// a listing the host cut short, which would leave entries unseen.
template <class Each>
int ForEachEntry(platform::FileSystem& fs, const std::string& pattern, uint32_t filter, Each&& each) {
  int err = 0;
  auto search = fs.Find(pattern, filter, err);
  if (!search) return err;
  platform::DirEntry entry;
  while (search->Next(entry)) each(entry);
  return search->Error();
}

bool XferFile(platform::FileSystem& fs, Reporter& r, int kind, const std::string& source, const std::string& target);

// The walks carry every entry under its own exact name (two names that differ only in letter case
// each to its own), or stop at once with a status that names the entry they cannot carry: a file
// that cannot be read (a pipe, a socket, a device among them), a folder that is there and cannot be
// listed or made, a path past the limits. A source folder that is not there has nothing to carry.
bool CopyMask(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir, const std::string& mask,
              const std::string& targetDir);

// A delete or a move never walks through a link to a folder, the source folder included: a delete
// removes the link itself, a move stops at it.
bool CopyTree(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir,
              const std::string& targetDir);

// folder ends with a backslash. True when no folder can be made in it (no access).
bool ProbeAccess(platform::FileSystem& fs, Reporter& r, const std::string& folder);

// Renames an existing entry to the first free path + "-aa" ... "-zz". Answers the new path, or the
// empty text when nothing was there or no name could be given.
std::string MoveAside(platform::FileSystem& fs, Reporter& r, const std::string& path);

}  // namespace fileops
