#include "operations/UnfinishedMark.h"

#include "fileops/FileOps.h"
#include "platform/Errors.h"

namespace operations {

std::string UnfinishedMarkPath(const std::string& newDir) { return newDir + "\\" + kUnfinishedMark; }

NewDirState NewDirStateOf(platform::FileSystem& fs, const std::string& newDir) {
  int err = 0;
  auto search = fs.Find(newDir + "\\*.*", platform::kFilterAny, err);
  if (!search) return fileops::Exists(fs, newDir) ? NewDirState::kTaken : NewDirState::kMissing;
  if (fileops::Exists(fs, UnfinishedMarkPath(newDir))) return NewDirState::kUnfinished;
  platform::DirEntry e;
  while (search->Next(e))
    if (e.name != "." && e.name != "..") return NewDirState::kTaken;
  return NewDirState::kUnfinished;
}

int PutUnfinishedMark(platform::FileSystem& fs, const std::string& newDir) {
  const std::string path = UnfinishedMarkPath(newDir);
  if (!fileops::Exists(fs, path)) {
    int err = 0;
    auto f = fs.Open(path, platform::OpenMode::kCreate, err);
    if (!f) return err;
    if (int e = f->Close()) throw platform::IoError(e);
  }
  // Where the file system keeps no attributes the leading dot hides it all the same.
  fs.SetAttributes(path, platform::kAttrHidden | platform::kAttrArchive);
  return 0;
}

int RemoveUnfinishedMark(platform::FileSystem& fs, const std::string& newDir) {
  return fs.Erase(UnfinishedMarkPath(newDir));
}

}  // namespace operations
