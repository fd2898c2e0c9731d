#pragma once
// Starting an installed program by itself, without the tool's window, and waiting for it: a batch
// file or DOS program in the DOS machine (DosMachine.h) with its folder as the working folder, a
// Windows program in Wine with the same drives (WinePrefix.h), whose prefix is made first when it
// is the tool's own and not ready, within a time limit. The program lives exactly as long as the
// call: a SIGINT, SIGTERM or SIGHUP to the caller ends the program and its run's files first (and
// the tool's Wine prefix's processes, when no other start shares the prefix), and then the caller,
// of that signal.

#include <functional>
#include <string>
#include <vector>

#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"
#include "platform/process/ProgramKind.h"

namespace platform {

struct StartSettings {
  std::vector<std::string> dosBefore;  // typed in the DOS machine before the program
  std::string dosSettingsFile;         // read after the tool's settings, when it is a file
  const DriveMap* drives = nullptr;    // the map in force, for Wine's prefix
  int wineMakingMs = 180000;           // how long the making of the tool's Wine prefix may take
  // Lines for whoever started it (Windows-1250): the making of Wine's prefix, what Wine's C: is.
  std::function<void(const std::string&)> tell;
};

// What became of a start besides its error number.
struct StartReport {
  ProgramKind kind = ProgramKind::kNone;  // which program it was
  std::string told;  // Wine's own words when Wine did not run it or could not be made ready
};

// The office's own DOSBox settings: $XDG_CONFIG_HOME/vomar-instalator/dosbox.conf (~/.config when
// the variable is unset); on Windows %APPDATA%\vomar-instalator\dosbox.conf.
std::string OfficeDosSettings();

// Starts file (a Windows path) and waits until it has ended. 0, or a Windows error number of a
// program that could not be started: 2 or 3 when there is no such file, 216 for a DOS program
// without a DOS machine, 193 for a Windows program without wine (report.kind says which program it
// was) and for a file that is no program; for a Windows program 1460 when its prefix was not made
// within the limit, 1114 when it could not be made or Wine did not run the program (report.told
// says why), 32 when another start kept the prefix locked throughout.
int StartAndWait(FileSystem& fs, const std::string& file, const StartSettings& settings, StartReport& report);

}  // namespace platform
