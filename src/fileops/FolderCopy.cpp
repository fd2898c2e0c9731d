#include "fileops/FileOps.h"

#include <vector>

#include "fileops/Transfer.h"
#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace fileops {

namespace {

// Every entry, hidden and system ones too; a walk needs only names and kinds.
constexpr uint32_t kWalkFilter = platform::kFilterAny | platform::kFindKindsOnly;

// Dot names are never touched: "." and "..", and files or folders the operator keeps hidden.
bool Skipped(const platform::DirEntry& e) { return e.name.empty() || e.name[0] == '.'; }

std::string Because(int err) { return " (" + platform::ErrorNumberText(err) + ")"; }

// A folder that is there and cannot be listed, or whose listing broke off: what it holds would be
// left behind unseen.
bool Unlisted(Reporter& r, const std::string& dir, int err) {
  r.Status(" nie mogę odczytać folderu "_w + dir + Because(err));
  return false;
}

// Whether the folder was made now, and so holds nothing yet. A folder that exists already, or
// cannot be made, shows up as the first file's failure.
detail::Target MakeTargetDir(platform::FileSystem& fs, Reporter& r, const std::string& dir) {
  if (fs.MakeDir(dir) != 0) return detail::Target::kMayExist;
  r.Status(" folder "_w + dir);
  r.Pump();
  return detail::Target::kInNewFolder;
}

// Whether a folder of exactly that name is there: a file, or a folder whose name differs only in
// letter case (where the host keeps one spelling of a name), holds no files of this one.
bool ExactFolderThere(platform::FileSystem& fs, const std::string& dir) {
  platform::DirEntry e;
  return detail::FindExactly(fs, dir, e) == 0 && (e.attr & platform::kAttrDirectory);
}

}  // namespace

bool CopyMask(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir, const std::string& mask,
              const std::string& targetDir) {
  const detail::Target where = MakeTargetDir(fs, r, targetDir);
  int err = 0;
  auto search = fs.Find(sourceDir + "\\" + mask, kWalkFilter, err);
  if (!search) {
    // Nothing matches, or the folder is not there: nothing to carry.
    return err == platform::kFileNotFound || err == platform::kPathNotFound || err == platform::kNoMoreFiles ||
           Unlisted(r, sourceDir, err);
  }
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e) || (e.attr & platform::kAttrDirectory)) continue;
    if (!detail::Transfer(fs, r, kind, sourceDir + "\\" + e.name, targetDir + "\\" + e.name, where,
                          detail::Name::kExact))
      return false;
  }
  return search->Error() == 0 || Unlisted(r, sourceDir, search->Error());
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

// A link to a folder met by a delete or a move, at any depth: never walked through, as that would
// reach files outside the tree. A delete removes the link itself; a move cannot carry it, and stops.
bool LeaveLink(platform::FileSystem& fs, Reporter& r, int kind, const std::string& link) {
  if (kind == kMove) {
    r.Status(" nie przenoszę linku do folderu "_w + link);
    return false;
  }
  if (const int err = fs.RemoveDir(link); err != 0) {
    r.Status(" nie mogę skasować "_w + link + Because(err));
    return false;
  }
  r.Status(" skasowany "_w + link);
  return true;
}

bool IsFolderLink(uint32_t attr) {
  return (attr & platform::kAttrDirectory) && (attr & platform::kAttrReparse);
}

bool Walk(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir, const std::string& targetDir,
          CopyPath& path, bool top) {
  // The walk's own folder may be a link as well as any folder in it.
  if (top && kind != kCopy) {
    uint32_t attr = 0;
    if (fs.GetAttributes(sourceDir, attr) == 0 && IsFolderLink(attr)) return LeaveLink(fs, r, kind, sourceDir);
  }
  // The target under the source folder's own name: of two names that differ only in letter case
  // each gets its own folder.
  const int made = kind == kDelete ? platform::kAlreadyExists : fs.MakeDirExact(targetDir);
  if (made == 0) {
    r.Status(" folder "_w + targetDir);
    r.Pump();
  }
  int err = 0;
  auto search = fs.Find(sourceDir + "\\*.*", kWalkFilter, err);
  if (!search) {
    // A tree that is not there has nothing to carry; a folder that is there (every folder below the
    // top was just listed) and cannot be listed is a failure.
    if (top && (err == platform::kFileNotFound || err == platform::kPathNotFound)) return true;
    return Unlisted(r, sourceDir, err);
  }
  if (kind != kDelete && made != 0 && (made != platform::kAlreadyExists || !ExactFolderThere(fs, targetDir))) {
    r.Status(" nie mogę założyć "_w + targetDir + Because(made));
    return false;
  }
  const detail::Target where = made == 0 ? detail::Target::kInNewFolder : detail::Target::kMayExist;
  path.Enter(sourceDir);
  platform::DirEntry e;
  while (search->Next(e)) {
    if (Skipped(e)) continue;
    const std::string from = sourceDir + "\\" + e.name;
    const std::string to = kind == kDelete ? std::string() : targetDir + "\\" + e.name;
    bool done;
    if (IsFolderLink(e.attr) && kind != kCopy) {
      done = LeaveLink(fs, r, kind, from);
    } else if (e.attr & platform::kAttrDirectory) {
      if (e.attr & platform::kAttrReparse) {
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
      done = Walk(fs, r, kind, from, to, path, false);
    } else {
      done = detail::Transfer(fs, r, kind, from, to, where, detail::Name::kExact);
    }
    if (!done) return false;
  }
  if (const int broke = search->Error(); broke != 0) return Unlisted(r, sourceDir, broke);
  search.reset();
  path.Leave();
  if (kind == kCopy) return true;
  if (const int removed = fs.RemoveDir(sourceDir); removed != 0) {
    r.Status(" nie mogę usunąć folderu "_w + sourceDir + Because(removed));
    return false;
  }
  return true;
}

}  // namespace

bool CopyTree(platform::FileSystem& fs, Reporter& r, int kind, const std::string& sourceDir,
              const std::string& targetDir) {
  CopyPath path(fs);
  return Walk(fs, r, kind, sourceDir, targetDir, path, true);
}

}  // namespace fileops
