#pragma once
// The program version as the maker's version page writes it. Pure text work on Windows-1250
// lines, without Qt, so that it can be tested and fuzzed on its own.

#include <string>

namespace selection {

// True when line holds prog + "</a>" (case-sensitive): the program's version line.
bool IsVersionLine(const std::string& line, const std::string& prog);

// The version text that goes into the installer's local name, read from the first prog + "</a>"
// in line: "-5-10" for "VGL</a>   5.1o". Empty when line holds no usable version: no mark, fewer
// than two characters of version, or a character that cannot stand in a file name.
std::string VersionText(const std::string& line, const std::string& prog);

}  // namespace selection
