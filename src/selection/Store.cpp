// PLACEHOLDER: does nothing until this part is built; its owner replaces the whole file.
#include "selection/Store.h"

namespace selection {

void RefreshList(Context&, int) {}
void FindStore(Context&, int) {}
bool ProbeStore(Context&) { return false; }
void ListDataDirs(Context&, int) {}

}  // namespace selection
