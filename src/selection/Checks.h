#pragma once
// The checks that stop an operation at the first missing choice: each answers true when the choice
// is missing, after logging its prompt (which enables the operator controls again).

#include "selection/Context.h"

namespace selection {

bool NeedProg(Context& x);
bool NeedInstaller(Context& x);
bool NeedDataDir(Context& x);
bool NeedDisk(Context& x);
bool NeedInstDir(Context& x);

}  // namespace selection
