// The drives on Windows: the machine's own letters, whatever VOMAR_DRIVES says.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/drives/DriveMap.h"

// The variable is set both in the process environment block and in the C runtime's copy, so
// whichever one FromEnvironment reads holds a mapping, and the map is still expected to ignore it.
TEST(DriveMapWindows, TheMachinesOwnLettersAndNoVariable) {
  SetEnvironmentVariableW(L"VOMAR_DRIVES", L"C=/inny;Q=/tmp");
  _wputenv(L"VOMAR_DRIVES=C=/inny;Q=/tmp");
  const platform::DriveMap map = platform::DriveMap::FromEnvironment();
  EXPECT_TRUE(platform::DriveMap::HostHasOwnLetters());
  const DWORD present = GetLogicalDrives();
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    SCOPED_TRACE(letter);
    const auto root = map.HostRoot(letter);
    // Bit letter - 'A' of the GetLogicalDrives mask is set for a present drive; for example, C is
    // bit 2.
    if (present & (1u << (letter - 'A'))) {
      ASSERT_TRUE(root);
      EXPECT_EQ(*root, std::string(1, letter) + ":\\");
    } else {
      EXPECT_FALSE(root);
    }
  }
  // Clears the runtime copy that the test set.
  _wputenv(L"VOMAR_DRIVES=");
}
