#include "fileops/FileOps.h"
#include "fileops/Transfer.h"
#include "platform/Cp1250.h"

using namespace platform::literals;

namespace fileops {

namespace {

// Dot names are never touched: "." and "..", and files or folders the operator keeps hidden.
bool Skipped(const platform::DirEntry& e) { return e.name.empty() || e.name[0] == '.'; }

// Whether the folder was made now, and so holds nothing yet. A folder that exists already, or
// cannot be made, shows up as the first file's failure.
detail::Target MakeTargetDir(platform::FileSystem& fs, Reporter& r, const std::string& dir) {
  if (fs.MakeDir(dir) != 0) return detail::Target::kMayExist;
  r.Status(" folder "_w + dir);
  r.Pump();
  return detail::Target::kInNewFolder;
}

}  // namespace

bool CopyMask(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir, const std::string& mask,
              const std::string& targetDir) {
  const detail::Target where = MakeTargetDir(fs, r, targetDir);
  int err = 0;
  auto search = fs.Find(sourceDir + "\\" + mask, platform::kFilterAny, err);
  if (!search) return true;
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e) || (e.attr & platform::kAttrDirectory)) continue;
    if (!detail::Transfer(fs, r, kind, sourceDir + "\\" + e.name, targetDir + "\\" + e.name, where)) return false;
  }
  return true;
}

bool CopyTree(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir,
              const std::string& targetDir) {
  const detail::Target where = kind == kDelete ? detail::Target::kMayExist : MakeTargetDir(fs, r, targetDir);
  int err = 0;
  auto search = fs.Find(sourceDir + "\\*.*", platform::kFilterAny, err);
  if (!search) return true;
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e)) continue;
    const std::string from = sourceDir + "\\" + e.name;
    const std::string to = kind == kDelete ? std::string() : targetDir + "\\" + e.name;
    bool done;
    if (e.attr & platform::kAttrDirectory) {
      // A link to a folder is not entered: a delete or move would reach files outside the tree.
      // Left in place, it keeps its folder from being removed, as a dot name does.
      if (e.attr & platform::kAttrReparse) continue;
      done = CopyTree(fs, r, kind, from, to);
    } else {
      done = detail::Transfer(fs, r, kind, from, to, where);
    }
    if (!done) return false;
  }
  search.reset();
  if (kind == kCopy) return true;
  return fs.RemoveDir(sourceDir) == 0;
}

}  // namespace fileops
