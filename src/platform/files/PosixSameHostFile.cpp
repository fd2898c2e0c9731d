/*
 * Compares device and inode of both paths, links followed; false when either stat fails.
 */
#include <sys/stat.h>

#include "platform/files/SameHostFile.h"

namespace platform {

bool SameHostFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform
