#pragma once
// Which file an open handle is: its volume and its number on that volume, the same through every
// path, letter and link that leads to it.

#include <windows.h>

#include "platform/files/FileSystem.h"

namespace platform {

// The 128-bit file number of the file id information (ReFS numbers need all of it) folded into the
// 64 bits of a FolderId; where the file system keeps no such id, the older 64-bit file index.
// Under Wine the older call's volume serial depends on the letter the file was reached by.
bool FileIdOf(HANDLE handle, FolderId& id);

}  // namespace platform
