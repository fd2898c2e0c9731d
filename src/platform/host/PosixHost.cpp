/*
 * Builds the POSIX host's services and answers the entry's questions about this host.
 * MakeHostServices reads the drive map from the environment once and hands that one map to the
 * file system, the shell and the desktop menu, so all three see the same letters. StartInstalled
 * builds a file system of its own from a map that a menu entry may override, then leaves the run
 * to StartAndWait.
 */
#include "platform/host/Host.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/desktop/XdgMenu.h"
#include "platform/files/HostFileSystem.h"
#include "platform/process/PosixShell.h"
#include "platform/process/StartProgram.h"

namespace platform {

// The shell keeps a reference to *host.files, so files must exist before it; HostServices destroys
// its members in reverse order, so the shell goes before the file system.
HostServices MakeHostServices() {
  HostServices host;
  host.drives = DriveMap::FromEnvironment();
  host.files = MakeHostFileSystem(host.drives);
  host.shell = std::make_unique<PosixShell>(*host.files, host.drives);
  host.menu = std::make_unique<XdgMenu>(XdgMenu::DefaultFolder(), XdgMenu::SelfPath(), host.drives);
  return host;
}

int StartInstalled(const std::string& file, const std::optional<std::string>& drives,
                   const std::vector<std::string>& dosBefore, const std::function<void(const std::string&)>& tell,
                   StartReport& report) {
  // The map travels on to what the program starts, as the variable would have carried it.
  if (drives) setenv("VOMAR_DRIVES", drives->c_str(), 1);
  // Read only after setenv, so a map the entry carries replaces whatever VOMAR_DRIVES held. map
  // must outlive StartAndWait, because settings keeps only its address.
  const DriveMap map = DriveMap::FromEnvironment();
  const std::unique_ptr<FileSystem> fs = MakeHostFileSystem(map);
  StartSettings settings;
  settings.dosBefore = dosBefore;
  settings.dosSettingsFile = OfficeDosSettings();
  settings.drives = &map;
  settings.tell = tell;
  return StartAndWait(*fs, file, settings, report);
}

const std::vector<EnvironmentVariable>& EnvironmentRead() {
  static const std::vector<EnvironmentVariable> read = {
      {"VOMAR_DRIVES", "the drive map, such as C=/srv/dyskC;D=/media/dane"},
      {"WINEPREFIX", "else the Wine prefix mapping the drives (~/.wine)"},
      {"XDG_DATA_HOME", "else the tool's own drives lie under it"},
      {"VOMAR_SITES", "the maker's two site host names, separated by ;"},
      {"VOMAR_DOSBOX", "the DOSBox program for DOS installers (dosbox)"},
      {"XDG_STATE_HOME", "the daily log lies under it (~/.local/state)"},
      {"HOME", "the base of the default folders"},
      {"PATH", "where wine and dosbox are looked for"},
      {"TMPDIR", "where each DOSBox run keeps its files (/tmp)"},
      {"DISPLAY", "the X display, for DOSBox's window"},
      {"WAYLAND_DISPLAY", "the Wayland display, for DOSBox's window"},
      {"XDG_CONFIG_HOME", "the office's dosbox.conf lies under it (~/.config)"},
      {"QT_QPA_PLATFORM", "the Qt platform; offscreen needs no display"},
      {"QTWEBENGINE_DISABLE_SANDBOX", "1: the browser runs unsandboxed (set as root)"},
  };
  return read;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

bool RunsAsSuperuser() { return geteuid() == 0; }

bool WindowsProgramsNeedHelper() { return true; }

}  // namespace platform
