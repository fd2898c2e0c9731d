/*
 * Answers the host file system as a PosixFileSystem over the given drive map.
 */
#include "platform/files/HostFileSystem.h"
#include "platform/files/PosixFileSystem.h"

namespace platform {

std::unique_ptr<FileSystem> MakeHostFileSystem(const DriveMap& drives) {
  return std::make_unique<PosixFileSystem>(drives);
}

}  // namespace platform
