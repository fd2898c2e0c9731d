#pragma once
#include "selection/Context.h"

namespace operations {
// What "wykonaj" does in the tidy mode.
void TidyData(selection::Context& x);
}  // namespace operations
