#pragma once
// The Start menu of Windows: one shortcut (.lnk) per installation, in the folder Vomar of the
// user's Programs folder, named as the menu shows it ("VJC faktury-magazyny", with the installation
// folder when the program has several: "VJC faktury-magazyny (E Vomar VJC)", since a file name
// cannot hold ":" or "\"), which runs the tool's start command for the installed program:
// vomar-instalator.exe --start "E:\Vomar\VJC\JC.bat", in the installation folder.
//
// A shortcut is the tool's when it starts a program of the tool's name with --start and its tip
// reads "<code> <description>, <installation folder>"; from those the tool reads back what it was
// made from. Every other file of the folder is the office's: never replaced, never removed.

#include <string>
#include <vector>

#include "platform/desktop/DesktopMenu.h"

namespace platform {

class StartMenu : public DesktopMenu {
 public:
  // folder: where the shortcuts go; tool: the tool's own program (full path). Both UTF-8.
  StartMenu(std::string folder, std::string tool);

  // Writes the shortcut of item, or replaces the tool's one of the same target (renamed when its
  // name changes). 183 when the name is taken by a file that is not the tool's.
  int Add(const MenuItem& item, std::string& written) override;

  // Removes the tool's shortcuts whose target is certainly gone: the file and its folder are not
  // found on a drive that is there. A drive that is not there now (a share not connected yet), or
  // a target that cannot be looked at, keeps its shortcut.
  std::vector<std::string> RemoveGone() override;

  // The folder Vomar in the user's Programs folder of the Start menu.
  static std::string DefaultFolder();
  // The full path of the running program.
  static std::string SelfPath();

  // The file name of a shortcut titled title (Windows-1250): ":" left out, every other character a
  // file name cannot hold a space, and ".lnk" after it.
  static std::wstring FileNameOf(const std::string& title);

 private:
  struct Entry {
    std::wstring path;
    MenuItem item;
  };
  std::vector<Entry> Entries() const;
  // Gives every entry the name it should have: the installation folder in it when its program has
  // several.
  void Retitle();

  std::wstring folder_, tool_;
};

}  // namespace platform
