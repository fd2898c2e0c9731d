#pragma once
// Whether what is started can be seen.

namespace platform {

// Whether a window that the tool, or a program it starts, opens can be seen: a display on the
// POSIX host, an interactive desktop on Windows.
bool HasDisplay();

}  // namespace platform
