#pragma once
// The copy and move of one file behind XferFile, for the folder walks: a walk that has just made
// the target folder knows that no file can be there yet, and spares the lookups of the target; and
// a walk carries each file under its own exact name, so that two names of a folder that differ only
// in letter case never land on one file.

#include <string>

#include "fileops/Reporter.h"
#include "platform/files/FileSystem.h"

namespace fileops::detail {

enum class Target { kMayExist, kInNewFolder };
enum class Name { kAsWindows, kExact };

bool Transfer(platform::FileSystem& fs, Reporter& r, int kind, const std::string& source, const std::string& target,
              Target where, Name name = Name::kAsWindows);

// The last element of a path.
inline std::string LastName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// Looks up path under exactly its spelling: 0 with its entry, or the search's error; a name that is
// there only in another letter case (where the host keeps one spelling) is 2.
int FindExactly(platform::FileSystem& fs, const std::string& path, platform::DirEntry& entry);

}  // namespace fileops::detail
