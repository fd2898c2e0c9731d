#pragma once
// The services of the host the tool runs on, made here so that the entry names no host: the POSIX
// host (PosixHost.cpp) or Windows (Win32Host.cpp).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopMenu.h"
#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"
#include "platform/process/ProgramKind.h"
#include "platform/process/Shell.h"
#include "platform/process/StartProgram.h"

namespace platform {

// What the window works with. The members go in reverse order: the menu and the shell before the
// file system the shell uses.
struct HostServices {
  DriveMap drives;  // the drive letters the file system reaches, for the log's first line
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<DesktopMenu> menu;  // the menu of installed programs
};

// The services of the window, on the drives the host gives.
HostServices MakeHostServices();

// The start command: runs the installed program file (a Windows path, Windows-1250) by itself and
// waits for it (StartAndWait), with the office's own DOS settings and dosBefore typed in the DOS
// machine before the program. drives, when given, is the drive map the menu entry carries (as
// VOMAR_DRIVES spells it). tell gets the lines the start has for its caller (Windows-1250). 0, or
// the Windows error number of a start that could not be made; report says what the file was and
// Wine's own words.
int StartInstalled(const std::string& file, const std::optional<std::string>& drives,
                   const std::vector<std::string>& dosBefore, const std::function<void(const std::string&)>& tell,
                   StartReport& report);

// The program's arguments in UTF-8, its name first, as the host handed them to main.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// An environment variable the tool reads, and what it means there (one line of --help).
struct EnvironmentVariable {
  const char* name;
  const char* meaning;
};
// Every variable the tool reads on this host, Qt's and the browser engine's among them; the
// meanings within 50 columns.
const std::vector<EnvironmentVariable>& EnvironmentRead();

// Whether the tool runs as the host's superuser, whom the browser engine's sandbox refuses.
bool RunsAsSuperuser();

// Whether a Windows program needs a helper program here (wine) that may be missing.
bool WindowsProgramsNeedHelper();

}  // namespace platform
