/*
 * Picks an XDG folder from the environment, falling back under $HOME when the variable is unset,
 * empty or relative.
 */
#include "platform/state/XdgFolders.h"

#include <cstdlib>

namespace platform {

std::string XdgFolder(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + fallback;
}

}  // namespace platform
