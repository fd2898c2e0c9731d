#include "platform/process/StartProgram.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/state/XdgFolders.h"
#include "platform/process/DosMachine.h"
#include "platform/process/HostPrograms.h"
#include "platform/process/PosixSpawn.h"
#include "platform/process/WinePrefix.h"

namespace platform {

namespace {

// Holds the end signals back while a program runs, so that the program and its run's files go
// first; a signal held back ends the caller when the mask is given back.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&set_);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, s);
    sigprocmask(SIG_BLOCK, &set_, &old_);
    fd_ = signalfd(-1, &set_, SFD_CLOEXEC);
  }
  ~HeldSignals() {
    if (fd_ >= 0) close(fd_);
    sigprocmask(SIG_SETMASK, &old_, nullptr);
  }
  int fd() const { return fd_; }

 private:
  sigset_t set_, old_;
  int fd_ = -1;
};

// Waits for the run's watcher (the leader of the program's group); on an end signal ends the group.
void WaitForGroup(pid_t group, const HeldSignals& held, const SpawnRequest& request) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, group, 0));
  if (pidfd < 0) return;  // already ended and reaped
  struct pollfd p[2] = {{pidfd, POLLIN, 0}, {held.fd(), POLLIN, 0}};
  while (true) {
    const int n = poll(p, held.fd() >= 0 ? 2 : 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (p[0].revents & POLLIN)) break;
    if (p[1].revents & POLLIN) {
      // The watcher outlives SIGTERM and removes the run's files once the program has gone.
      kill(-group, SIGTERM);
      if (!WaitForEnd(pidfd, 3000)) {
        kill(-group, SIGKILL);
        WaitForEnd(pidfd, 1000);
        RemoveRunFiles(request.cleanupFiles, request.cleanupFolders);
      }
      break;
    }
  }
  close(pidfd);
}

}  // namespace

std::string OfficeDosSettings() {
  const std::string config = XdgFolder("XDG_CONFIG_HOME", "/.config");
  return config.empty() ? std::string() : config + "/vomar-instalator/dosbox.conf";
}

int StartAndWait(FileSystem& fs, const std::string& file, const StartSettings& settings, ProgramKind& kind) {
  kind = ProgramKind::kNone;
  std::string host;
  if (int err = fs.HostPath(file, host)) return err;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return WinErrorOfErrno(errno);
  if (!S_ISREG(st.st_mode)) return kBadExeFormat;
  const std::string workDir = FolderOfProgram(file);
  std::string hostWorkDir;
  if (int err = fs.HostPath(workDir, hostWorkDir)) return err == kFileNotFound ? kPathNotFound : err;

  std::string head;
  if (HasBatExtension(host)) {
    kind = ProgramKind::kDos;
  } else if (int err = KindOfProgram(host, kind, head)) {
    return err;
  }
  SpawnRequest request;
  DosRun run;
  switch (kind) {
    case ProgramKind::kDos: {
      const DosExtras extras{settings.dosBefore, settings.dosSettingsFile};
      if (int err = PrepareDosRun(fs, file, host, workDir, hostWorkDir, run, extras)) {
        RemoveRunFiles(run.files, run.folders);
        return err;
      }
      request.argv = run.argv;
      request.env = run.env;
      request.folder = run.folder;
      request.cleanupFiles = run.files;
      request.cleanupFolders = run.folders;
      break;
    }
    case ProgramKind::kWindows: {
      const std::string wine = FindInPath("wine");
      if (wine.empty()) return kBadExeFormat;
      request.argv = {wine, host};
      request.folder = hostWorkDir;
      if (settings.drives) {
        std::string prefix;
        if (int err = WinePrefixFor(*settings.drives, settings.drivesFromVariable, prefix)) return err;
        request.env.push_back("WINEPREFIX=" + prefix);
      }
      break;
    }
    default:
      // Scripts and host programs are not what an installation leaves behind.
      return kBadExeFormat;
  }

  const HeldSignals held;
  Spawned started;
  if (int err = Spawn(request, started)) {
    RemoveRunFiles(run.files, run.folders);
    return err;
  }
  WaitForGroup(started.group, held, request);
  // Held until the program has ended: a kill of this command closes it, and the watcher then ends
  // the program too.
  close(started.lifeline);
  return kOk;
}

}  // namespace platform
