/*
 * Implements DriveMap for a POSIX host. FromEnvironment takes VOMAR_DRIVES as given; otherwise it
 * reads the letter links of the folder DosDevicesFolder picks. That folder is an existing office
 * prefix first, else the tool's own under the XDG data home, created with a c: link when missing.
 * Absolute anchors relative roots at the current folder.
 */
#include "platform/drives/DriveMap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeDirs(const std::string& path) {
  // Creates every prefix ending before a '/', then the whole path: "/h/x" makes "/h", then "/h/x".
  // Failures such as an existing folder are ignored.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The tool's own dosdevices folder, made with c: leading to drive_c beside it when missing.
std::string OwnDosDevices() {
  std::string base = Env("XDG_DATA_HOME");
  if (base.empty()) {
    std::string home = Env("HOME");
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  std::string own = base + "/vomar-instalator";
  std::string devices = own + "/dosdevices";
  if (!IsDir(devices)) {
    MakeDirs(devices);
    mkdir((own + "/drive_c").c_str(), 0755);
    // The relative target resolves from the dosdevices folder, so it leads to own/drive_c.
    if (symlink("../drive_c", (devices + "/c:").c_str()) != 0 && errno != EEXIST) return devices;
  }
  return devices;
}

}  // namespace

bool DriveMap::HostHasOwnLetters() { return false; }

DriveMap DriveMap::FromEnvironment() {
  // A set but empty variable parses to a map with no drives.
  if (const char* mapping = std::getenv("VOMAR_DRIVES")) return Parse(mapping);
  const std::string devices = DosDevicesFolder();
  return devices.empty() ? DriveMap{} : FromDosDevices(devices);
}

std::string DriveMap::OfficeWinePrefix() {
  std::string prefix = Env("WINEPREFIX");
  if (prefix.empty()) {
    std::string home = Env("HOME");
    if (!home.empty()) prefix = home + "/.wine";
  }
  // A prefix counts only when it already has a dosdevices folder.
  return !prefix.empty() && IsDir(prefix + "/dosdevices") ? prefix : std::string();
}

std::string DriveMap::DosDevicesFolder() {
  const std::string office = OfficeWinePrefix();
  return office.empty() ? OwnDosDevices() : office + "/dosdevices";
}

DriveMap DriveMap::FromDosDevices(const std::string& folder) {
  DriveMap map;
  for (char letter = 'c'; letter <= 'z'; ++letter) {
    std::string link = folder + "/" + letter + ":";
    struct stat st;
    // lstat accepts a dangling link, so its letter is still mapped.
    if (lstat(link.c_str(), &st) != 0) continue;
    // The folder the link leads to, when it leads anywhere now; otherwise the link itself, which
    // then behaves as a drive that is not there.
    char real[PATH_MAX];
    map.Set(letter, realpath(link.c_str(), real) ? std::string(real) : link);
  }
  return map;
}

DriveMap DriveMap::Absolute() const {
  DriveMap absolute = *this;
  char cwd[PATH_MAX];
  // If getcwd fails, "/" is used.
  const std::string here = getcwd(cwd, sizeof cwd) ? cwd : "/";
  for (std::string& root : absolute.roots_)
    if (!root.empty() && root[0] != '/') root = (here == "/" ? "" : here) + "/" + root;
  return absolute;
}

}  // namespace platform
