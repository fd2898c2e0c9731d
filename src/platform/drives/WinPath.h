#pragma once
// A Windows path taken apart: the drive letter and the names below the drive's root, normalised as
// Windows normalises them: "." and ".." resolved (before a search too), all trailing dots and spaces
// dropped from the last name (a last name of dots alone names the folder holding it) and one
// trailing dot from a name on the way ("dir .\f.txt" is "dir \f.txt"), where a name of three or
// more dots alone stays a name.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Windows's MAX_PATH counts the terminating zero: a path holds at most 259 characters (UTF-16
// units: an escape of NameForm.h counts one).
inline constexpr std::size_t kMaxPathChars = 259;
// Windows makes a folder only up to 248 characters: its path limit less room it keeps for an 8.3 name.
inline constexpr std::size_t kMaxFolderPathChars = kMaxPathChars - 11;
// A name on the host file system holds at most this many bytes (UTF-8).
inline constexpr std::size_t kMaxHostNameBytes = 255;

struct WinPath {
  char drive = 0;                      // 'C' to 'Z' (or 'A', 'B'), upper case
  std::vector<std::string> elements;   // Windows-1250 names below the root; empty for the root itself
};

// Parses "C:", "C:\", "C:\a\b" (backslash or slash). With lastIsPattern the last element is a search
// pattern: it may hold * and ? and keeps its trailing dots, but "." or ".." as the last element
// still take the folder itself or its parent. Answers 0, 3 (no drive letter), 123 (a
// character Windows does not allow in a name, or an escape no host name can hold) or 206 (path or a
// host name too long).
int ParseWinPath(std::string_view path, bool lastIsPattern, WinPath& out);

// The length of the normalised path "C:\a\b" (of "C:\" for the root).
std::size_t WinPathLength(const WinPath& path);

// The folder that holds what path names: "E:\Vomar\VJC\JC.bat" -> "E:\Vomar\VJC"; a root keeps its
// backslash ("E:\f.txt" -> "E:\"); "" for a path without a backslash.
inline std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return {};
  return slash <= 2 ? path.substr(0, slash + 1) : path.substr(0, slash);
}

// True when a Windows-1250 name holds a character that Windows forbids in names (wildcards included).
bool HasInvalidNameChar(std::string_view name);

}  // namespace platform
