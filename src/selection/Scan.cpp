#include "selection/Scan.h"

#include <algorithm>

#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"
#include "selection/Discovery.h"
#include "selection/ListLines.h"
#include "selection/VersionReport.h"

using namespace platform::literals;

namespace selection {

namespace {

constexpr std::size_t kSuggestionCut = 4;  // a backslash and a three-letter folder name
const std::string kAnyMarker = std::string("!?") + "?!";  // split against the trigraph

// Equal when the case of a to z is ignored. It runs for every file of the disk, so it copies nothing.
bool SameIgnoringAZ(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  auto up = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

void AddFound(Scan& s, const std::string& line) {
  AddLine(s.x.ui.Fol, line);
  s.x.log.Pump();
  ++s.found;
}

// An installation's line also says which version the tool installed there.
void AddInstallation(Scan& s, const std::string& folder) {
  AddInstallationLine(s.x.ui.Fol, " " + folder + VersionNote(s.x.fs, s.x.c.Prog, folder), folder);
  s.x.log.Pump();
  ++s.found;
}

}  // namespace

void ScanDir(Scan& s, const std::string& path) {
  // Only the upper levels of the disk show on the status line.
  if (path.size() <= 16) {
    s.x.log.Status(" mam "_w + std::to_string(s.found) + ", przeszukuję "_w + path);
    s.x.log.Pump();
  }
  // Hidden and system folders are left out by the filter. A folder that is there and cannot be
  // searched (access denied, a path past the limit) is noted, for the log to name it.
  const int err = fileops::ForEachEntry(s.x.fs, path + "\\*.*", platform::kFilterFolders,
                                        [&s, &path](const platform::DirEntry& entry) { ScanEntry(s, path, entry); });
  // An empty drive, or a folder gone meanwhile, held nothing to search.
  if (err != 0 && err != platform::kFileNotFound && err != platform::kPathNotFound && err != platform::kNoMoreFiles)
    s.unsearched.push_back({path, err});
}

void ScanEntry(Scan& s, const std::string& p, const platform::DirEntry& entry) {
  const std::string& n = entry.name;
  if (!(entry.attr & platform::kAttrDirectory)) {
    if (SameIgnoringAZ(n, s.x.c.ExeName)) AddInstallation(s, p);
    return;
  }
  if (n.empty() || n[0] == '.') return;
  // A marker folder lying anywhere below a folder whose name ends with "!" (such as one marker
  // folder inside another) is no installation: p + "\" also catches its direct parent.
  if ((p + "\\").find("!\\") == std::string::npos) {
    if (MaskMatch(s.x.c.Marker, n) && p != s.lastAdded) {
      s.lastAdded = p;
      AddInstallation(s, p);
    }
    if (s.found == 0 && MaskMatch(kAnyMarker, n)) {
      std::string candidate = p.substr(0, p.size() - std::min(kSuggestionCut, p.size()));
      candidate += "\\" + s.x.c.MainCode;
      if (candidate != s.suggested.lastAdded) {
        s.suggested.lastAdded = candidate;
        s.suggested.paths.push_back(std::move(candidate));
      }
    }
  }
  // A link to a folder is never followed: a link back into an ancestor would otherwise walk on
  // until the path grows past the limit, and a link may lead off the disk.
  if (entry.attr & platform::kAttrReparse) return;
  ScanDir(s, p + "\\" + n);
}

void LogUnsearched(Scan& s) {
  // A drive mapped to the host's root holds many folders an ordinary user may not read.
  constexpr std::size_t kNamed = 10;
  for (std::size_t i = 0; i < s.unsearched.size() && i < kNamed; ++i)
    s.x.log.Log("nie mogę przeszukać   "_w + s.unsearched[i].path + "   (" +
                platform::ErrorNumberText(s.unsearched[i].err) + ")");
  if (s.unsearched.size() > kNamed)
    s.x.log.Log("i jeszcze folderów:   "_w + std::to_string(s.unsearched.size() - kNamed));
}

void AddSuggestions(Scan& s) {
  if (s.found != 0) return;
  for (const std::string& path : s.suggested.paths) AddFound(s, " " + path + kNotInstalledYet);
}

}  // namespace selection
