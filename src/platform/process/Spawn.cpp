/*
 * Starts a program through a double fork: the first child forks a watcher and exits at once, and
 * the watcher forks the program, waits for it and then removes the run's files. Two close-on-exec
 * pipes carry results back to the caller: one the watcher's process id, the other the errno of a
 * failed fork, chdir or exec. A successful exec leaves the status pipe unwritten, so the caller
 * reads end of file there.
 */
#include "platform/process/Spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/close_range.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/HostErrors.h"

extern char** environ;

namespace platform {

namespace {

// Keeps each inherited entry whose name no added entry sets, then appends the added ones, so an
// added "PATH=..." replaces the inherited PATH.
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

// The pointers borrow the strings' buffers, so the strings must outlive the vector; the trailing
// null ends the list as execve expects.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (const auto& s : strings) p.push_back(const_cast<char*>(s.c_str()));
  p.push_back(nullptr);
  return p;
}

// Closes every descriptor numbered first or higher in one system call.
void CloseFrom(int first) { syscall(SYS_close_range, first, ~0U, 0); }

// A fork keeps the parent's signal mask and its ignored signals, so both are cleared for the
// listed signals.
void ResetSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  for (int s : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaction(s, &dfl, nullptr);
}

// A write of one int to a pipe is atomic, so only EINTR needs a retry.
void WriteAll(int fd, const void* data, std::size_t size) {
  ssize_t n;
  do {
    n = write(fd, data, size);
  } while (n < 0 && errno == EINTR);
}

// True only when exactly size bytes arrive; a write end closed unwritten gives end of file and
// answers false.
bool ReadAll(int fd, void* data, std::size_t size) {
  ssize_t n;
  do {
    n = read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(size);
}

}  // namespace

// Files go first so that the folders holding them can be empty when rmdir runs.
void RemoveRunFiles(const std::vector<std::string>& files, const std::vector<std::string>& folders) {
  for (const auto& f : files) unlink(f.c_str());
  for (const auto& d : folders) rmdir(d.c_str());
}

int Spawn(const SpawnRequest& request, pid_t& group) {
  // Everything the children use is made before fork: after it only async-signal-safe calls.
  const std::vector<std::string> envStrings = MergedEnvironment(request.env);
  std::vector<char*> argv = Pointers(request.argv), envp = Pointers(envStrings);
  std::vector<char*> files = Pointers(request.cleanupFiles), folders = Pointers(request.cleanupFolders);
  const char* folder = request.folder.empty() ? nullptr : request.folder.c_str();

  // status: the errno of a failed start, written by whoever fails; closed unwritten on exec.
  // ids: the watcher's process id, written by the first child.
  int status[2], ids[2];
  if (pipe2(status, O_CLOEXEC) != 0) return WinErrorOfErrno(errno);
  if (pipe2(ids, O_CLOEXEC) != 0) {
    const int e = errno;
    close(status[0]);
    close(status[1]);
    return WinErrorOfErrno(e);
  }
  const pid_t first = fork();
  if (first < 0) {
    const int e = errno;
    for (int fd : {status[0], status[1], ids[0], ids[1]}) close(fd);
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
      // The caller takes this as the process group, since the watcher leads its own session.
      WriteAll(ids[1], &watcher, sizeof watcher);
      _exit(0);
    }
    // The watcher: leads a session of its own, outlives a SIGTERM to its group so that it can
    // clean up after the program.
    setsid();
    ResetSignals();
    // Ignored only in the watcher; the program's child resets them to default again.
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    const pid_t program = fork();
    if (program < 0) {
      const int e = errno;
      WriteAll(status[1], &e, sizeof e);
      _exit(127);
    }
    if (program == 0) {
      ResetSignals();
      int e = 0;
      if (folder && chdir(folder) != 0) e = errno;
      if (e == 0) {
        // If /dev/null cannot be opened, the tool's descriptors 0 to 2 stay.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
          dup2(null, 0);
          dup2(null, 1);
          dup2(null, 2);
        }
        // Only the status pipe survives, and only until exec.
        if (dup2(status[1], 3) == 3) {
          // dup2 clears close-on-exec on the copy, so it is set again; a successful exec then
          // closes descriptor 3 unwritten.
          fcntl(3, F_SETFD, FD_CLOEXEC);
          CloseFrom(4);
        }
        execve(argv[0], argv.data(), envp.data());
        e = errno;
      }
      // Reached only when chdir or execve failed, with its errno in e.
      WriteAll(3, &e, sizeof e);
      _exit(127);
    }
    // Closing both pipes' write ends here lets the caller's reads finish once the first child is
    // gone and exec has run.
    CloseFrom(3);
    int st;
    while (waitpid(program, &st, 0) < 0 && errno == EINTR) {
    }
    // The run's files are removed only after the program has been reaped.
    for (char** f = files.data(); *f; ++f) unlink(*f);
    for (char** d = folders.data(); *d; ++d) rmdir(*d);
    _exit(0);
  }
  // Without closing its own write ends the caller's reads below would never see end of file.
  close(status[1]);
  close(ids[1]);
  int st = 0;
  // Reaping the first child first means the watcher's id is already in the pipe or its write end
  // is closed.
  while (waitpid(first, &st, 0) < 0 && errno == EINTR) {
  }
  pid_t watcher = 0;
  const bool haveWatcher = ReadAll(ids[0], &watcher, sizeof watcher);
  close(ids[0]);
  int e = 0;
  const bool failed = ReadAll(status[0], &e, sizeof e);
  close(status[0]);
  // ENOEXEC, a file the kernel cannot execute, becomes the bad-format error; any other errno is
  // translated.
  if (failed) return e == ENOEXEC ? kBadExeFormat : WinErrorOfErrno(e);
  // Neither an id nor an errno means the first child ended without reporting.
  if (!haveWatcher) return kNotEnoughMemory;
  group = watcher;
  return kOk;
}

}  // namespace platform
