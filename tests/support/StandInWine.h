#pragma once
// A Windows program and stand-ins for wine and wineserver, for tests of what is handed to Wine and
// of what Wine cannot show at a chosen moment (a making that hangs, a kill).

#include <string>

namespace testsupport {

// The bytes of a Windows program: a DOS stub whose header offset at 0x3C leads to "PE\0\0".
std::string PeProgramBytes();

// Writes an executable "wine" and "wineserver" into folder (made when missing). "wine wineboot"
// makes a prefix's system.reg and drive_c/windows (or, while the file folder/hang exists, sleeps
// for good; when folder/fail exists, fails with a line on standard error) and adds a line with WINEPREFIX to report.boots; any other "wine PROGRAM" sleeps a
// moment (the seconds PROGRAM.sleep holds, when there is one) and then writes to report, one to a line: PROGRAM, its working folder as PWD names it,
// WINEPREFIX, and where the prefix's links c: to z: lead ("d:=/some/folder"). "wineserver -k"
// adds a line with WINEPREFIX to report.kills. Answers the folder, for PATH.
std::string MakeStandInWine(const std::string& folder, const std::string& report);

// The lines of a host file, "" when there is none.
std::string ReadHostFile(const std::string& path);

}  // namespace testsupport
