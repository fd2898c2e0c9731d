#include "fileops/FileOps.h"
#include "platform/Cp1250.h"

using namespace platform::literals;

namespace fileops {

namespace {

// Dot names are never touched: "." and "..", and files or folders the operator keeps hidden.
bool Skipped(const platform::DirEntry& e) { return e.name.empty() || e.name[0] == '.'; }

void MakeTargetDir(platform::FileSystem& fs, Reporter& r, const std::string& dir) {
  // A folder that exists already, or cannot be made, shows up as the first file's failure.
  if (fs.MakeDir(dir) != 0) return;
  r.Status(" folder "_w + dir);
  r.Pump();
}

}  // namespace

bool CopyMask(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir, const std::string& mask,
              const std::string& targetDir) {
  MakeTargetDir(fs, r, targetDir);
  int err = 0;
  auto search = fs.Find(sourceDir + "\\" + mask, platform::kFilterAny, err);
  if (!search) return true;
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e) || (e.attr & platform::kAttrDirectory)) continue;
    if (!XferFile(fs, r, kind, sourceDir + "\\" + e.name, targetDir + "\\" + e.name)) return false;
  }
  return true;
}

bool CopyTree(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir,
              const std::string& targetDir) {
  if (kind != kDelete) MakeTargetDir(fs, r, targetDir);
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
      done = XferFile(fs, r, kind, from, to);
    }
    if (!done) return false;
  }
  search.reset();
  if (kind == kCopy) return true;
  return fs.RemoveDir(sourceDir) == 0;
}

}  // namespace fileops
