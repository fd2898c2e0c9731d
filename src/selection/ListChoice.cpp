// PLACEHOLDER: does nothing until this part is built; its owner replaces the whole file.
#include "selection/ListChoice.h"

namespace selection {

void TakeListChoice(Context&, int) {}
void TakeFolderChoice(Context&, int) {}
void PrClick(Context&) {}
void PrxClick(Context&) {}
void FoClick(Context&) {}
void FolClick(Context&) {}
void DskClick(Context&) {}

}  // namespace selection
