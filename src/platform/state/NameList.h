#pragma once
// A short list of names in a host file of the state folder, one a line, shared by every window of
// the tool that runs at the same time. Names are compared byte for byte; callers that need another
// equality write their names in one form. Spaces and carriage returns at the end of a line are not
// part of its name (the file may have been edited on Windows).

#include <string>

namespace platform {

// Sets has to whether name is a line of the file. 0 (a missing file holds no names), or the Windows
// error number of a file that is there but cannot be read: then has is false, and whether the name
// is there is not known.
int NameListHas(const std::string& path, const std::string& name, bool& has);

// Adds name to the file (nothing changes when it is there), making the folders on the way. Runs
// that add at the same time take turns on a lock file beside it, so that neither loses the other's
// name; the new list is written to a file of its own, flushed and renamed over the old one, and the
// folder is flushed, so that a power cut leaves the old list or the new one, never a torn one.
// 0, or the Windows error number of the step that failed.
int NameListAdd(const std::string& path, const std::string& name);

}  // namespace platform
