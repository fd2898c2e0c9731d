#pragma once
// A short list of names in a host file of the state folder, one a line, shared by every window of
// the tool that runs at the same time. Names are compared byte for byte; callers that need another
// equality write their names in one form.

#include <string>

namespace platform {

// True when name is a line of the file. A missing or unreadable file holds no names.
bool NameListHas(const std::string& path, const std::string& name);

// Adds name to the file (nothing changes when it is there), making the folders on the way. Runs
// that add at the same time take turns on a lock file beside it, so that neither loses the other's
// name; the new list is written to a file of its own, flushed and renamed over the old one, and the
// folder is flushed, so that a power cut leaves the old list or the new one, never a torn one.
// 0, or the Windows error number of the step that failed.
int NameListAdd(const std::string& path, const std::string& name);

}  // namespace platform
