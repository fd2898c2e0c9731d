#include "platform/process/PosixSpawn.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"

extern char** environ;

namespace platform {

namespace {

// The watcher's descriptors, at fixed numbers so that everything above them can be closed.
constexpr int kStatusFd = 3;    // the start's status pipe, until the program has been started
constexpr int kLifelineFd = 4;  // the watcher's end of the lifeline
constexpr int kOutputFd = 5;    // the program's standard output and error
constexpr int kExitFd = 6;      // where the program's wait status goes, when asked for
constexpr int kEndLockFd = 7;   // the lock that lets the end command run
constexpr int kLastFd = kEndLockFd;

// How long the program may take to end on SIGTERM before it is killed.
constexpr int kTermGraceMs = 3000;
// How long the end command may take before it is killed.
constexpr int kEndCommandMs = 10000;

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& added) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& a : added) replaced = replaced || a.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), added.begin(), added.end());
  return env;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (const auto& s : strings) p.push_back(const_cast<char*>(s.c_str()));
  p.push_back(nullptr);
  return p;
}

// Closes what /proc/self/fd lists from first on; false when the list cannot be read.
bool CloseListed(int first) {
  const int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  alignas(8) char buf[4096];
  int found;
  do {
    // Read a whole pass before closing anything: the listing changes under what is closed.
    int toClose[512];
    found = 0;
    lseek(dir, 0, SEEK_SET);
    long n;
    while (found < 512 && (n = syscall(SYS_getdents64, dir, buf, sizeof buf)) > 0) {
      for (long at = 0; at < n && found < 512;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buf + at);
        int fd = 0;
        bool number = entry->d_name[0] != '\0';
        for (const char* c = entry->d_name; *c && number; ++c) {
          number = *c >= '0' && *c <= '9';
          fd = fd * 10 + (*c - '0');
        }
        if (number && fd >= first && fd != dir) toClose[found++] = fd;
        at += entry->d_reclen;
      }
    }
    for (int i = 0; i < found; ++i) close(toClose[i]);
  } while (found > 0);
  close(dir);
  return true;
}

void ResetSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  for (int s : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaction(s, &dfl, nullptr);
}

void WriteAll(int fd, const void* data, std::size_t size) {
  ssize_t n;
  do {
    n = write(fd, data, size);
  } while (n < 0 && errno == EINTR);
}

