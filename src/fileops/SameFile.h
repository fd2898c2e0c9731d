#pragma once
// Whether two Windows paths name one and the same file on the host: another letter case, another
// drive letter mapped to the same folder, or a link all lead to the same file.

#include <string>

#include "platform/files/FileSystem.h"

namespace fileops {

// False when either path cannot be resolved (a target that does not exist yet, for one).
bool SameFile(platform::FileSystem& fs, const std::string& a, const std::string& b);

}  // namespace fileops
