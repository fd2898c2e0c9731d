#pragma once
#include "selection/Context.h"

namespace operations {
// What "wykonaj" does in the new-year mode.
void OpenNewYear(selection::Context& x);
}  // namespace operations
