#pragma once
// The desktop's menu of programs: an entry that starts an installed program by the tool's start
// command, so that an office starts it as it started it on Windows.

#include <string>
#include <vector>

namespace platform {

// One installed program; texts in Windows-1250.
struct MenuItem {
  std::string code;         // the program's code, such as VJC
  std::string description;  // what the program is, such as "faktury-magazyny"
  std::string folder;       // its installation folder, such as E:\Vomar\VJC
  std::string target;       // what the entry starts, such as E:\Vomar\VJC\JC.bat
};

class DesktopMenu {
 public:
  virtual ~DesktopMenu() = default;
  // Writes the entry of item, or replaces the one of the same target. 0 and the entry file's
  // host path (UTF-8), or a Windows error number.
  virtual int Add(const MenuItem& item, std::string& written) = 0;
  // Removes the tool's entries whose program is gone. Answers the removed entries' names
  // (Windows-1250) with their targets, as "VJC   E:\Vomar\VJC\JC.bat".
  virtual std::vector<std::string> RemoveGone() = 0;
};

}  // namespace platform
