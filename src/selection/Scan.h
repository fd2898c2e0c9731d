#pragma once
// The walk of one run of FindInstallations: the scan state and the two steps of the walk.

#include <cstddef>
#include <string>

#include "platform/FileSystem.h"
#include "selection/Context.h"

namespace selection {

struct Scan {
  explicit Scan(Context& context) : x(context) {}
  Context& x;
  int found = 0;              // lines added to Fol in this run
  std::string pattern;        // folder pattern for MaskMatch
  std::size_t cut = 0;        // characters cut off the parent path of a matched folder
  std::string suffix;         // appended to every added line
  std::string lastAdded;      // last path added through a marker folder
};

// Walks the folder path (no trailing backslash) and every folder below it.
void ScanDir(Scan& s, const std::string& path);
// One entry that the search of folder p yielded.
void ScanEntry(Scan& s, const std::string& p, const platform::DirEntry& entry);

}  // namespace selection
