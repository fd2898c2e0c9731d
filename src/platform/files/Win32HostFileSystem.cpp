/*
 * Hands out a Win32FileSystem as the host file system and ignores the drive map.
 */
#include "platform/files/HostFileSystem.h"
#include "platform/files/Win32FileSystem.h"

namespace platform {

std::unique_ptr<FileSystem> MakeHostFileSystem(const DriveMap&) { return std::make_unique<Win32FileSystem>(); }

}  // namespace platform
