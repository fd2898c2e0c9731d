#pragma once
// The installer store and the lists of Prx: installers in the install mode, data folders in the
// data modes, one fixed line in the pack-login mode.

#include "selection/Context.h"

namespace selection {

void RefreshList(Context& x, int framed);
void FindStore(Context& x, int framed);
bool ProbeStore(Context& x);
void ListDataDirs(Context& x, int framed);

}  // namespace selection
