#pragma once
#include <string>

#include "selection/Context.h"

namespace operations {
// What "wykonaj" does in the install mode.
void InstallProgram(selection::Context& x);

// The file in the store that a DOS install of prog holds while it runs: one install of a program
// at a time, as they share its unpack folder.
std::string InstallHoldPath(const std::string& storeDir, const std::string& prog);
}  // namespace operations
