/*
 * Gives a test its own Wine environment under a root folder. The constructor makes the home and
 * data folders and, through ScopedEnv members, points HOME and XDG_DATA_HOME at them for the
 * test's process, clears WINEPREFIX and sets WINEDEBUG to -all. Env hands the same values to child
 * commands. On destruction, "wineserver -k" runs for each prefix under the data folder and for
 * this home's ~/.wine.
 */
#include "wine/WineHome.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace winetest {

namespace {

// Runs "wineserver ARG" with WINEPREFIX=prefix and waits for it.
void WineServer(const std::string& prefix, const char* arg) {
  // WINEPREFIX is set only in the child, so the parent keeps the environment ScopedEnv set; 127
  // means wineserver could not be executed.
  const pid_t child = fork();
  if (child == 0) {
    setenv("WINEPREFIX", prefix.c_str(), 1);
    execlp("wineserver", "wineserver", arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  // A failed fork (negative pid) is neither waited on nor reported.
  if (child > 0) waitpid(child, nullptr, 0);
}

}  // namespace

WineHome::WineHome(const std::string& root)
    : home(root + "/home"),
      data(root + "/data"),
      home_("HOME", home.c_str()),
      data_("XDG_DATA_HOME", data.c_str()),
      prefix_("WINEPREFIX", nullptr),
      debug_("WINEDEBUG", "-all") {
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(data);
}

WineHome::~WineHome() {
  for (const std::string& prefix : OwnPrefixes()) EndWine(prefix);
  if (std::filesystem::exists(home + "/.wine")) EndWine(home + "/.wine");
}

std::vector<std::string> WineHome::Env() const {
  return {"HOME=" + home, "XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + home + "/.config", "WINEDEBUG=-all"};
}

std::vector<std::string> WineHome::OwnPrefixes() const {
  std::vector<std::string> prefixes;
  const std::string wine = data + "/vomar-instalator/wine";
  // A missing folder yields an empty list; only directories directly inside count.
  if (std::filesystem::exists(wine))
    for (const auto& e : std::filesystem::directory_iterator(wine))
      if (e.is_directory()) prefixes.push_back(e.path().string());
  return prefixes;
}

std::string WineHome::OwnPrefix() const {
  const std::vector<std::string> prefixes = OwnPrefixes();
  // directory_iterator order is unspecified, so "first" is whichever entry iteration yields first.
  return prefixes.empty() ? std::string() : prefixes.front();
}

void WineHome::EndWine(const std::string& prefix) { WineServer(prefix, "-k"); }

std::string WineHome::StartOfficeWine() const {
  const std::string prefix = home + "/.wine";
  std::filesystem::create_directories(prefix + "/dosdevices");
  // A server alone, persistent: it stays until it is ended.
  WineServer(prefix, "-p");
  return prefix;
}

}  // namespace winetest
