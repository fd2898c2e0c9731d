#include "main/InstallCommand.h"

#include <cstdio>
#include <exception>

#include "main/CommandLine.h"
#include "main/Config.h"
#include "main/ConsoleLog.h"
#include "operations/InstallProgram.h"
#include "platform/host/Host.h"
#include "platform/log/LogFile.h"
#include "platform/text/Cp1250.h"
#include "platform/time/Clock.h"
#include "selection/Catalogue.h"

using namespace platform::literals;

namespace {

char UpperAZ(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// A path on a drive: a letter C to Z, a colon, and a backslash (for a folder, also the drive alone).
bool OnADrive(const std::string& path, bool folder) {
  if (path.size() < 2 || UpperAZ(path[0]) < 'C' || UpperAZ(path[0]) > 'Z' || path[1] != ':') return false;
  return (folder && path.size() == 2) || (path.size() > 2 && path[2] == '\\');
}

// The catalogue item of the program whose code begins the installer's name, as the store lists an
// installer under its program (its mask ignores letter case); empty when none does.
std::string ItemOf(const std::string& name) {
  for (const std::string& item : selection::CatalogueItems()) {
    bool same = name.size() >= 3;
    for (std::size_t i = 0; same && i < 3; ++i) same = UpperAZ(name[i]) == UpperAZ(item[i]);
    if (same) return item;
  }
  return {};
}

int Usage(const std::string& text) {
  std::fprintf(stderr, "vomar-instalator: %s Try 'vomar-instalator --help'.\n", text.c_str());
  return cli::kExitUsage;
}

}  // namespace

int RunInstall(const std::string& installerArg, const std::string& intoArg) {
  const std::string installer = platform::Utf8ToCp1250(installerArg);
  std::string into = platform::Utf8ToCp1250(intoArg);
  while (into.size() > 2 && into.back() == '\\') into.pop_back();
  const std::size_t slash = installer.rfind('\\');
  if (!OnADrive(installer, false) || slash == std::string::npos || slash + 1 == installer.size())
    return Usage("--install takes an installer's Windows path, such as C:\\Veks\\VJC-1-20.exe.");
  if (!OnADrive(into, true)) return Usage("--into takes a folder's Windows path, such as D:\\Vomar\\VJC.");
  const std::string name = installer.substr(slash + 1);
  const std::string item = ItemOf(name);
  if (item.empty())
    return Usage("'" + installerArg + "' is no installer of a program of the family: its name begins with the "
               "program's code, as VJC-1-20.exe.");

  selection::Choices c;
  c.WorkMode = 1;
  c.ProgItem = item;
  c.Prog = item.substr(0, 3);
  for (std::string_view key : selection::kNameKeys) selection::DeriveNames(c, key);
  c.StoreDir = installer.substr(0, slash);
  c.Installer = name;
  c.InstDir = into;
  c.Disk = std::string(1, UpperAZ(into[0]));

  const platform::HostServices host = platform::MakeHostServices();
  platform::SystemClock clock;
  platform::LogFile diskLog(platform::LogFile::DefaultFolder(), clock,
                            platform::RunHeader("Vomar-instalator", config::kVersion, host.drives));
  ConsoleLog log(stdout, &diskLog);
  selection::Controls none;
  selection::Context x{c, none, log, *host.files, clock, *host.shell, platform::LocaleTimeFormat(), host.menu.get()};
  x.tool = std::string("Vomar-instalator ") + config::kVersion;
  try {
    operations::InstallProgram(x);
  } catch (const std::exception& e) {
    // What the window's general error report shows ends the install as a failure.
    log.LogAlert(e.what());
  }
  log.FlushDisk();
  return log.Logged("instalacja zakończona sukcesem"_w) ? 0 : 1;
}
