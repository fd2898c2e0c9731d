#pragma once
// Small readings of host folders and links for the Wine prefix's upkeep (POSIX host).

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace platform {

// The names in a host folder, "." and ".." left out; none when it cannot be read.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// Where a link leads, as written in it; "" for anything else.
inline std::string LinkTarget(const std::string& link) {
  char buf[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace platform
