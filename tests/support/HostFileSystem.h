#pragma once
// The file system of the host the tests run on, over a test's drives, speaking the test's letters:
// on a POSIX host PosixFileSystem over their map; on Windows the machine's own file system, each
// path's letter handed on as the letter of the root the map gives it ("C=Q:\" for a test's C:
// that Windows knows as Q:), others unchanged.

#include <memory>

#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"

namespace testsupport {

std::unique_ptr<platform::FileSystem> HostFileSystem(const platform::DriveMap& drives);

// Where the platform's contract leaves a choice to the host, what the host of this run does.
struct HostWays {
  // A file held by OpenUnshared refuses plain opens too (Windows' sharing modes); on a POSIX host
  // the lock binds only the unshared opens (windows-fidelity.md).
  bool heldRefusesPlainOpens;
  // File::CopyBlock between two files of the host moves the rest of the file in one call (the
  // kernel's copy_file_range); where the host has no such call, each block goes through the buffer.
  bool copiesWholeFiles;
};
extern const HostWays kThisHost;

// The Windows the tests run on is Wine, whose differences from Windows the tests name.
bool UnderWine();

}  // namespace testsupport
