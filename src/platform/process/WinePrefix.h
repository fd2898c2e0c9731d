#pragma once
// The Wine prefix in which a Windows program sees the tool's drives at their letters.

#include <string>

#include "platform/drives/DriveMap.h"

namespace platform {

// A map that came from VOMAR_DRIVES (fromVariable) gets a prefix of the tool's own, one per map,
// under $XDG_DATA_HOME/vomar-instalator/wine/, whose dosdevices links lead where the map says (links
// of other letters are removed; Wine fills in the rest of the prefix on its first run). Any other
// map was read from a dosdevices folder, and the prefix is the folder that holds it. 0 and the
// prefix, or a Windows error number.
int WinePrefixFor(const DriveMap& drives, bool fromVariable, std::string& prefix);

}  // namespace platform
