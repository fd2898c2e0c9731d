/*
 * Walks each given drive once: WalkFolder lists a folder and hands every entry to WalkEntry, which
 * adds a ListedInstallation for each marker folder or executable that a program owns per
 * OwnersOf(), then descends. TakeInventory then completes every found line with its recorded
 * version, its year folder and the version from the store's page. Programs() and OwnersOf() are
 * built on first use and kept. Walk carries the file system, the inventory being filled and, per
 * program index, the folder that program's marker was last found in.
 */
#include "selection/Inventory.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"
#include "platform/text/TextFile.h"
#include "selection/Catalogue.h"
#include "selection/InstalledVersion.h"
#include "selection/StoredVersions.h"

namespace selection {

namespace {

// CatalogueItems() is read at positions 0 to 9, and every per-program array here is indexed by the
// same position, so the catalogue must hold at least this many items.
constexpr std::size_t kPrograms = 10;

struct Program {
  std::string code, marker, exe, mainCode;
};

char UpperAZ(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Folds only a to z, so Windows-1250 letters beyond ASCII, such as accented ones, must match byte
// for byte.
bool SameIgnoringAZ(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAZ(a[i]) != UpperAZ(b[i])) return false;
  return true;
}

// The names discovery derives for each program of the catalogue.
const std::array<Program, kPrograms>& Programs() {
  // Built once on first call: each program's code is the first three characters of its catalogue
  // item, and DeriveNames fills in the marker, executable and main code for it.
  static const std::array<Program, kPrograms> programs = [] {
    std::array<Program, kPrograms> all;
    for (std::size_t i = 0; i < kPrograms; ++i) {
      Choices c;
      c.Prog = CatalogueItems()[i].substr(0, 3);
      for (std::string_view key : kNameKeys) DeriveNames(c, key);
      all[i] = {c.Prog, c.Marker, c.ExeName, c.MainCode};
    }
    return all;
  }();
  return programs;
}

// VGQ and VGi share their marker folder and executable: the marker folder is the DOS program's
// (its code is its main code), the executable the Windows program's (its code is the file's name).
bool Owns(const Program& p, bool byMarker) {
  const auto shared = [&p, byMarker](const Program& other) {
    return byMarker ? SameIgnoringAZ(other.marker, p.marker) : SameIgnoringAZ(other.exe, p.exe);
  };
  // Counts every program with the same marker (or executable), p included, so a count of 1 means p
  // owns the name outright. When the name is shared, the marker goes to the program whose code
  // equals its main code. The executable goes to each program whose executable name begins with
  // its code, compared case-sensitively.
  int sharing = 0;
  for (const Program& other : Programs()) sharing += shared(other) ? 1 : 0;
  if (sharing == 1) return true;
  return byMarker ? p.code == p.mainCode : p.exe.compare(0, p.code.size(), p.code) == 0;
}

struct Owners {
  std::vector<std::size_t> byMarker, byExe;  // index into Programs(), for the entries that name one
};

const Owners& OwnersOf() {
  static const Owners owners = [] {
    Owners o;
    for (std::size_t i = 0; i < kPrograms; ++i) {
      if (Owns(Programs()[i], true)) o.byMarker.push_back(i);
      if (Owns(Programs()[i], false)) o.byExe.push_back(i);
    }
    return o;
  }();
  return owners;
}

struct Walk {
  platform::FileSystem& fs;
  Inventory& inv;
  std::array<std::string, kPrograms> lastByMarker;  // as discovery: neighbouring marker folders give one line
};

void WalkFolder(Walk& w, const std::string& path);

void WalkEntry(Walk& w, const std::string& p, const platform::DirEntry& e) {
  const std::string& n = e.name;
  // Most entries are neither: an executable's name has 7 characters, a marker folder's 4.
  if (!(e.attr & platform::kAttrDirectory)) {
    if (n.size() != 7) return;
    for (std::size_t i : OwnersOf().byExe)
      if (SameIgnoringAZ(n, Programs()[i].exe)) w.inv.found.push_back({Programs()[i].code, p, {}, {}, {}, false});
    return;
  }
  // A leading dot also rules out the "." and ".." entries.
  if (n.empty() || n[0] == '.') return;
  // A marker counts only when no folder on path p ends in "!". Appending a backslash lets p itself
  // be caught: for p "C:\PROG!" the text "C:\PROG!\" contains "!\", so the marker is skipped. A
  // program whose last line already has folder p gets no second line.
  if (n.size() == 4 && n[0] == '!' && n[3] == '!' && (p + "\\").find("!\\") == std::string::npos) {
    for (std::size_t i : OwnersOf().byMarker)
      if (SameIgnoringAZ(n, Programs()[i].marker) && w.lastByMarker[i] != p) {
        w.lastByMarker[i] = p;
        w.inv.found.push_back({Programs()[i].code, p, {}, {}, {}, false});
      }
  }
  // A reparse folder is still checked as a marker above but is never entered.
  if (e.attr & platform::kAttrReparse) return;
  WalkFolder(w, p + "\\" + n);
}

void WalkFolder(Walk& w, const std::string& path) {
  const int err = fileops::ForEachEntry(w.fs, path + "\\*.*", platform::kFilterFolders,
                                        [&w, &path](const platform::DirEntry& e) { WalkEntry(w, path, e); });
  // File not found and no more files mean an empty or vanished folder and are not reported. Path
  // not found is reported only for a drive root such as "F:", whose size is 2. So a missing drive
  // lands in unwalked, while a folder gone during the walk does not.
  if (err != 0 && err != platform::kFileNotFound && err != platform::kNoMoreFiles &&
      !(err == platform::kPathNotFound && path.size() > 2))
    w.inv.unwalked.push_back({path, err});
}

bool HasYears(const std::string& mainCode) { return mainCode == "VGL" || mainCode == "VGQ" || mainCode == "VJC"; }

std::string YearFolderOf(platform::FileSystem& fs, const std::string& folder) {
  int err = 0;
  // Without a readable folder list the year folder stays empty rather than raising an error. The
  // reader's scope ends before Close, and a failed close throws IoError.
  std::unique_ptr<platform::File> file = fs.Open(folder + "\\#\\#.#", platform::OpenMode::kRead, err);
  if (!file) return {};
  std::vector<std::string> lines;
  {
    platform::TextReader reader(*file);
    while (!reader.AtEnd() && lines.size() < 10000) lines.push_back(reader.ReadLine());
  }
  if (const int e = file->Close()) throw platform::IoError(e);
  return NewestYearFolder(lines);
}

const Program& ProgramOf(const std::string& code) {
  for (const Program& p : Programs())
    if (p.code == code) return p;
  // A code that matches no program falls back to the first one.
  return Programs()[0];
}

}  // namespace

// True when any found line has behind set; false when nothing was found.
bool Inventory::AnyBehind() const {
  for (const ListedInstallation& i : found)
    if (i.behind) return true;
  return false;
}

std::string NewestYearFolder(const std::vector<std::string>& lines) {
  std::string newest;
  for (const std::string& line : lines) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    std::string name = line.substr(comma + 1);
    // Trims spaces on both sides. For an all-space rest, find_first_not_of gives npos and min caps
    // the erase at the whole string. Example: "1, DANE25 " gives "DANE25".
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    name.erase(std::min(name.find_last_not_of(' ') + 1, name.size()));
    if (name.empty()) continue;
    // When CompareVersions finds names equal, the first one met stays.
    if (newest.empty() || CompareVersions(name, newest) > 0) newest = name;
  }
  return newest;
}

