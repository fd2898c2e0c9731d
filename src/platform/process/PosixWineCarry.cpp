// What a Windows program made, replaced or removed at the top of the tool's prefix's C: (drive_c)
// is carried to the office's C: and linked back, once no program runs in the prefix.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/process/PosixHostFolder.h"
#include "platform/process/WinePrefix.h"
#include "platform/text/Cp1250.h"

namespace platform {

using namespace literals;

namespace {

constexpr char kCarriedMark[] = "vomar-instalator.carried";  // its stamp: when the last carry ended
constexpr char kLinkedList[] = "vomar-instalator.linked";    // drive_c's links when it ended
constexpr char kStartedMark[] = "vomar-instalator.started";  // its stamp: the first start since then

struct Carry {
  std::string driveC, base;
  std::string tag;              // names of half-copied entries on the office's C: begin with it
  // The first start since the last carry: an office entry changed after it clashes with the
  // program's, which may have read the older one.
  struct timespec since = {};
  std::vector<std::string>& told;
  int result = kOk;
};

std::string Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Leaf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

int FsyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return WinErrorOfErrno(errno);
  const int err = fsync(fd) == 0 || errno == EINVAL ? kOk : WinErrorOfErrno(errno);
  close(fd);
  return err;
}

// Removes a tree; a link goes, what it leads to stays.
void RemoveTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    for (const std::string& name : FolderNames(path)) RemoveTree(path + "/" + name);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Copies from to `to` (not there yet), every file and folder put on the disk, stamps kept.
int CopyOver(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return WinErrorOfErrno(errno);
  if (S_ISLNK(st.st_mode)) return symlink(LinkTarget(from).c_str(), to.c_str()) == 0 ? kOk : WinErrorOfErrno(errno);
  if (S_ISDIR(st.st_mode)) {
    if (mkdir(to.c_str(), st.st_mode & 07777) != 0) return WinErrorOfErrno(errno);
    for (const std::string& name : FolderNames(from))
      if (int err = CopyOver(from + "/" + name, to + "/" + name)) return err;
    return FsyncFolder(to);
  }
  if (!S_ISREG(st.st_mode)) return kOk;  // a pipe or socket of Wine's: nothing to keep
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return WinErrorOfErrno(errno);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    const int e = errno;
    close(in);
    return WinErrorOfErrno(e);
  }
  int err = kOk;
  char buf[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) err = WinErrorOfErrno(errno);
      break;
    }
    for (ssize_t done = 0; done < got && !err;) {
      const ssize_t put = write(out, buf + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno != EINTR) err = WinErrorOfErrno(errno);
      if (put > 0) done += put;
    }
    if (err) break;
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (!err) futimens(out, times);
  if (!err && fsync(out) != 0) err = WinErrorOfErrno(errno);
  if (close(out) != 0 && !err) err = WinErrorOfErrno(errno);
  close(in);
  return err;
}

// Puts from at `to` on the office's C: (a file there is replaced whole), and only then, once the
// office's copy is on the disk, lets the prefix's go.
int PutOnOffice(Carry& c, const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) {
    FsyncFolder(Parent(from));
    return FsyncFolder(Parent(to));
  }
  if (errno != EXDEV) return WinErrorOfErrno(errno);
  const std::string half = Parent(to) + "/" + c.tag + Leaf(to);
  RemoveTree(half);
  int err = CopyOver(from, half);
  if (!err && rename(half.c_str(), to.c_str()) != 0) err = WinErrorOfErrno(errno);
  if (!err) err = FsyncFolder(Parent(to));
  if (err) {
    RemoveTree(half);
    return err;
  }
  RemoveTree(from);
  FsyncFolder(Parent(from));
  return kOk;
}

