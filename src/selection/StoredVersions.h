#pragma once
// What the installer store knows of a program's versions: the version page saved by the last
// download (vxx.htm) and the installers whose names carry a version. Qt-free.

#include <cstdint>
#include <string>

#include "platform/files/FileSystem.h"

namespace selection {

// The version page's name in the store and on the site.
inline constexpr const char* kVersionPage = "vxx.htm";

// The version text of prog on the page saved at path ("-5-10"); empty when the page cannot be
// opened or holds no usable version line. Only the first line holding the program's mark counts.
// A read error raises IoError.
std::string PageVersion(platform::FileSystem& fs, const std::string& path, const std::string& prog);

struct StoredPage {
  bool present = false;
  uint32_t stamp = 0;   // its last write, as a directory entry gives it
  std::string version;  // prog's version on it, as shown ("5.10"); empty when it has none
};

// The version page in storeDir and prog's version on it.
StoredPage ReadStoredPage(platform::FileSystem& fs, const std::string& storeDir, const std::string& prog);

struct StoredInstaller {
  std::string name;     // empty when the store holds no installer of prog with a version in its name
  std::string version;  // as shown
};

// The installer of prog in storeDir (prog*.exe) whose name carries the newest version.
StoredInstaller NewestInstaller(platform::FileSystem& fs, const std::string& storeDir, const std::string& prog);

}  // namespace selection
