#pragma once
// Finding host programs.

#include <string>

namespace platform {

// The full path of an executable file named program in PATH, or "".
std::string FindInPath(const std::string& program);

}  // namespace platform
