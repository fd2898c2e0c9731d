#pragma once
// What a started program writes: kept in a file of its own that has no name (it goes with its last
// descriptor), so that an early end can be told in the program's own words.

#include <string>

namespace platform {

// A file with no name in $TMPDIR (else /tmp). 0 and the descriptor, or a Windows error number.
int OpenOutput(int& fd);

// The last bytes of what was written to fd (at most 4 KiB), as written.
std::string OutputTail(int fd);

// The last line with something on it in OutputTail, without control characters, at most 200
// characters, in Windows-1250; "" when there is none.
std::string LastLine(int fd);

}  // namespace platform
