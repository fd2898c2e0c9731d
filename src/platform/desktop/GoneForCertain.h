#pragma once
// When a menu entry's program is gone: by the same rule on every host, so that an entry never goes
// for a share that is not mounted yet, a folder the operator may not read, or a read error.

#include <string>

#include "platform/files/FileSystem.h"

namespace platform {

// "No such file" for the program target (a Windows path) while every folder on the way to it is
// there up to its installation's folder or the one above it, and that deepest folder shows
// something: a share not mounted yet is an empty folder, at a drive's root or anywhere below it.
// Any other answer (no drive, a folder on the way missing, an empty folder, no access, a read
// error) keeps the entry.
bool GoneForCertain(FileSystem& fs, const std::string& target);

}  // namespace platform