bool ReadAll(int fd, void* data, std::size_t size) {
  ssize_t n;
  do {
    n = read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(size);
}

// Puts fd at the number at (which no other descriptor we keep may hold); -1 opens /dev/null there.
void Place(int fd, int at) {
  if (fd < 0) fd = open("/dev/null", O_RDWR);
  if (fd >= 0 && fd != at) dup2(fd, at);
}

void NoHandler(int) {}

long long NowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Runs the end command and waits for it, killing it when it takes too long. Only calls that are
// safe after a fork.
void RunEndCommand(char** argv, char** envp) {
  sigset_t waiting;
  sigprocmask(SIG_SETMASK, nullptr, &waiting);
  sigdelset(&waiting, SIGCHLD);
  const pid_t end = fork();
  if (end < 0) return;
  if (end == 0) {
    ResetSignals();
    CloseFrom(3);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  const long long deadline = NowMs() + kEndCommandMs;
  int st;
  for (;;) {
    const pid_t w = waitpid(end, &st, WNOHANG);
    if (w == end || (w < 0 && errno != EINTR)) return;
    const long long left = deadline - NowMs();
    if (left <= 0) {
      kill(end, SIGKILL);
      while (waitpid(end, &st, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    struct timespec tick = {static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
    ppoll(nullptr, 0, &tick, &waiting);
  }
}

// The watcher's life after the program has started: until the program ends by itself, or the
// lifeline breaks and the group is ended. SIGCHLD is blocked and only let through while waiting.
void Watch(pid_t program, char** files, char** folders, bool tellExit, char** endArgv, char** envp,
           bool endLocked) {
  sigset_t waiting;
  sigprocmask(SIG_SETMASK, nullptr, &waiting);
  sigdelset(&waiting, SIGCHLD);
  int st = -1;  // stays so when the program was reaped elsewhere: its end is not known
  long long deadline = -1;  // once the lifeline has broken: when the program is killed
  bool broken = false;
  for (;;) {
    const pid_t w = waitpid(program, &st, WNOHANG);
    if (w == program || (w < 0 && errno == ECHILD)) break;
    struct pollfd p = {kLifelineFd, POLLIN, 0};
    struct timespec tick = {0, 0}, *timeout = nullptr;
    if (broken) {
      const long long left = deadline - NowMs();
      if (left <= 0) {
        kill(program, SIGKILL);
        while (waitpid(program, &st, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      tick.tv_sec = static_cast<time_t>(left / 1000);
      tick.tv_nsec = static_cast<long>(left % 1000) * 1000000;
      timeout = &tick;
    }
    const int n = ppoll(broken ? nullptr : &p, broken ? 0 : 1, timeout, &waiting);
    if (n > 0 && !broken) {
      // Nothing is ever written: readable means the tool's end is closed.
      broken = true;
      deadline = NowMs() + kTermGraceMs;
      kill(-getpgrp(), SIGTERM);  // the watcher itself ignores it
    }
  }
  if (tellExit) {
    WriteAll(kExitFd, &st, sizeof st);
    close(kExitFd);
  }
  for (char** f = files; *f; ++f) unlink(*f);
  for (char** d = folders; *d; ++d) rmdir(*d);
  if (endArgv[0] && (!endLocked || flock(kEndLockFd, LOCK_EX | LOCK_NB) == 0)) RunEndCommand(endArgv, envp);
  // Whatever the program left running in the group ends with the watcher.
  if (broken) kill(-getpgrp(), SIGKILL);
}

}  // namespace

void CloseFrom(int first) {
  if (syscall(SYS_close_range, first, ~0U, 0) == 0) return;
  if (CloseListed(first)) return;
  struct rlimit limit;
  int last = 65536;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    last = static_cast<int>(limit.rlim_cur);
  for (int fd = first; fd < last; ++fd) close(fd);
}

void RemoveRunFiles(const std::vector<std::string>& files, const std::vector<std::string>& folders) {
  for (const auto& f : files) unlink(f.c_str());
  for (const auto& d : folders) rmdir(d.c_str());
}

int Spawn(const SpawnRequest& request, Spawned& started) {
  // Everything the children use is made before fork: after it only async-signal-safe calls.
  const std::vector<std::string> envStrings = MergedEnvironment(request.env);
  std::vector<char*> argv = Pointers(request.argv), envp = Pointers(envStrings);
  std::vector<char*> files = Pointers(request.cleanupFiles), folders = Pointers(request.cleanupFolders);
  std::vector<char*> endArgv = Pointers(request.endArgv);
  const char* folder = request.folder.empty() ? nullptr : request.folder.c_str();

  // status: the errno of a failed start, written by whoever fails; closed unwritten on exec.
  // ids: the watcher's process id, written by the first child.
  // life: the lifeline; the tool keeps the writing end and never writes.
  int status[2] = {-1, -1}, ids[2] = {-1, -1}, life[2] = {-1, -1};
  auto closeAll = [&] {
    for (int fd : {status[0], status[1], ids[0], ids[1], life[0], life[1]})
      if (fd >= 0) close(fd);
  };
  if (pipe2(status, O_CLOEXEC) != 0 || pipe2(ids, O_CLOEXEC) != 0 || pipe2(life, O_CLOEXEC) != 0) {
    const int e = errno;
    closeAll();
    return WinErrorOfErrno(e);
  }
  const pid_t first = fork();
  if (first < 0) {
    const int e = errno;
    closeAll();
    return WinErrorOfErrno(e);
  }
  if (first == 0) {
    // The first child only forks the watcher and ends, so that init reaps the watcher.
    const pid_t watcher = fork();
    if (watcher < 0) {
      const int e = errno;
      WriteAll(status[1], &e, sizeof e);
      _exit(127);
    }
    if (watcher > 0) {
      WriteAll(ids[1], &watcher, sizeof watcher);
      _exit(0);
    }
    // The watcher: leads a session of its own, outlives a SIGTERM to its group so that it can
    // clean up after the program, and keeps none of the tool's descriptors (a pipe reading the
    // tool's output must not wait for it).
    setsid();
    ResetSignals();
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);  // the tool that reads the exit status may be gone
    // Copies above the fixed numbers first, so that placing one never overwrites another.
    const int keptStatus = fcntl(status[1], F_DUPFD, 10);
    const int keptLife = fcntl(life[0], F_DUPFD, 10);
    const int keptOutput = request.output >= 0 ? fcntl(request.output, F_DUPFD, 10) : -1;
    const int keptExit = request.exitStatus >= 0 ? fcntl(request.exitStatus, F_DUPFD, 10) : -1;
    const int keptLock = request.endLock >= 0 ? fcntl(request.endLock, F_DUPFD, 10) : -1;
    for (int fd = 0; fd <= 2; ++fd) Place(-1, fd);
    Place(keptStatus, kStatusFd);
    Place(keptLife, kLifelineFd);
    Place(keptOutput, kOutputFd);
    Place(keptExit, kExitFd);
    Place(keptLock, kEndLockFd);
    CloseFrom(kLastFd + 1);

    struct sigaction chld;
    std::memset(&chld, 0, sizeof chld);
    chld.sa_handler = NoHandler;
    sigaction(SIGCHLD, &chld, nullptr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);

    const pid_t program = fork();
    if (program < 0) {
      const int e = errno;
      WriteAll(kStatusFd, &e, sizeof e);
      _exit(127);
    }
    if (program == 0) {
      ResetSignals();
      int e = 0;
      if (folder && chdir(folder) != 0) e = errno;
      if (e == 0) {
        dup2(kOutputFd, 1);
        dup2(kOutputFd, 2);
        // Only the status pipe survives, and only until exec.
        fcntl(kStatusFd, F_SETFD, FD_CLOEXEC);
        CloseFrom(kStatusFd + 1);
        execve(argv[0], argv.data(), envp.data());
        e = errno;
      }
      WriteAll(kStatusFd, &e, sizeof e);
      _exit(127);
    }
    close(kStatusFd);
    close(kOutputFd);
    if (request.exitStatus < 0) close(kExitFd);
    if (request.endLock < 0) close(kEndLockFd);
    Watch(program, files.data(), folders.data(), request.exitStatus >= 0, endArgv.data(), envp.data(),
          request.endLock >= 0);
    _exit(0);
  }
  close(status[1]);
  close(ids[1]);
  close(life[0]);
  int st = 0;
  while (waitpid(first, &st, 0) < 0 && errno == EINTR) {
  }
  pid_t watcher = 0;
  const bool haveWatcher = ReadAll(ids[0], &watcher, sizeof watcher);
  close(ids[0]);
  int e = 0;
  const bool failed = ReadAll(status[0], &e, sizeof e);
  close(status[0]);
  if (failed || !haveWatcher) {
    close(life[1]);
    if (failed) return e == ENOEXEC ? kBadExeFormat : WinErrorOfErrno(e);
    return kNotEnoughMemory;
  }
  started.group = watcher;
  started.lifeline = life[1];
  return kOk;
}

bool WaitForEnd(int pidfd, int ms) {
  struct pollfd p = {pidfd, POLLIN, 0};
  int n;
  do {
    n = poll(&p, 1, ms);
  } while (n < 0 && errno == EINTR);
  return n != 0;
}

}  // namespace platform
