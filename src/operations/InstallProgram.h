#pragma once
#include "selection/Context.h"

namespace operations {
// What "wykonaj" does in the install mode.
void InstallProgram(selection::Context& x);
}  // namespace operations
