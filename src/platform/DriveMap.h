#pragma once
// Which host folder each drive letter C to Z stands for.

#include <array>
#include <optional>
#include <string>

namespace platform {

class DriveMap {
 public:
  // VOMAR_DRIVES ("C=/some/dir;D=/other/dir") when set (an empty value maps no drive), else the
  // dosdevices folder of $WINEPREFIX or ~/.wine, else the tool's own dosdevices under
  // $XDG_DATA_HOME/vomar-instalator (default ~/.local/share/vomar-instalator), made on first use
  // with c: leading to a drive_c beside it.
  static DriveMap FromEnvironment();
  // "C=/some/dir;D=/other/dir"; entries that are no letter C to Z are ignored.
  static DriveMap Parse(const std::string& mapping);
  // The drives of a dosdevices folder: its links named c:, d: ...
  static DriveMap FromDosDevices(const std::string& folder);

  void Set(char letter, std::string hostRoot);
  // The host folder of a letter (either case); nothing when the letter is not mapped.
  std::optional<std::string> HostRoot(char letter) const;

 private:
  std::array<std::string, 26> roots_{};
};

}  // namespace platform
