#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"

namespace fileops {

namespace {
// Positions in the path are counted in 8 bits.
constexpr std::size_t kLongestPath = 255;
}  // namespace

bool ProbeAccess(platform::FileSystem& fs, Reporter& /*r*/, const std::string& folder) {
  // Refused whole rather than cut: a cut path would probe, and make folders in, another place.
  if (folder.size() > kLongestPath) return true;
  // From position 4 on, so that the drive root (C:\) is never made.
  for (std::size_t i = 3; i < folder.size(); ++i)
    if (folder[i] == '\\') fs.MakeDir(folder.substr(0, i));
  const std::string probe = folder + "!--!--!";
  if (fs.MakeDir(probe) != 0) return true;
  if (int err = fs.RemoveDir(probe); err != 0) throw platform::IoError(err);
  return false;
}

}  // namespace fileops
