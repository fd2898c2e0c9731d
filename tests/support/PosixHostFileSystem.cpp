/*
 * On POSIX the tests' file system is the platform's PosixFileSystem over the drive map, and this
 * host is not Wine.
 */
#include "support/HostFileSystem.h"

#include "platform/files/PosixFileSystem.h"

namespace testsupport {

std::unique_ptr<platform::FileSystem> HostFileSystem(const platform::DriveMap& drives) {
  return std::make_unique<platform::PosixFileSystem>(drives);
}

const HostWays kThisHost{.heldRefusesPlainOpens = false, .copiesWholeFiles = true};

bool UnderWine() { return false; }

}  // namespace testsupport
