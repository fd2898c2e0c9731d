/*
 * On Windows, the map is the present letters C to Z from GetLogicalDrives, each mapped to its own
 * root.
 */
#include <windows.h>

#include "platform/drives/DriveMap.h"

namespace platform {

bool DriveMap::HostHasOwnLetters() { return true; }

DriveMap DriveMap::FromEnvironment() {
  DriveMap map;
  const DWORD present = GetLogicalDrives();
  for (char letter = 'C'; letter <= 'Z'; ++letter)
    if (present & (1u << (letter - 'A'))) map.Set(letter, std::string(1, letter) + ":\\");
  return map;
}

}  // namespace platform
