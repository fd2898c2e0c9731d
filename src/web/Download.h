#pragma once
// The download of the version page and of the current installer into the store.

#include "selection/Context.h"
#include "web/Fetch.h"

namespace web {

void DownClick(selection::Context& x);
// The same with other transfer limits (tests shorten the wait for data).
void DownClick(selection::Context& x, const FetchOptions& options);

// The version text of prog on the page saved at path ("-5-10"); empty when the page cannot be
// opened or holds no usable version line. Only the first line holding the program's mark counts.
// A read error raises IoError.
std::string PageVersion(platform::FileSystem& fs, const std::string& path, const std::string& prog);

}  // namespace web
