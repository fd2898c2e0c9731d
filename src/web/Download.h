#pragma once
// The download of the version page and of the current installer into the store.

#include "selection/Context.h"

namespace web {

void DownClick(selection::Context& x);

}  // namespace web
