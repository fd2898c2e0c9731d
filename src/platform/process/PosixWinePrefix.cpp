#include "platform/process/WinePrefix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/state/XdgFolders.h"

namespace platform {

namespace {

int MakeDirs(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return WinErrorOfErrno(errno);
  }
  return kOk;
}

std::string LinkTarget(const std::string& link) {
  char buf[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// Points link at target; a wrong link is replaced by a rename, so a run at the same moment sees
// either the old link or the new one, never none.
int PointLink(const std::string& link, const std::string& target) {
  if (LinkTarget(link) == target) return kOk;
  const std::string fresh = link + "." + std::to_string(getpid()) + ".new";
  unlink(fresh.c_str());
  if (symlink(target.c_str(), fresh.c_str()) != 0) return WinErrorOfErrno(errno);
  if (rename(fresh.c_str(), link.c_str()) != 0) {
    const int e = errno;
    unlink(fresh.c_str());
    return WinErrorOfErrno(e);
  }
  return kOk;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

int WinePrefixFor(const DriveMap& drives, bool fromVariable, std::string& prefix) {
  if (!fromVariable) {
    const std::string devices = DriveMap::DosDevicesFolder();
    if (devices.empty()) return kPathNotFound;
    prefix = devices.substr(0, devices.rfind('/'));
    return kOk;
  }
  const std::string data = XdgFolder("XDG_DATA_HOME", "/.local/share");
  if (data.empty()) return kPathNotFound;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a: one prefix per map, the same on every run
  for (unsigned char ch : drives.Text()) hash = (hash ^ ch) * 1099511628211ull;
  prefix = data + "/vomar-instalator/wine/" + Hex(hash);
  const std::string devices = prefix + "/dosdevices";
  if (int err = MakeDirs(devices)) return err;
  for (char letter = 'c'; letter <= 'z'; ++letter) {
    const std::string link = devices + "/" + letter + ":";
    if (const auto root = drives.HostRoot(letter)) {
      if (int err = PointLink(link, *root)) return err;
    } else if (!LinkTarget(link).empty()) {
      unlink(link.c_str());
    }
  }
  return kOk;
}

}  // namespace platform
