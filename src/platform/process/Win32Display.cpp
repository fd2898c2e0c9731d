#include "platform/process/Display.h"

#include <windows.h>

namespace platform {

bool HasDisplay() {
  // A service's window station is not shown on any desktop.
  USEROBJECTFLAGS flags = {};
  HWINSTA station = GetProcessWindowStation();
  return station && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
         (flags.dwFlags & WSF_VISIBLE);
}

}  // namespace platform
