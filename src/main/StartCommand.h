#pragma once
// The start command of the tool ("--start PATH", with "--drives MAP" when the drive map must travel
// with it): runs an installed program by itself, without the window, as its desktop entry does. A
// batch file or DOS program runs in DOSBox, every mapped drive at its letter, in the batch file's
// folder, with the Polish keyboard and code page 852, and the office's own DOSBox settings read
// after the tool's; a Windows program runs in Wine with the same drives. The command waits for the
// program, so the program lives exactly as long as the command.

#include <optional>
#include <string>

// Runs the program (path in UTF-8, a Windows path) and answers the exit status: 0 when it ran, 1 when it could not be started,
// told in one line on standard error and, when there is a display, in a message box. drives, when
// given, stands for VOMAR_DRIVES.
int RunStart(const std::string& path, const std::optional<std::string>& drives);

// The one line that tells why file (Windows-1250) could not be started; told: Wine's own words.
std::string StartFailureText(const std::string& file, int error, bool windowsProgram, const std::string& told = {});

// The line that tells of a malformed part of VOMAR_DRIVES (as it stands), which is passed over.
std::string MalformedDrivesLine(const std::string& part);
