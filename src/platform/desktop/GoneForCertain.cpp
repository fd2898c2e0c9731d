#include "platform/desktop/GoneForCertain.h"

#include <cstdint>

#include "platform/drives/WinPath.h"
#include "platform/errors/Errors.h"

namespace platform {

namespace {

bool IsRoot(const std::string& path) { return path.size() == 3 && path[1] == ':' && path[2] == '\\'; }

// A folder that shows something: an empty one may be a share that is not mounted yet.
bool ShowsSomething(FileSystem& fs, const std::string& folder) {
  int err = 0;
  auto search = fs.Find(IsRoot(folder) ? folder + "*" : folder + "\\*", kFilterAny, err);
  if (!search) return false;
  DirEntry entry;
  while (search->Next(entry))
    if (entry.name != "." && entry.name != "..") return true;
  return false;
}

}  // namespace

bool GoneForCertain(FileSystem& fs, const std::string& target) {
  uint32_t attr = 0;
  const int onTarget = fs.GetAttributes(target, attr);
  const std::string installation = ParentFolder(target);
  if (installation.empty()) return false;
  // The deepest folder that is there must be the installation's or the one above it, and show
  // something; the folders above it then hold it, so none of them is an empty mount point either.
  if (onTarget == kFileNotFound) return ShowsSomething(fs, installation);
  if (onTarget != kPathNotFound || IsRoot(installation)) return false;
  // "No such file" for the installation's folder: the folder above it answered.
  if (fs.GetAttributes(installation, attr) != kFileNotFound) return false;
  return ShowsSomething(fs, ParentFolder(installation));
}

}  // namespace platform
