#pragma once
// Windows error numbers of host (errno) failures.

namespace platform {

// notFound is the answer for ENOENT: 2 when the last element of a path is missing, 3 when a folder
// on the way is.
int WinErrorOfErrno(int e, int notFound = 2);

}  // namespace platform