// "vomar.ini" -> "vomar (Wine 2026-12-18 03.12.00).ini", free on the office's C:.
std::string ClashName(const std::string& to, const struct timespec& stamp) {
  const std::string folder = Parent(to), name = Leaf(to);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  struct tm local;
  const time_t secs = stamp.tv_sec;
  localtime_r(&secs, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H.%M.%S", &local);
  for (int n = 1;; ++n) {
    std::string candidate = folder + "/" + stem + " (Wine " + when + (n > 1 ? " " + std::to_string(n) : "") + ")" + ext;
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

// The office's C:\ path of a host path below it, for the operator (Windows-1250).
std::string Shown(const Carry& c, const std::string& office) {
  std::string path = "C:" + office.substr(c.base.size());
  for (char& ch : path)
    if (ch == '/') ch = '\\';
  return Utf8ToCp1250(path);
}

void Fail(Carry& c, const std::string& office, int err) {
  c.told.push_back(Shown(c, office) + "   nie przeniosłem z Wine na dysk C: biura   ("_w + ErrorNumberText(err) + ")");
  if (!c.result) c.result = err;
}

void Clash(Carry& c, const std::string& from, const std::string& to, const struct timespec& stamp) {
  const std::string kept = ClashName(to, stamp);
  if (int err = PutOnOffice(c, from, kept)) return Fail(c, to, err);
  c.told.push_back(Shown(c, to) + "   zmieniony i w Wine, i na dysku C: biura; wersja z Wine to   "_w + Shown(c, kept));
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Carries the prefix's entry from to the office's `to`. True when from is gone now.
bool CarryEntry(Carry& c, const std::string& from, const std::string& to) {
  struct stat s, d;
  if (lstat(from.c_str(), &s) != 0) return true;
  const bool there = lstat(to.c_str(), &d) == 0;
  if (S_ISLNK(s.st_mode)) {
    const std::string target = LinkTarget(from);
    if (target == to) return false;  // the office's entry, linked
    struct stat t;
    if (target.compare(0, c.base.size() + 1, c.base + "/") == 0 && lstat(target.c_str(), &t) == 0) {
      // A link to the office's entry that the program renamed: the office's entry takes the name.
      if (!there) {
        if (rename(target.c_str(), to.c_str()) != 0) {
          Fail(c, to, WinErrorOfErrno(errno));
          return false;
        }
        FsyncFolder(Parent(to));
      } else {
        c.told.push_back(Shown(c, target) + "   przemianowany w Wine na   "_w + Shown(c, to) +
                         ", który na dysku C: biura już jest: zostaje pod starą nazwą"_w);
        symlink(target.c_str(), (Parent(from) + "/" + Leaf(target)).c_str());
      }
    }
    unlink(from.c_str());
    return true;
  }
  if (!there) {
    if (int err = PutOnOffice(c, from, to)) {
      Fail(c, to, err);
      return false;
    }
    return true;
  }
  if (S_ISDIR(s.st_mode) && S_ISDIR(d.st_mode)) {
    // Made by the program and by the office alike: what is in it goes in one by one.
    for (const std::string& name : FolderNames(Parent(to)))
      if (name.rfind(c.tag, 0) == 0) RemoveTree(Parent(to) + "/" + name);
    bool all = true;
    for (const std::string& name : FolderNames(from)) all = CarryEntry(c, from + "/" + name, to + "/" + name) && all;
    return all && rmdir(from.c_str()) == 0;
  }
  if (S_ISREG(s.st_mode) && S_ISREG(d.st_mode)) {
    if (SameFile(s, d)) {  // carried already by a carry that was cut short
      unlink(from.c_str());
      return true;
    }
    if (!Later(d.st_mtim, c.since)) {
      if (int err = PutOnOffice(c, from, to)) {
        Fail(c, to, err);
        return false;
      }
      return true;
    }
  }
  Clash(c, from, to, s.st_mtim);
  return lstat(from.c_str(), &s) != 0;
}

std::set<std::string> ReadLines(const std::string& path) {
  std::set<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.insert(line);
  return lines;
}

}  // namespace

bool IsWineOwnName(const std::string& name) {
  static const std::set<std::string> kOwn = {"windows", "users", "programdata", "program files", "program files (x86)"};
  return kOwn.count(WineLower(name)) != 0;
}

std::set<std::string> LinkedAtLastCarry(const WinePlan& plan) { return ReadLines(plan.prefix + "/" + kLinkedList); }

int CarryToOffice(const WinePlan& plan, std::vector<std::string>& told) {
  if (!plan.own || plan.officeC.empty()) return kOk;
  struct stat office;
  if (stat(plan.officeC.c_str(), &office) != 0 || !S_ISDIR(office.st_mode)) return kOk;  // kept for when it is there
  Carry c{plan.prefix + "/drive_c", plan.officeC == "/" ? std::string() : plan.officeC,
          ".vomar-carry-" + Leaf(plan.prefix) + "-", {}, told};
  struct stat mark;
  for (const char* name : {kStartedMark, kCarriedMark, "vomar-instalator.ready"})
    if (stat((plan.prefix + "/" + name).c_str(), &mark) == 0) {
      c.since = mark.st_mtim;
      break;
    }
  for (const std::string& name : FolderNames(plan.officeC))
    if (name.rfind(c.tag, 0) == 0) RemoveTree(c.base + "/" + name);  // left by a carry cut short
  const std::string freshLink = c.driveC + "/" + c.tag + "link";  // a link made whole, then renamed into place
  unlink(freshLink.c_str());
  for (const std::string& name : FolderNames(c.driveC)) {
    if (IsWineOwnName(name) || name.rfind(c.tag, 0) == 0) continue;
    const std::string from = c.driveC + "/" + name, to = c.base + "/" + name;
    if (CarryEntry(c, from, to) &&
        (symlink(to.c_str(), freshLink.c_str()) != 0 || rename(freshLink.c_str(), from.c_str()) != 0))
      unlink(freshLink.c_str());
  }
  // A file of the office's C: whose link the program erased: erased on the office's C: too,
  // unless the office changed it meanwhile.
  for (const std::string& name : LinkedAtLastCarry(plan)) {
    struct stat s, d;
    const std::string to = c.base + "/" + name;
    if (lstat((c.driveC + "/" + name).c_str(), &s) == 0 || lstat(to.c_str(), &d) != 0 || !S_ISREG(d.st_mode)) continue;
    if (Later(d.st_mtim, c.since)) continue;
    if (unlink(to.c_str()) != 0) Fail(c, to, WinErrorOfErrno(errno));
  }
  FsyncFolder(plan.officeC);
  return c.result;
}

int CarryEnded(const WinePlan& plan) {
  if (!plan.own) return kOk;
  std::string links;
  const std::string driveC = plan.prefix + "/drive_c";
  for (const std::string& name : FolderNames(driveC)) {
    struct stat st;
    if (lstat((driveC + "/" + name).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) links += name + "\n";
  }
  const std::string list = plan.prefix + "/" + kLinkedList, fresh = list + ".new";
  {
    std::ofstream out(fresh, std::ios::trunc);
    out << links;
    if (!out.flush()) return kWriteFault;
  }
  if (rename(fresh.c_str(), list.c_str()) != 0) return WinErrorOfErrno(errno);
  const int fd = open((plan.prefix + "/" + kCarriedMark).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return WinErrorOfErrno(errno);
  futimens(fd, nullptr);
  close(fd);
  unlink((plan.prefix + "/" + kStartedMark).c_str());
  return kOk;
}

void NoteStart(const WinePlan& plan) {
  if (!plan.own) return;
  const int fd = open((plan.prefix + "/" + kStartedMark).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
}

}  // namespace platform
