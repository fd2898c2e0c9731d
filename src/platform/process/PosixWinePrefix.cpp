#include "platform/process/WinePrefix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/state/XdgFolders.h"

namespace platform {

namespace {

constexpr char kReadyMark[] = "vomar-instalator.ready";

// What wineboot makes in drive_c: an office's entry of such a name stays out of sight.
const std::set<std::string> kWineOwnNames = {"windows", "users", "programdata", "program files",
                                             "program files (x86)"};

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

// dosdevices: c: is Wine's own drive_c, d: to z: lead where the map says, no other letter.
int LayOut(const WinePlan& plan, const DriveMap& drives) {
  const std::string devices = plan.prefix + "/dosdevices";
  if (int err = MakeDirs(devices)) return err;
  if (int err = MakeDirs(plan.prefix + "/drive_c")) return err;
  for (char letter = 'c'; letter <= 'z'; ++letter) {
    const std::string link = devices + "/" + letter + ":";
    if (letter == 'c') {
      if (int err = PointLink(link, "../drive_c")) return err;
    } else if (const auto root = drives.HostRoot(letter)) {
      if (int err = PointLink(link, *root)) return err;
    } else if (!LinkTarget(link).empty()) {
      unlink(link.c_str());
    }
  }
  return kOk;
}

int FsyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return WinErrorOfErrno(errno);
  const int err = fsync(fd) == 0 ? kOk : WinErrorOfErrno(errno);
  close(fd);
  return err;
}

}  // namespace

int PlanWine(const DriveMap& drives, WinePlan& plan) {
  plan = WinePlan{};
  const DriveMap map = drives.Absolute();
  const std::string office = DriveMap::OfficeWinePrefix();
  if (!office.empty() && DriveMap::FromDosDevices(office + "/dosdevices") == map) {
    plan.prefix = office;
    return kOk;
  }
  const std::string data = XdgFolder("XDG_DATA_HOME", "/.local/share");
  if (data.empty()) return kPathNotFound;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a: one prefix per map, the same on every run
  for (unsigned char ch : map.Text()) hash = (hash ^ ch) * 1099511628211ull;
  plan.own = true;
  plan.prefix = data + "/vomar-instalator/wine/" + Hex(hash);
  plan.officeC = map.HostRoot('C').value_or("");
  return LayOut(plan, map);
}

std::vector<std::string> WineEnvironment(const WinePlan& plan, bool making) {
  std::vector<std::string> env = {"WINEPREFIX=" + plan.prefix};
  if (plan.own)
    env.push_back(making ? "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"
                         : "WINEDLLOVERRIDES=winemenubuilder.exe=d");
  return env;
}

std::string WineSees(const WinePlan& plan, const std::string& host) {
  if (!plan.own || plan.officeC.empty()) return host;
  const std::string& c = plan.officeC;
  const bool under = c == "/" ? !host.empty() && host[0] == '/'
                              : host.compare(0, c.size(), c) == 0 && (host.size() == c.size() || host[c.size()] == '/');
  if (!under) return host;
  std::string rest = c == "/" ? host.substr(1) : host.substr(c.size());
  if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  return plan.prefix + "/drive_c" + (rest.empty() ? std::string() : "/" + rest);
}

int KeepCInStep(const WinePlan& plan, std::vector<std::string>& hidden) {
  hidden.clear();
  if (!plan.own || plan.officeC.empty()) return kOk;
  const std::string driveC = plan.prefix + "/drive_c";
  const std::string base = plan.officeC == "/" ? std::string() : plan.officeC;
  std::set<std::string> names;
  if (DIR* dir = opendir(plan.officeC.c_str())) {
    while (const dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  } else {
    return kOk;  // a C: not there now: its links stay for when it is
  }
  int result = kOk;
  std::set<std::string> wineOwn;
  if (DIR* dir = opendir(driveC.c_str())) {
    while (const dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = driveC + "/" + name;
      const std::string target = LinkTarget(path);
      const bool ours = !target.empty() && target == base + "/" + name;
      if (!ours) {
        wineOwn.insert(WineLower(name));
      } else if (!names.count(name)) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT) result = WinErrorOfErrno(errno);
      }
    }
    closedir(dir);
  }
  for (const std::string& name : names) {
    const std::string lower = WineLower(name);
    if (kWineOwnNames.count(lower) || wineOwn.count(lower)) {
      hidden.push_back(name);
      continue;
    }
    const std::string path = driveC + "/" + name;
    if (symlink((base + "/" + name).c_str(), path.c_str()) != 0 && errno != EEXIST) result = WinErrorOfErrno(errno);
  }
  return result;
}

int LockPrefix(const WinePlan& plan, bool exclusive, int waitMs, int& fd) {
  fd = open((plan.prefix + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return WinErrorOfErrno(errno);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int e = errno;
    if (e == EINTR) continue;
    if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
      close(fd);
      fd = -1;
      return e == EWOULDBLOCK ? kSharingViolation : WinErrorOfErrno(e);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return kOk;
}

bool PrefixReady(const WinePlan& plan) {
  struct stat st;
  return stat((plan.prefix + "/" + kReadyMark).c_str(), &st) == 0;
}

int MarkReady(const WinePlan& plan) {
  // One flush of the file system that holds the prefix: wineboot wrote hundreds of files.
  const int dir = open(plan.prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return WinErrorOfErrno(errno);
  const int synced = syncfs(dir) == 0 ? kOk : WinErrorOfErrno(errno);
  close(dir);
  if (synced) return synced;
  const std::string mark = plan.prefix + "/" + kReadyMark;
  const int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return WinErrorOfErrno(errno);
  int err = fsync(fd) == 0 ? kOk : WinErrorOfErrno(errno);
  if (close(fd) != 0 && !err) err = WinErrorOfErrno(errno);
  if (!err) err = FsyncPath(plan.prefix, O_DIRECTORY);
  return err;
}

void DropReady(const WinePlan& plan) {
  unlink((plan.prefix + "/" + kReadyMark).c_str());
  FsyncPath(plan.prefix, O_DIRECTORY);
}

int ClearHalfMade(const WinePlan& plan, const DriveMap& drives) {
  if (!plan.own) return kOk;
  std::error_code ec;
  std::filesystem::remove_all(plan.prefix, ec);  // a link goes, what it leads to stays
  if (ec) return WinErrorOfErrno(ec.value());
  return LayOut(plan, drives.Absolute());
}

}  // namespace platform
