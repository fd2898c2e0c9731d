#pragma once
// The command line's own output (--list, --install) on the terminal it was started from.

namespace platform {

// Makes standard output and standard error reach the terminal the tool was started from, in UTF-8.
// On POSIX they already do. On Windows the tool is a program with a window of its own, which gets
// no console: it joins its parent's, unless its output already goes to a file or a pipe.
void UseParentConsole();

}  // namespace platform
