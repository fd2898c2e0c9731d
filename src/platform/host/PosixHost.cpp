#include "platform/host/Host.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/desktop/XdgMenu.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "platform/process/StartProgram.h"

namespace platform {

HostServices MakeHostServices() {
  HostServices host;
  host.drives = DriveMap::FromEnvironment();
  host.files = std::make_unique<PosixFileSystem>(host.drives);
  host.shell = std::make_unique<PosixShell>(*host.files);
  host.menu = std::make_unique<XdgMenu>(XdgMenu::DefaultFolder(), XdgMenu::SelfPath(), host.drives,
                                        std::getenv("VOMAR_DRIVES") != nullptr);
  return host;
}

int StartInstalled(const std::string& file, const std::optional<std::string>& drives,
                   const std::vector<std::string>& dosBefore, ProgramKind& kind) {
  // The map travels on to what the program starts, as the variable would have carried it.
  if (drives) setenv("VOMAR_DRIVES", drives->c_str(), 1);
  const DriveMap map = DriveMap::FromEnvironment();
  PosixFileSystem fs(map);
  StartSettings settings;
  settings.dosBefore = dosBefore;
  settings.dosSettingsFile = OfficeDosSettings();
  settings.drives = &map;
  settings.drivesFromVariable = std::getenv("VOMAR_DRIVES") != nullptr;
  return StartAndWait(fs, file, settings, kind);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

bool RunsAsSuperuser() { return geteuid() == 0; }

bool WindowsProgramsNeedHelper() { return true; }

}  // namespace platform
