#pragma once
// A Windows program and a stand-in for wine, for tests of what is handed to wine.

#include <string>

namespace testsupport {

// The bytes of a Windows program: a DOS stub whose header offset at 0x3C leads to "PE\0\0".
std::string PeProgramBytes();

// Writes an executable "wine" into folder (made when missing) that sleeps a moment and then writes
// to report, one to a line: its first argument, its working folder, WINEPREFIX, and where the
// prefix's links c: to z: lead ("d:=/some/folder"). Answers the folder, for PATH.
std::string MakeStandInWine(const std::string& folder, const std::string& report);

}  // namespace testsupport
