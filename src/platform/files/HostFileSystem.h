#pragma once
// The file system of the host this build is for: on a POSIX host PosixFileSystem over the drive
// map, on Windows the machine's own (Win32FileSystem), whose letters are Windows' to give and
// which reads no map.

#include <memory>

#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"

namespace platform {

std::unique_ptr<FileSystem> MakeHostFileSystem(const DriveMap& drives);

}  // namespace platform
