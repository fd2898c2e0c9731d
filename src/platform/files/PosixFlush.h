#pragma once
// Flushes on the host, answered as Windows error numbers.

#include <string>

namespace platform {

// The data of an open file (fdatasync).
int FlushHostFile(int fd);
// The entries of a host folder (fsync of the folder).
int FlushHostFolder(const std::string& folder);
// Everything written to the file system that holds a host path (syncfs).
int FlushHostVolume(const std::string& path);

}  // namespace platform
