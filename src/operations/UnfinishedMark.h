#pragma once
// The tool's own mark in a new year's data folder while it is being filled. A folder that holds it
// (or nothing at all: the run stopped between making the folder and marking it) is a new year left
// unfinished, which the next run of the same new year finishes. Qt-free.

#include <memory>
#include <string>

#include "platform/files/FileSystem.h"

namespace operations {

// Safe among the data files: the leading dot keeps it out of the tool's own folder walks and is a
// hidden name on hosts without attributes; no mask of the new year, of the data folder list
// (*.?GL ...) or of the tidy (*.b*, *.d*) matches it, for its only dot is the first character and a
// "v" follows it; and it carries the hidden attribute, which keeps it out of the listings of the
// DOS programs.
inline constexpr const char* kUnfinishedMark = ".vomar-nowy-rok";

enum class NewDirState {
  kMissing,     // nothing of that name
  kUnfinished,  // a folder holding the mark, or an empty folder
  kTaken,       // a folder with anything else in it and no mark, or a file
};

NewDirState NewDirStateOf(platform::FileSystem& fs, const std::string& newDir);

// The new year held by this run: its mark, opened without sharing. While it lives no other run
// (another window, on this machine or another reaching the same share) can hold the year, and that
// run leaves it alone. However the holding run ends, the hold ends with it, so a year whose holder
// is gone is the next run's to finish.
class YearHold {
 public:
  YearHold(platform::FileSystem& fs, std::string newDir) : fs_(fs), newDir_(std::move(newDir)) {}

  // Holds the year, making the mark (hidden) when there is none, and puts the mark and its folder
  // on the disk. 0 when held; 32 when another run holds it; 183 when the year was finished while
  // this run looked (a made mark is then erased again); otherwise the error of making the mark or
  // of its flush. Failed writes or closes raise platform::IoError.
  int Take();

  // Erases the mark while still holding it, then flushes its folder and lets go. The error of the
  // erasure (the mark stays, and the hold ends), or of the flush.
  int Finish();

  // For a run that stops before anything was copied: erases the mark when this run made it, and
  // the folder when folderMadeHere; lets go. An earlier run's mark stays, for the next run.
  void Abandon(bool folderMadeHere);

 private:
  platform::FileSystem& fs_;
  std::string newDir_;
  std::unique_ptr<platform::File> mark_;
  bool madeMark_ = false;
};

std::string UnfinishedMarkPath(const std::string& newDir);

}  // namespace operations
