#pragma once
// The Wine prefix in which a Windows program sees the tool's drives at their letters.
//
// The office's own prefix ($WINEPREFIX, else ~/.wine) is used when its dosdevices map the drives
// exactly as the map in force: the tool makes, changes and ends nothing of it. Any other map gets
// a prefix of the tool's own, one per map, under $XDG_DATA_HOME/vomar-instalator/wine/. Its C: is
// Wine's own drive_c, since Wine keeps its system folder C:\windows there: nothing of Wine's lands
// on a drive of the office. drive_c holds a link for each top-level entry of the map's C: (drive_c/
// Vomar leads to the office's C:\Vomar), kept in step at each start, except for names that Wine's
// own entries of drive_c hold (windows, users, ProgramData, Program Files ...); D: to Z: lead
// where the map says, and no other letter is there (no Z: for the host's /).
//
// The tool's prefix is made (wineboot) on its first use and marked ready only once that has
// ended well; a prefix without the mark is half-made and is made afresh. A lock file beside it
// keeps a making from another making and from running programs: a making holds it exclusively,
// each run shared, so that the last run to end (the only one that can take it exclusively) ends
// the prefix's Wine. Wine adds neither menu entries nor file types to the user's desktop for it.

#include <string>
#include <vector>

#include "platform/drives/DriveMap.h"

namespace platform {

// A host name as Wine compares names: ASCII letters in lower case, any other byte as it is.
inline std::string WineLower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return s;
}

struct WinePlan {
  std::string prefix;   // WINEPREFIX
  bool own = false;     // the tool's own prefix, which the tool makes, keeps in step and ends
  std::string officeC;  // own: the host folder of the map's C:, "" when the map has none
};

// Chooses the prefix for drives; for the tool's own, also lays out its dosdevices links and
// drive_c. 0, or a Windows error number.
int PlanWine(const DriveMap& drives, WinePlan& plan);

// What a Windows program's environment gets ("NAME=value"); making: for wineboot's run, which
// also offers no downloads of Wine's .NET and browser parts (a dialog nobody may answer).
std::vector<std::string> WineEnvironment(const WinePlan& plan, bool making);

// The host path by which Wine reaches host (a host path on a mapped drive): a path on the map's
// C: goes through drive_c's link in the tool's prefix, others as they are.
std::string WineSees(const WinePlan& plan, const std::string& host);

// Makes drive_c's links match the top-level entries of the map's C: (new ones linked, links whose
// entry has gone removed; nothing else of drive_c touched). hidden: the names that Wine's own
// entries hide. A C: that cannot be read leaves the links as they are. 0, or a Windows error
// number.
int KeepCInStep(const WinePlan& plan, std::vector<std::string>& hidden);

// Opens the prefix's lock file and locks it (exclusive or shared), waiting up to waitMs for
// others. 0 and the descriptor, 32 when others still hold it, or another Windows error number.
int LockPrefix(const WinePlan& plan, bool exclusive, int waitMs, int& fd);

bool PrefixReady(const WinePlan& plan);
// Puts what wineboot wrote on the disk, then the mark, so that a power cut never leaves a mark
// without the prefix. 0, or a Windows error number.
int MarkReady(const WinePlan& plan);
// A prefix that Wine cannot start in is made afresh by the next start.
void DropReady(const WinePlan& plan);
// Removes a half-made prefix (links are removed, never followed) and lays it out again for drives.
int ClearHalfMade(const WinePlan& plan, const DriveMap& drives);

}  // namespace platform
