#include "operations/UnfinishedMark.h"

#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"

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

namespace {

// Whether the folder holds anything besides the mark.
bool HoldsMoreThanMark(platform::FileSystem& fs, const std::string& newDir) {
  int err = 0;
  auto search = fs.Find(newDir + "\\*.*", platform::kFilterAny, err);
  if (!search) return false;
  platform::DirEntry e;
  while (search->Next(e))
    if (e.name != "." && e.name != ".." && e.name != kUnfinishedMark) return true;
  return false;
}

}  // namespace

int YearHold::Take() {
  const std::string path = UnfinishedMarkPath(newDir_);
  int err = 0;
  mark_ = fs_.OpenUnshared(path, platform::OpenMode::kReadWrite, err);
  if (!mark_ && err == platform::kFileNotFound) {
    mark_ = fs_.OpenUnshared(path, platform::OpenMode::kCreate, err);
    madeMark_ = mark_ != nullptr;
    // No mark and more than the new one: the run that held the year finished it meanwhile.
    if (mark_ && HoldsMoreThanMark(fs_, newDir_)) {
      fs_.Erase(path);
      mark_.reset();
      return platform::kAlreadyExists;
    }
  }
  if (!mark_) return err;
  // Where the file system keeps no attributes the leading dot hides it all the same.
  fs_.SetAttributes(path, platform::kAttrHidden | platform::kAttrArchive);
  // On the disk before the first copy: a power cut during the copies leaves a year known unfinished.
  if (int e = mark_->Flush()) return e;
  return fs_.FlushFolder(newDir_);
}

int YearHold::Finish() {
  const int erased = fs_.Erase(UnfinishedMarkPath(newDir_));
  const int flushed = erased == 0 ? fs_.FlushFolder(newDir_) : 0;
  mark_.reset();
  return erased != 0 ? erased : flushed;
}

void YearHold::Abandon(bool folderMadeHere) {
  if (!mark_) return;
  if (madeMark_) fs_.Erase(UnfinishedMarkPath(newDir_));
  if (folderMadeHere) fs_.RemoveDir(newDir_);
  mark_.reset();
}

}  // namespace operations
