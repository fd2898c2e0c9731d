#pragma once
// The desktop menu of the freedesktop.org rules: one entry file per installation and drive map in
// the user's applications folder, named vomar-instalator-<code>-<hash of the map and the
// target>.desktop, whose command is the tool's start command for the installed program with the
// drive map the entry was made under (--drives): a menu starts programs without the tool's
// environment, and the same Windows path may be another installation under another map. The
// entry also keeps what it was made from (X-Vomar-* keys), so that the tool can check it later
// under that map alone: an entry whose program is gone for certain is removed (RemoveGone), and
// when a program has several installations each entry's name shows its installation folder.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopMenu.h"
#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"

namespace platform {

class XdgMenu : public DesktopMenu {
 public:
  // folder: where the entries go; tool: the tool's own program (its full host path); drives: the
  // map in force, which the entries carry (relative folders made absolute).
  XdgMenu(std::string folder, std::string tool, const DriveMap& drives);

  // 123 for a control character, 1113 when the entry would not be valid UTF-8 (a host folder or
  // the tool's path with bytes that are no UTF-8: the desktop would refuse the entry).
  int Add(const MenuItem& item, std::string& written) override;

  // Removes the tool's entries whose program is gone for certain, each judged under the map it
  // carries: "no such file" for the program while the installation's parent folder is there (an
  // installation folder right in a drive's root counts only when that root is not empty, for a
  // share not mounted yet is an empty folder). Any other answer (no drive, a folder on the way
  // missing, no access, a read error) keeps the entry, and so does an entry that carries no map.
  // Answers the removed entries' names (Windows-1250) with their targets, as
  // "VJC   E:\Vomar\VJC\JC.bat".
  std::vector<std::string> RemoveGone() override;

  // For tests: the file system through which RemoveGone looks, given the one of an entry's map.
  void LookThrough(std::function<FileSystem&(FileSystem&)> wrap) { lookThrough_ = std::move(wrap); }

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
  static std::string TitleAmong(const Entry& e, const std::vector<Entry>& all);
  // Gives every entry the name it should have: the installation folder in it when its program has
  // several, and the host folder of its drive too when two maps have it in the same folder.
  int Retitle();

  std::string folder_, tool_;
  std::string drives_;  // the map's text, as the entries carry it
  std::function<FileSystem&(FileSystem&)> lookThrough_;
};

}  // namespace platform
