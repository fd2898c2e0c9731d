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
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/process/PosixHostFolder.h"
#include "platform/state/XdgFolders.h"

namespace platform {

namespace {

constexpr char kReadyMark[] = "vomar-instalator.ready";

int MakeDirs(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return WinErrorOfErrno(errno);
  }
  return kOk;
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

int FsyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return WinErrorOfErrno(errno);
  const int err = fsync(fd) == 0 ? kOk : WinErrorOfErrno(errno);
  close(fd);
  return err;
}

// The map's C: and nothing else: one prefix, and one profile, per office C:, whatever the sticks.
std::string PrefixKey(const DriveMap& map) {
  const auto c = map.HostRoot('C');
  return c ? "C=" + *c : std::string();
}

bool HasFile(const std::string& folder) {
  struct stat st;
  for (const std::string& name : FolderNames(folder)) {
    const std::string path = folder + "/" + name;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode) ? HasFile(path) : !S_ISLNK(st.st_mode)) return true;
  }
  return false;
}

// Whether a prefix holds something of a program's: an entry of drive_c that is neither Wine's
// own nor a link, a file in the profiles or ProgramData, or a folder in Program Files that wineboot
// does not make.
bool HoldsProgramData(const std::string& prefix) {
  const std::string driveC = prefix + "/drive_c";
  static const std::set<std::string> kWinesProgramFiles = {"common files", "internet explorer",
                                                           "windows media player", "windows nt"};
  struct stat st;
  for (const std::string& name : FolderNames(driveC)) {
    const std::string path = driveC + "/" + name;
    if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    const std::string lower = WineLower(name);
    if (!IsWineOwnName(name)) return true;
    if ((lower == "users" || lower == "programdata") && HasFile(path)) return true;
    if (lower == "program files" || lower == "program files (x86)")
      for (const std::string& inside : FolderNames(path))
        if (!kWinesProgramFiles.count(WineLower(inside))) return true;
  }
  return false;
}

}  // namespace

// dosdevices: c: is Wine's own drive_c, d: to z: lead where the map says, no other letter.
int SetLetters(const WinePlan& plan, const DriveMap& drives) {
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

bool LettersAre(const WinePlan& plan, const DriveMap& drives) {
  for (char letter = 'd'; letter <= 'z'; ++letter)
    if (LinkTarget(plan.prefix + "/dosdevices/" + letter + ":") != drives.HostRoot(letter).value_or("")) return false;
  return true;
}

int PlanWine(const DriveMap& drives, WinePlan& plan) {
  plan = WinePlan{};
  const DriveMap map = drives.Absolute();
  const std::string office = DriveMap::OfficeWinePrefix();
  if (!office.empty()) {
    // The office's own by its C: alone: a stick it no longer has leaves a letter leading nowhere.
    const DriveMap its = DriveMap::FromDosDevices(office + "/dosdevices");
    if (map.HostRoot('C') ? its.HostRoot('C') == map.HostRoot('C') : its == map) {
      plan.prefix = office;
      return kOk;
    }
  }
  const std::string data = XdgFolder("XDG_DATA_HOME", "/.local/share");
  if (data.empty()) return kPathNotFound;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a: the same prefix on every run
  for (unsigned char ch : PrefixKey(map)) hash = (hash ^ ch) * 1099511628211ull;
  plan.own = true;
  plan.prefix = data + "/vomar-instalator/wine/" + Hex(hash);
  plan.officeC = map.HostRoot('C').value_or("");
  return kOk;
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

int KeepCInStep(const WinePlan& plan, bool alone, std::vector<std::string>& hidden) {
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
  // While others run, a link their program erased stays erased until the carry, which erases the
  // office's file too.
  const std::set<std::string> linked = alone ? std::set<std::string>() : LinkedAtLastCarry(plan);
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
    if (IsWineOwnName(name) || wineOwn.count(lower)) {
      hidden.push_back(name);
      continue;
    }
    if (linked.count(name)) continue;
    const std::string path = driveC + "/" + name;
    if (symlink((base + "/" + name).c_str(), path.c_str()) != 0 && errno != EEXIST) result = WinErrorOfErrno(errno);
  }
  return result;
}

int LockPrefix(const WinePlan& plan, bool exclusive, int waitMs, int& fd) {
  fd = -1;
  if (int err = MakeDirs(plan.prefix.substr(0, plan.prefix.rfind('/')))) return err;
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
  futimens(fd, nullptr);  // the prefix's last use, for RemoveUnused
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

int ClearHalfMade(const WinePlan& plan, const DriveMap& drives, std::vector<std::string>& told) {
  if (!plan.own) return kOk;
  // What a program left in drive_c goes to the office first; what cannot go stays, and so do the
  // profiles, ProgramData, Program Files and the programs' registry (user.reg): only Wine's system
  // tree and its machine's registry are made again.
  CarryToOffice(plan, told);
  std::error_code ec;
  for (const std::string& name : FolderNames(plan.prefix)) {
    if (name == "drive_c" || name == "user.reg" || name.rfind("vomar-instalator.", 0) == 0) continue;
    std::filesystem::remove_all(plan.prefix + "/" + name, ec);  // a link goes, what it leads to stays
    if (ec) return WinErrorOfErrno(ec.value());
  }
  for (const std::string& name : FolderNames(plan.prefix + "/drive_c")) {
    if (WineLower(name) != "windows") continue;
    std::filesystem::remove_all(plan.prefix + "/drive_c/" + name, ec);
    if (ec) return WinErrorOfErrno(ec.value());
  }
  return SetLetters(plan, drives.Absolute());
}

int AdoptOrRemoveOthers(const WinePlan& plan, int unusedDays) {
  if (!plan.own) return kOk;
  const std::string wine = plan.prefix.substr(0, plan.prefix.rfind('/'));
  struct stat st;
  const bool made = stat(plan.prefix.c_str(), &st) == 0;
  const time_t now = time(nullptr);
  std::string adopt;
  time_t adoptUsed = 0;
  for (const std::string& name : FolderNames(wine)) {
    const std::string other = wine + "/" + name;
    if (other == plan.prefix || lstat(other.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    // Its last use is its lock's stamp, which this look must leave as it is.
    const std::string lock = other + ".lock";
    const time_t used = stat(lock.c_str(), &st) == 0 ? st.st_mtime : 0;
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // in use now
      close(fd);
      continue;
    }
    // A prefix of an earlier map of this C: (its drive_c links lead into it) carries the profile on.
    bool sameC = false;
    if (!made && !plan.officeC.empty())
      for (const std::string& entry : FolderNames(other + "/drive_c")) {
        const std::string target = LinkTarget(other + "/drive_c/" + entry);
        const std::string base = plan.officeC == "/" ? std::string() : plan.officeC;
        if (!target.empty() && target == base + "/" + entry) sameC = true;
      }
    if (sameC && (adopt.empty() || used > adoptUsed)) {
      adopt = other;
      adoptUsed = used;
    } else if (now - used > static_cast<time_t>(unusedDays) * 86400 && !HoldsProgramData(other)) {
      std::error_code ec;
      std::filesystem::remove_all(other, ec);
      if (!ec) unlink((other + ".lock").c_str());
    }
    close(fd);
  }
  if (!adopt.empty() && rename(adopt.c_str(), plan.prefix.c_str()) == 0) {
    rename((adopt + ".lock").c_str(), (plan.prefix + ".lock").c_str());
    unlink((plan.prefix + "/vomar-instalator.linked").c_str());
  }
  return kOk;
}

}  // namespace platform
