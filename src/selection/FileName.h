#pragma once
// Which characters a downloaded file's local name may hold: the name goes into the store folder
// as it is, so it must not reach another folder or drive.

#include <string>

namespace selection {

// False for a path separator, a colon, a wildcard, a quotation mark, an angle bracket, a vertical
// bar and a control character; true for everything else (Polish letters included).
bool FileNameChar(char c);
// A name of one element: not empty, not "." or "..", and only FileNameChar characters.
bool IsPlainFileName(const std::string& name);

}  // namespace selection
