#pragma once
// The tool's own mark in a new year's data folder while it is being filled. A folder that holds it
// (or nothing at all: the run stopped between making the folder and marking it) is a new year left
// unfinished, which the next run of the same new year finishes. Qt-free.

#include <string>

#include "platform/FileSystem.h"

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

// Puts the mark into the folder (keeping one that is there) and hides it; answers the error of
// creating it, 0 when it is there. Failed writes or closes raise platform::IoError.
int PutUnfinishedMark(platform::FileSystem& fs, const std::string& newDir);

// Answers the error of erasing the mark, 0 when it is gone.
int RemoveUnfinishedMark(platform::FileSystem& fs, const std::string& newDir);

std::string UnfinishedMarkPath(const std::string& newDir);

}  // namespace operations
