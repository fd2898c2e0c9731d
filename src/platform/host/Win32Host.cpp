#include "platform/host/Host.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/desktop/Win32StartMenu.h"
#include "platform/files/HostFileSystem.h"
#include "platform/process/StartProgram.h"
#include "platform/process/Win32Shell.h"
#include "platform/text/Win32Text.h"

namespace platform {

HostServices MakeHostServices() {
  HostServices host;
  host.drives = DriveMap::FromEnvironment();
  host.files = MakeHostFileSystem(host.drives);
  host.shell = std::make_unique<Win32Shell>(*host.files);
  host.menu = std::make_unique<StartMenu>(StartMenu::DefaultFolder(), StartMenu::SelfPath());
  return host;
}

int StartInstalled(const std::string& file, const std::optional<std::string>&,
                   const std::vector<std::string>& dosBefore, const std::function<void(const std::string&)>& tell,
                   StartReport& report) {
  // The drive letters are the machine's own: a map that a menu entry of another host carries
  // means nothing here.
  const std::unique_ptr<FileSystem> fs = MakeHostFileSystem(DriveMap::FromEnvironment());
  StartSettings settings;
  settings.dosBefore = dosBefore;
  settings.dosSettingsFile = OfficeDosSettings();
  settings.tell = tell;
  return StartAndWait(*fs, file, settings, report);
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The narrow arguments are in the ANSI code page, which need not hold a path's letters.
  std::vector<std::string> arguments;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(WideToUtf8(argv[i]));
  LocalFree(argv);
  return arguments;
}

const std::vector<EnvironmentVariable>& EnvironmentRead() {
  static const std::vector<EnvironmentVariable> read = {
      {"VOMAR_SITES", "the maker's two site host names, separated by ;"},
      {"VOMAR_DOSBOX", "the DOSBox program for DOS programs (DOSBox.exe)"},
      {"PATH", "else where dosbox.exe is looked for"},
      {"ProgramFiles(x86)", "else DOSBox* folders in it, then in these two"},
      {"ProgramFiles", "(as above)"},
      {"ProgramW6432", "(as above)"},
      {"APPDATA", "the office's dosbox.conf lies under it"},
      {"LOCALAPPDATA", "the daily log lies under it"},
      {"TMP", "where each DOSBox run keeps its files (else TEMP)"},
      {"TEMP", "(as above)"},
      {"QT_QPA_PLATFORM", "the Qt platform; offscreen needs no display"},
  };
  return read;
}

// The browser engine's sandbox runs for an administrator too.
bool RunsAsSuperuser() { return false; }

bool WindowsProgramsNeedHelper() { return false; }

}  // namespace platform
