#pragma once
// Which host folder each drive letter C to Z stands for.

#include <array>
#include <optional>
#include <string>

namespace platform {

class DriveMap {
 public:
  // The drives of this run. On a POSIX host: VOMAR_DRIVES ("C=/some/dir;D=/other/dir") when set
  // (an empty value maps no drive), else the dosdevices folder of $WINEPREFIX or ~/.wine, else the
  // tool's own dosdevices under $XDG_DATA_HOME/vomar-instalator (default
  // ~/.local/share/vomar-instalator), made on first use with c: leading to a drive_c beside it.
  // On Windows: the machine's own letters C to Z, each its own root ("D=D:\"); VOMAR_DRIVES is
  // not read there, as a letter is Windows' to give.
  static DriveMap FromEnvironment();
  // Whether the host's drive letters are its own (Windows), so that no map of letters to folders
  // can be given.
  static bool HostHasOwnLetters();
  // POSIX host only: the dosdevices folder that FromEnvironment reads when VOMAR_DRIVES is not set
  // (made on first use when it is the tool's own), or "" when there is no home either. The folder
  // holding it is the Wine prefix in which Windows programs see the same drives.
  static std::string DosDevicesFolder();
  // The map as VOMAR_DRIVES spells it: "C=/some/dir;D=/other/dir", letters in order.
  std::string Text() const;
  // "C=/some/dir;D=/other/dir"; malformed parts are ignored (see MalformedPart).
  static DriveMap Parse(const std::string& mapping);
  // The first part of a mapping that is not a letter C to Z, "=" and a folder, or that names a
  // letter a second time, exactly as it stands ("E:/srv/e", " E=/b"); "" when every part is sound.
  // Empty parts (a ";" at the end) are sound.
  static std::string MalformedPart(const std::string& mapping);
  // POSIX host only: the Wine prefix of the office: $WINEPREFIX, else ~/.wine, when it has a dosdevices folder;
  // otherwise "".
  static std::string OfficeWinePrefix();
  // POSIX host only: the drives of a dosdevices folder: its links named c:, d: ...
  static DriveMap FromDosDevices(const std::string& folder);

  // POSIX host only: the same map with relative host folders made absolute from the current
  // folder, for a command that runs in another folder (a menu's, Wine's).
  DriveMap Absolute() const;

  void Set(char letter, std::string hostRoot);
  // The host folder of a letter (either case); nothing when the letter is not mapped.
  std::optional<std::string> HostRoot(char letter) const;

  bool operator==(const DriveMap&) const = default;

 private:
  std::array<std::string, 26> roots_{};
};

}  // namespace platform
