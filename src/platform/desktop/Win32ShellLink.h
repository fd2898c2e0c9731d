#pragma once
// Shortcut files (.lnk) through the shell's own IShellLinkW and IPersistFile.

#include <string>

namespace platform {

struct ShellLink {
  std::wstring path;         // the program it starts
  std::wstring arguments;
  std::wstring folder;       // its working folder
  std::wstring description;  // the tip the Start menu shows
  std::wstring icon;         // the file whose first icon it shows; "" for the program's own
};

// Writes link into file (replacing one there). 0, or a Windows error number.
int WriteShellLink(const std::wstring& file, const ShellLink& link);
// Reads the fields of a shortcut file as they were written. 0, or a Windows error number.
int ReadShellLink(const std::wstring& file, ShellLink& link);

}  // namespace platform
