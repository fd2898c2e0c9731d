#include "platform/process/PosixShell.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/process/DosMachine.h"
#include "platform/Errors.h"
#include "platform/HostErrors.h"
#include "platform/process/HostPrograms.h"
#include "platform/process/ProgramKind.h"
#include "platform/process/Spawn.h"

namespace platform {

namespace {

// The interpreter line as the kernel reads it: the interpreter and at most one argument.
int ScriptCommand(const std::string& head, const std::string& file, std::vector<std::string>& argv) {
  std::size_t end = head.find('\n');
  if (end == std::string::npos) return kBadExeFormat;  // no line end within the first bytes
  std::string line = head.substr(2, end - 2);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return kBadExeFormat;
  std::size_t b = line.find_first_of(" \t", a);
  argv = {line.substr(a, b == std::string::npos ? std::string::npos : b - a)};
  if (b != std::string::npos) {
    std::size_t c = line.find_first_not_of(" \t", b);
    if (c != std::string::npos) {
      std::size_t d = line.find_last_not_of(" \t");
      argv.push_back(line.substr(c, d - c + 1));
    }
  }
  argv.push_back(file);
  return kOk;
}

// Waits up to ms for the process behind pidfd to end; true when it has.
bool Ended(int pidfd, int ms) {
  if (pidfd < 0) return true;
  struct pollfd p = {pidfd, POLLIN, 0};
  int n;
  do {
    n = poll(&p, 1, ms);
  } while (n < 0 && errno == EINTR);
  return n != 0;
}

}  // namespace

PosixShell::~PosixShell() {
  for (auto& s : started_)
    if (s.pidfd >= 0) close(s.pidfd);
}

int PosixShell::Open(const std::string& file, const std::string& workDir) {
  ForgetEnded();
  std::string host;
  if (int err = fs_.HostPath(file, host)) return err;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return WinErrorOfErrno(errno);
  if (!S_ISREG(st.st_mode)) return kBadExeFormat;
  std::string folder;
  if (!workDir.empty()) {
    int err = fs_.HostPath(workDir, folder);
    if (err) return err == kFileNotFound ? kPathNotFound : err;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  }

  ProgramKind kind;
  std::string head;
  if (int err = KindOfProgram(host, kind, head)) return err;
  SpawnRequest request;
  request.folder = folder;
  DosRun run;
  switch (kind) {
    case ProgramKind::kWindows: {
      const std::string wine = FindInPath("wine");
      if (wine.empty()) return kBadExeFormat;
      request.argv = {wine, host};
      break;
    }
    case ProgramKind::kDos:
      if (int err = PrepareDosRun(fs_, file, host, workDir, folder, run)) {
        RemoveRunFiles(run.files, run.folders);
        return err;
      }
      request.argv = run.argv;
      request.env = run.env;
      request.folder = run.folder;  // the machine's own files (screen captures) stay out of the store
      request.cleanupFiles = run.files;
      request.cleanupFolders = run.folders;
      break;
    case ProgramKind::kScript:
      if (int err = ScriptCommand(head, host, request.argv)) return err;
      break;
    case ProgramKind::kHost:
      request.argv = {host};
      break;
    case ProgramKind::kNone:
      return kBadExeFormat;
  }

  pid_t group = 0;
  if (int err = Spawn(request, group)) {
    RemoveRunFiles(run.files, run.folders);
    return err;
  }
  // The leader may already be gone (and reaped): then there is nothing left to end.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, group, 0));
  started_.push_back({group, pidfd, run.files, run.folders});
  return kOk;
}

void PosixShell::EndStarted() {
  for (auto& s : started_) {
    if (!Ended(s.pidfd, 0)) {
      // The leader waits for the program and then removes the run's files; it outlives SIGTERM.
      kill(-s.group, SIGTERM);
      if (!Ended(s.pidfd, 3000)) {
        kill(-s.group, SIGKILL);
        Ended(s.pidfd, 1000);
        RemoveRunFiles(s.files, s.folders);
      }
    }
    if (s.pidfd >= 0) close(s.pidfd);
  }
  started_.clear();
}

bool PosixShell::Running() {
  ForgetEnded();
  return !started_.empty();
}

void PosixShell::ForgetEnded() {
  for (auto it = started_.begin(); it != started_.end();) {
    if (Ended(it->pidfd, 0)) {
      if (it->pidfd >= 0) close(it->pidfd);
      it = started_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
