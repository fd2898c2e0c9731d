#pragma once
// The walk of one run of FindInstallations: the scan state and the two steps of the walk. One walk
// gathers both the installations and, beside them, the folders it would suggest if it found none.

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "selection/Context.h"

namespace selection {

// Ends every suggested line: the program is not there yet.
inline constexpr const char* kNotInstalledYet = " - tu programu jeszcze nie ma";

// Suggestions beside the installed programs of the family: the folder of a marker folder "!??!"
// with its last four characters replaced by "\" + MainCode.
struct Suggestions {
  std::vector<std::string> paths;  // in the order the walk met them
  std::string lastAdded;           // last path gathered, so that neighbouring markers give one line
};

// A folder the walk could not search, and why.
struct Unsearched {
  std::string path;
  int err;
};

struct Scan {
  explicit Scan(Context& context) : x(context) {}
  Context& x;
  int found = 0;          // lines added to Fol in this run
  std::string lastAdded;  // last installation added through a marker folder
  Suggestions suggested;  // kept only while found is 0: installations make them pointless
  std::vector<Unsearched> unsearched;  // in the order the walk met them
};

// Walks the folder path (no trailing backslash) and every folder below it.
void ScanDir(Scan& s, const std::string& path);
// One entry that the search of folder p yielded.
void ScanEntry(Scan& s, const std::string& p, const platform::DirEntry& entry);
// Adds the gathered suggestions to Fol, as the walk had found them.
void AddSuggestions(Scan& s);
// Names in the log the folders the walk could not search: an installation there stays unfound.
void LogUnsearched(Scan& s);

}  // namespace selection
