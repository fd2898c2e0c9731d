#pragma once
// A path of the tool as Windows' wide calls take it.

#include <string>

namespace platform {

// The tool speaks only of paths on a drive: "C:\a\b" (or with "/"). "C:" and "C:a" name the
// drive's root and what lies in it, as on every host, not a current folder of the drive. Anything
// else (a relative path, a share, a device such as \\.\PhysicalDrive0 or \\?\...) is 3, so that a
// path from outside cannot lead beyond the drives; a path of more than 259 characters is 206, the
// limit a walk ends at on every host (an escape counts one). Names in the tool's form lead to the
// very names Windows listed (WideOfToolPath). What lies within, Windows decides: letter case,
// trailing dots and spaces, "." and "..", forbidden characters, its own limits.
int WidePath(const std::string& path, std::wstring& wide);

}  // namespace platform
