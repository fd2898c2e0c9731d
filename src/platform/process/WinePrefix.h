#pragma once
// The Wine prefix in which a Windows program sees the tool's drives at their letters.
//
// The office's own prefix ($WINEPREFIX, else ~/.wine) is used when its C: is the map's C: (with
// a map without C:, when its letters are exactly the map's): the tool makes, changes and ends
// nothing of it. Otherwise the tool's own prefix serves, one per C: of the map (so one profile,
// whatever sticks the other letters lead to), under $XDG_DATA_HOME/vomar-instalator/wine/. Its C:
// is Wine's own drive_c, since Wine keeps its system folder C:\windows there: nothing of Wine's
// lands on a drive of the office. drive_c holds a link for each top-level entry of the map's C:
// (drive_c/Vomar leads to the office's C:\Vomar), kept in step at each start, except for names
// that Wine's own entries of drive_c hold (windows, users, ProgramData, Program Files ...); D: to
// Z: lead where the map of the start says, and no other letter is there (no Z: for the host's /).
//
// What a program makes, replaces or erases at the top of drive_c is carried to the office's C:
// once no program runs in the prefix (CarryToOffice): at the end of the last run, and at the next
// start for a run whose end the tool did not see.
//
// The tool's prefix is made (wineboot) on its first use and marked ready only once that has
// ended well; a prefix without the mark is half-made and is made afresh. A lock file beside it
// keeps a making from another making and from running programs: a making holds it exclusively,
// each run shared, so that the last run to end (the only one that can take it exclusively) ends
// the prefix's Wine. Wine adds neither menu entries nor file types to the user's desktop for it.

#include <set>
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

// Chooses the prefix for drives. 0, or a Windows error number.
int PlanWine(const DriveMap& drives, WinePlan& plan);

// Lays out the tool's prefix's dosdevices links (c: to drive_c, d: to z: as drives say) and
// drive_c; LettersAre tells whether d: to z: are already so. Only while no program runs in it.
int SetLetters(const WinePlan& plan, const DriveMap& drives);
bool LettersAre(const WinePlan& plan, const DriveMap& drives);

// Whether a name at the top of drive_c is one of Wine's own folders (any letter case).
bool IsWineOwnName(const std::string& name);

// Under the prefix's exclusive lock: carries every entry at the top of drive_c that is neither
// Wine's own nor a link of the office's to the office's C: and links it back, and erases on the
// office's C: a file whose link a program erased. The prefix's copy goes only once the office's
// is on the disk. An office entry changed since the first start after the last carry is kept (the
// program may have read the one before), and the program's put
// beside it as "name (Wine date time).ext"; told gets a line (Windows-1250) for each such clash and
// for each entry that could not be carried, which stays in drive_c for the next carry. 0, or the
// first error.
int CarryToOffice(const WinePlan& plan, std::vector<std::string>& told);
// Once the links are in step after a carry: notes them and the carry's time.
int CarryEnded(const WinePlan& plan);
// Notes a start of a program, unless one has been noted since the last carry.
void NoteStart(const WinePlan& plan);
// The names drive_c linked when the last carry ended.
std::set<std::string> LinkedAtLastCarry(const WinePlan& plan);

// Under the prefix's exclusive lock: takes on the prefix of an earlier map of the same C: when
// this one is not made yet (its profile with it), and removes the tool's other prefixes unused
// for unusedDays that hold nothing of a program's. 0, or a Windows error number.
int AdoptOrRemoveOthers(const WinePlan& plan, int unusedDays);

// What a Windows program's environment gets ("NAME=value"); making: for wineboot's run, which
// also offers no downloads of Wine's .NET and browser parts (a dialog nobody may answer).
std::vector<std::string> WineEnvironment(const WinePlan& plan, bool making);

// The host path by which Wine reaches host (a host path on a mapped drive): a path on the map's
// C: goes through drive_c's link in the tool's prefix, others as they are.
std::string WineSees(const WinePlan& plan, const std::string& host);

// Makes drive_c's links match the top-level entries of the map's C: (new ones linked, links whose
// entry has gone removed; nothing else of drive_c touched). hidden: the names that Wine's own
// entries hide. Unless alone (no other run in the prefix), a link erased since the last carry stays
// erased. A C: that cannot be read leaves the links as they are. 0, or a Windows error number.
int KeepCInStep(const WinePlan& plan, bool alone, std::vector<std::string>& hidden);

// Opens the prefix's lock file and locks it (exclusive or shared), waiting up to waitMs for
// others. 0 and the descriptor, 32 when others still hold it, or another Windows error number.
int LockPrefix(const WinePlan& plan, bool exclusive, int waitMs, int& fd);

bool PrefixReady(const WinePlan& plan);
// Puts what wineboot wrote on the disk, then the mark, so that a power cut never leaves a mark
// without the prefix. 0, or a Windows error number.
int MarkReady(const WinePlan& plan);
// A prefix that Wine cannot start in is made afresh by the next start.
void DropReady(const WinePlan& plan);
// Clears a half-made or broken prefix for wineboot: carries what programs left in drive_c to the
// office first, then removes Wine's system tree and registry (links removed, never followed) and
// lays it out again for drives; the profiles, ProgramData, Program Files and user.reg stay.
int ClearHalfMade(const WinePlan& plan, const DriveMap& drives, std::vector<std::string>& told);

}  // namespace platform
