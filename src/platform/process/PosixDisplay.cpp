/*
 * Tells whether a graphical session is reachable: a non-empty DISPLAY or WAYLAND_DISPLAY.
 */
#include "platform/process/Display.h"

#include <cstdlib>

namespace platform {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace platform
