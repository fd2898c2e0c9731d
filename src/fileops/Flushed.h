#pragma once
// What a power cut keeps. A file that takes its name by a rename is written, flushed, renamed, and
// then its folder is flushed: the name never leads to bytes that are not on the disk, and the new
// name itself survives. A flush that fails is a failed write.

#include <string>

#include "platform/FileSystem.h"

namespace fileops {

// Flushes f and closes it, closing it even when the flush failed; the first error, or 0.
int CloseFlushed(platform::File& f);

// Flushes the folder that holds path (the entries renamed, made or erased in it).
int FlushFolderOf(platform::FileSystem& fs, const std::string& path);

}  // namespace fileops
