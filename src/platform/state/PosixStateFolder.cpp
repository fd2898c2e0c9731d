#include "platform/state/StateFolder.h"

#include <cstdlib>

namespace platform {

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  // Relative paths are invalid there and ignored, as the base directory rules say.
  if (state && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    base = std::string(home) + "/.local/state";
  }
  return base + "/vomar-instalator";
}

}  // namespace platform
