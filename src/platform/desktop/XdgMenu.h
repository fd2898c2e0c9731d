#pragma once
// The desktop menu of the freedesktop.org rules: one entry file per installation in the user's
// applications folder, named vomar-instalator-<code>-<hash of the target>.desktop, whose command
// is the tool's start command for the installed program. When the drive map came from
// VOMAR_DRIVES, the command carries that map, since a menu starts programs without the
// variable. The entry also keeps what it was made from (X-Vomar-* keys), so that the tool can
// check it later: an entry whose target is gone is removed (RemoveGone), and when a program has
// several installations each entry's name shows its installation folder.

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopMenu.h"
#include "platform/drives/DriveMap.h"

namespace platform {

class XdgMenu : public DesktopMenu {
 public:
  // folder: where the entries go; tool: the tool's own program (its full host path); drives: the
  // map in force; carryDrives: whether VOMAR_DRIVES gave it, so that the entries carry it (with
  // relative folders made absolute); a map read from a dosdevices folder is found again by itself.
  XdgMenu(std::string folder, std::string tool, DriveMap drives, bool carryDrives);

  int Add(const MenuItem& item, std::string& written) override;

  // Removes the tool's entries whose target no longer exists. A target on a drive whose root is
  // not there now (a share not mounted yet) is not taken for gone. Answers the removed entries'
  // names (Windows-1250) with their targets, as "VJC   E:\Vomar\VJC\JC.bat".
  std::vector<std::string> RemoveGone() override;

  // $XDG_DATA_HOME/applications (~/.local/share/applications when the variable is unset).
  static std::string DefaultFolder();
  // The full path of the running program, from /proc/self/exe.
  static std::string SelfPath();

  // The entry file's text for item (UTF-8), with title as its name.
  std::string EntryText(const MenuItem& item, const std::string& title,
                        const std::optional<std::string>& drives) const;

 private:
  struct Entry {
    std::string path;
    MenuItem item;
    std::optional<std::string> drives;
    std::string name;  // the Name it has now
  };
  std::vector<Entry> Entries() const;
  // Gives every entry the name it should have: the installation folder in it when its program has
  // several.
  int Retitle();

  std::string folder_, tool_;
  DriveMap drives_;
  std::optional<std::string> drivesVariable_;
};

}  // namespace platform
