#include "platform/desktop/GoneForCertain.h"

#include <cstdint>

#include "platform/drives/WinPath.h"
#include "platform/errors/Errors.h"

namespace platform {

namespace {

bool IsRoot(const std::string& path) { return path.size() == 3 && path[1] == ':' && path[2] == '\\'; }

}  // namespace

bool GoneForCertain(FileSystem& fs, const std::string& target) {
  uint32_t attr = 0;
  const int onTarget = fs.GetAttributes(target, attr);
  if (onTarget == kFileNotFound) return true;  // the file's folder answered, without it
  if (onTarget != kPathNotFound) return false;
  const std::string folder = ParentFolder(target);
  if (folder.empty() || IsRoot(folder) || fs.GetAttributes(folder, attr) != kFileNotFound) return false;
  const std::string parent = ParentFolder(folder);
  if (!IsRoot(parent)) return true;
  // A share not mounted yet is an empty folder: its root must show something of the drive.
  int err = 0;
  return fs.Find(parent + "*", kFilterAny, err) != nullptr;
}

}  // namespace platform
