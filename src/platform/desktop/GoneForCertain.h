#pragma once
// When a menu entry's program is gone: by the same rule on every host, so that an entry never goes
// for a share that is not mounted yet, a folder the operator may not read, or a read error.

#include <string>

#include "platform/files/FileSystem.h"

namespace platform {

// "No such file" for the program target (a Windows path) while its installation's parent folder
// is there; an installation folder right in a drive's root counts only when that root is not
// empty, for a share not mounted yet is an empty folder. Any other answer (no drive, a folder on
// the way missing, no access, a read error) keeps the entry.
bool GoneForCertain(FileSystem& fs, const std::string& target);

}  // namespace platform
