#include "fileops/SameFile.h"

#include <filesystem>
#include <system_error>

namespace fileops {

bool SameFile(platform::FileSystem& fs, const std::string& a, const std::string& b) {
  std::string hostA;
  std::string hostB;
  if (fs.HostPath(b, hostB) != 0 || fs.HostPath(a, hostA) != 0) return false;
  // Device and file number decide, so that spellings and mappings of the same file all agree. Host
  // paths are UTF-8 on every host.
  std::error_code ec;
  const auto path = [](const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())); };
  const bool same = std::filesystem::equivalent(path(hostA), path(hostB), ec);
  return !ec && same;
}

}  // namespace fileops
