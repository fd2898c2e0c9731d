#pragma once
// Where a program to be started lies on the Windows host, by the file system's own paths, so that
// only a path on a drive is started (no share, device or relative path).

#include <string>

#include "platform/files/FileSystem.h"

namespace platform {

// The host paths (UTF-8) of file and of the folder it is to work in (workDir; "" for none). 0, or
// Windows' error for a file that is not there, 193 for a folder given as the file, 3 for a working
// folder that is not there.
int ProgramHostPaths(FileSystem& fs, const std::string& file, const std::string& workDir, std::string& host,
                     std::string& hostFolder);

}  // namespace platform
