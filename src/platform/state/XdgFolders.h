#pragma once
// The per-user folders of the desktop's base-directory rules.

#include <string>

namespace platform {

// The value of variable (such as XDG_DATA_HOME) when it is an absolute path, else $HOME followed
// by fallback (such as "/.local/share"); "" when there is no home either.
std::string XdgFolder(const char* variable, const char* fallback);

}  // namespace platform
