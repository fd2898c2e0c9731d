#include "platform/drives/DriveMap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

int Index(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return letter >= 'C' && letter <= 'Z' ? letter - 'A' : -1;
}

bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeDirs(const std::string& path) {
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
    if (symlink("../drive_c", (devices + "/c:").c_str()) != 0 && errno != EEXIST) return devices;
  }
  return devices;
}

}  // namespace

DriveMap DriveMap::FromEnvironment() {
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
  return !prefix.empty() && IsDir(prefix + "/dosdevices") ? prefix : std::string();
}

std::string DriveMap::DosDevicesFolder() {
  const std::string office = OfficeWinePrefix();
  return office.empty() ? OwnDosDevices() : office + "/dosdevices";
}

std::string DriveMap::Text() const {
  std::string text;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].empty()) continue;
    if (!text.empty()) text += ';';
    text += static_cast<char>('A' + i);
    text += '=' + roots_[i];
  }
  return text;
}

namespace {

// Calls take(part, sound) for each ";"-separated part of a mapping, in order.
template <typename Take>
void EachPart(const std::string& mapping, Take take) {
  bool seen[26] = {};
  std::size_t i = 0;
  while (i <= mapping.size()) {
    std::size_t j = mapping.find(';', i);
    if (j == std::string::npos) j = mapping.size();
    const std::string part = mapping.substr(i, j - i);
    const int index = part.size() >= 3 && part[1] == '=' ? Index(part[0]) : -1;
    const bool sound = index >= 0 && !seen[index];
    if (sound) seen[index] = true;
    if (!part.empty() && !take(part, sound)) return;
    i = j + 1;
  }
}

}  // namespace

DriveMap DriveMap::Parse(const std::string& mapping) {
  DriveMap map;
  EachPart(mapping, [&map](const std::string& part, bool sound) {
    if (sound) map.Set(part[0], part.substr(2));
    return true;
  });
  return map;
}

std::string DriveMap::MalformedPart(const std::string& mapping) {
  std::string malformed;
  EachPart(mapping, [&malformed](const std::string& part, bool sound) {
    if (!sound) malformed = part;
    return sound;
  });
  return malformed;
}

DriveMap DriveMap::FromDosDevices(const std::string& folder) {
  DriveMap map;
  for (char letter = 'c'; letter <= 'z'; ++letter) {
    std::string link = folder + "/" + letter + ":";
    struct stat st;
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
  const std::string here = getcwd(cwd, sizeof cwd) ? cwd : "/";
  for (std::string& root : absolute.roots_)
    if (!root.empty() && root[0] != '/') root = (here == "/" ? "" : here) + "/" + root;
  return absolute;
}

void DriveMap::Set(char letter, std::string hostRoot) {
  int i = Index(letter);
  if (i < 0) return;
  // "/a/b/" and "/a/b" are the same folder; "/" stays.
  while (hostRoot.size() > 1 && hostRoot.back() == '/') hostRoot.pop_back();
  roots_[static_cast<std::size_t>(i)] = std::move(hostRoot);
}

std::optional<std::string> DriveMap::HostRoot(char letter) const {
  int i = Index(letter);
  if (i < 0 || roots_[static_cast<std::size_t>(i)].empty()) return std::nullopt;
  return roots_[static_cast<std::size_t>(i)];
}

}  // namespace platform
