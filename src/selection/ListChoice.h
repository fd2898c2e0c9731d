#pragma once
// Taking a choice from a line of a list, and the handlers of the lists, the disk group and the
// buttons Pr and Fo. The handlers that the window binds run these and then enable the controls
// as their rules say.

#include "selection/Context.h"

namespace selection {

void TakeListChoice(Context& x, int framed);
void TakeFolderChoice(Context& x, int framed);

void PrClick(Context& x);
void PrxClick(Context& x);
void FoClick(Context& x);
void FolClick(Context& x);
void DskClick(Context& x);

}  // namespace selection
