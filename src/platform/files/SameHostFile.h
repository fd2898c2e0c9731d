#pragma once
// Whether two host paths (UTF-8, as FileSystem::HostPath answers them) lead to one and the same
// file: its device and number, links followed, whatever the letter case, drive letter or link.
// False when either cannot be reached.

#include <string>

namespace platform {

bool SameHostFile(const std::string& a, const std::string& b);

}  // namespace platform
