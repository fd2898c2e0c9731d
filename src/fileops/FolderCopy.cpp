#include "fileops/FileOps.h"

#include <vector>

#include "fileops/Transfer.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace fileops {

namespace {

// Every entry, hidden and system ones too; a walk needs only names and kinds.
constexpr uint32_t kWalkFilter = platform::kFilterAny | platform::kFindKindsOnly;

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
  auto search = fs.Find(sourceDir + "\\" + mask, kWalkFilter, err);
  if (!search) return true;
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e) || (e.attr & platform::kAttrDirectory)) continue;
    if (!detail::Transfer(fs, r, kind, sourceDir + "\\" + e.name, targetDir + "\\" + e.name, where)) return false;
  }
  return true;
}

namespace {

// The folders from the top of a copied tree down to the one being walked. Their identities are
// looked up only when a link is met, so a tree without links costs nothing more.
class CopyPath {
 public:
  explicit CopyPath(platform::FileSystem& fs) : fs_(fs) {}
  void Enter(const std::string& dir) { dirs_.push_back({dir, {}, false}); }
  void Leave() { dirs_.pop_back(); }
  // Whether the folder with this identity is one of those being walked.
  bool Holds(const platform::FolderId& id) {
    for (Dir& d : dirs_) {
      if (!d.known) d.known = fs_.GetFolderId(d.path, d.id) == 0;
      if (d.known && d.id == id) return true;
    }
    return false;
  }

 private:
  struct Dir {
    std::string path;
    platform::FolderId id;
    bool known;
  };
  platform::FileSystem& fs_;
  std::vector<Dir> dirs_;
};

bool Walk(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir, const std::string& targetDir,
          CopyPath& path) {
  const detail::Target where = kind == kDelete ? detail::Target::kMayExist : MakeTargetDir(fs, r, targetDir);
  int err = 0;
  auto search = fs.Find(sourceDir + "\\*.*", kWalkFilter, err);
  if (!search) return true;
  path.Enter(sourceDir);
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e)) continue;
    const std::string from = sourceDir + "\\" + e.name;
    const std::string to = kind == kDelete ? std::string() : targetDir + "\\" + e.name;
    bool done;
    if (e.attr & platform::kAttrDirectory) {
      if (e.attr & platform::kAttrReparse) {
        // A delete or move through a link would reach files outside the tree: the link is not
        // entered, and left in place it keeps its folder from being removed, as a dot name does.
        if (kind != kCopy) continue;
        // A copy takes what the link shows, as it would on Windows, but never a folder it is
        // already inside: that would copy without end, and its files are being copied anyway.
        platform::FolderId id;
        if (fs.GetFolderId(from, id) != 0) {
          r.Status(" nie mogę odczytać "_w + from);
          return false;
        }
        if (path.Holds(id)) {
          r.Status(" pomijam pętlę "_w + from);
          continue;
        }
      }
      done = Walk(fs, r, kind, from, to, path);
    } else {
      done = detail::Transfer(fs, r, kind, from, to, where);
    }
    if (!done) return false;
  }
  search.reset();
  path.Leave();
  if (kind == kCopy) return true;
  return fs.RemoveDir(sourceDir) == 0;
}

}  // namespace

bool CopyTree(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir,
              const std::string& targetDir) {
  CopyPath path(fs);
  return Walk(fs, r, kind, sourceDir, targetDir, path);
}

}  // namespace fileops
