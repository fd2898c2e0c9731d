#include "fileops/SameFile.h"

#include "platform/files/SameHostFile.h"

namespace fileops {

bool SameFile(platform::FileSystem& fs, const std::string& a, const std::string& b) {
  std::string hostA;
  std::string hostB;
  if (fs.HostPath(b, hostB) != 0 || fs.HostPath(a, hostA) != 0) return false;
  // Device and file number decide, so that spellings and mappings of the same file all agree.
  return platform::SameHostFile(hostA, hostB);
}

}  // namespace fileops