Inventory TakeInventory(platform::FileSystem& fs, const std::vector<char>& drives, const std::string& store) {
  Inventory inv;
  inv.store = store;
  Walk w{fs, inv, {}};
  for (char letter : drives) {
    const std::string root = std::string(1, letter) + ":";
    inv.drives.push_back(letter);
    // Reset for each drive, so the folders recorded on one drive play no part on the next.
    w.lastByMarker = {};
    // Every folder of the drive is read: the host may read them ahead, several at a time.
    const std::unique_ptr<platform::ReadAhead> ahead = fs.ReadFoldersAhead(root);
    // The read-ahead object lives only for this drive's walk and is released at the end of each
    // pass.
    WalkFolder(w, root);
  }
  std::array<std::string, kPrograms> pageVersions;
  if (!store.empty()) {
    const StoredPage page = ReadStoredPage(fs, store, Programs()[0].code);
    inv.pagePresent = page.present;
    inv.pageStamp = page.stamp;
    // With no store or no page, every entry of pageVersions stays empty.
    if (page.present)
      for (std::size_t i = 0; i < kPrograms; ++i)
        pageVersions[i] = ShownVersion(PageVersion(fs, store + "\\" + kVersionPage, Programs()[i].code));
  }
  for (ListedInstallation& i : inv.found) {
    const Program& p = ProgramOf(i.program);
    i.version = InstalledVersion(fs, i.folder, i.program);
    if (HasYears(p.mainCode)) i.yearFolder = YearFolderOf(fs, i.folder);
    // ProgramOf returns a reference into the static array, so the pointer difference is the
    // program's index into pageVersions.
    i.pageVersion = pageVersions[static_cast<std::size_t>(&p - Programs().data())];
    i.behind = IsBehind(i.version, i.pageVersion);
  }
  return inv;
}

}  // namespace selection
