#pragma once
// The copy and move of one file behind XferFile, for the folder walks: a walk that has just made
// the target folder knows that no file can be there yet, and spares the lookups of the target.

#include <string>

#include "fileops/Reporter.h"
#include "platform/files/FileSystem.h"

namespace fileops::detail {

enum class Target { kMayExist, kInNewFolder };

bool Transfer(platform::FileSystem& fs, Reporter& r, int kind, const std::string& source, const std::string& target,
              Target where);

}  // namespace fileops::detail
