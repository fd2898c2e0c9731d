#include "platform/host/Host.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/desktop/Win32StartMenu.h"
#include "platform/files/Win32FileSystem.h"
#include "platform/process/StartProgram.h"
#include "platform/process/Win32Shell.h"
#include "platform/text/Win32Wide.h"

namespace platform {

HostServices MakeHostServices() {
  HostServices host;
  host.drives = DriveMap::FromEnvironment();
  host.files = std::make_unique<Win32FileSystem>();
  host.shell = std::make_unique<Win32Shell>(*host.files);
  host.menu = std::make_unique<StartMenu>(StartMenu::DefaultFolder(), StartMenu::SelfPath());
  return host;
}

int StartInstalled(const std::string& file, const std::optional<std::string>&,
                   const std::vector<std::string>& dosBefore, ProgramKind& kind) {
  // The drive letters are the machine's own: a map that a menu entry of another host carries
  // means nothing here.
  Win32FileSystem fs;
  StartSettings settings;
  settings.dosBefore = dosBefore;
  settings.dosSettingsFile = OfficeDosSettings();
  return StartAndWait(fs, file, settings, kind);
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The narrow arguments are in the ANSI code page, which need not hold a path's letters.
  std::vector<std::string> arguments;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
  LocalFree(argv);
  return arguments;
}

// The browser engine's sandbox runs for an administrator too.
bool RunsAsSuperuser() { return false; }

bool WindowsProgramsNeedHelper() { return false; }

}  // namespace platform
