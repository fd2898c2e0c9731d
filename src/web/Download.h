#pragma once
// The download of the version page and of the current installer into the store.

#include "selection/Context.h"
#include "web/Fetch.h"

namespace web {

void DownClick(selection::Context& x);
// The same with other transfer limits (tests shorten the wait for data).
void DownClick(selection::Context& x, const FetchOptions& options);

}  // namespace web
