#include "platform/process/StartProgram.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/drives/WinPath.h"
#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/state/XdgFolders.h"
#include "platform/process/DosMachine.h"
#include "platform/process/PosixSpawn.h"
#include "platform/process/PosixWineStart.h"
#include "platform/text/Cp1250.h"

namespace platform {

using namespace literals;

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

enum class Waited { kEnded, kSignalled, kTimedOut };

// How long a watcher may take to end its program (SIGTERM, then SIGKILL), run its end command and
// remove the run's files, once its lifeline is closed.
constexpr int kWatcherEndMs = 15000;

// Waits for the run's watcher (the leader of the program's group), at most limitMs (-1: as long as
// it takes). On an end signal or at the limit closes the lifeline, so that the watcher ends the
// group and does what follows the program's end.
Waited WaitForGroup(const Spawned& started, const HeldSignals& held, const SpawnRequest& request, int limitMs) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, started.group, 0));
  if (pidfd < 0) return Waited::kEnded;  // already ended and reaped
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  struct pollfd p[2] = {{pidfd, POLLIN, 0}, {held.fd(), POLLIN, 0}};
  Waited waited = Waited::kEnded;
  while (true) {
    int timeout = -1;
    if (limitMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<long long>(0, left.count()));
    }
    const int n = poll(p, held.fd() >= 0 ? 2 : 1, timeout);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (p[0].revents & POLLIN)) break;
    waited = n == 0 ? Waited::kTimedOut : Waited::kSignalled;
    close(started.lifeline);
    if (!WaitForEnd(pidfd, kWatcherEndMs)) {
      kill(-started.group, SIGKILL);
      WaitForEnd(pidfd, 1000);
      RemoveRunFiles(request.cleanupFiles, request.cleanupFolders);
    }
    break;
  }
  close(pidfd);
  if (waited == Waited::kEnded) close(started.lifeline);  // held until the end: a kill of the caller ends the program
  return waited;
}

void Tell(const StartSettings& settings, const std::string& line) {
  if (settings.tell) settings.tell(line);
}

// A Windows program in Wine: the making of the tool's prefix first when it is not ready.
int StartWindowsProgram(const std::string& host, const std::string& hostWorkDir, const StartSettings& settings,
                        StartReport& report) {
  if (!settings.drives) return kBadExeFormat;
  const HeldSignals held;
  WineStart wine;
  const int prepared = wine.Prepare(*settings.drives, host, hostWorkDir, settings.wineMakingMs);
  for (const std::string& line : wine.TakeCarried()) Tell(settings, line);
  if (prepared) {
    report.told = wine.Told();
    return prepared;
  }
  const std::string prefix = Utf8ToCp1250(wine.Plan().prefix);
  if (wine.NeedsMaking()) {
    Tell(settings, "przygotowuję Wine (pierwsze uruchomienie, najwyżej "_w + std::to_string(settings.wineMakingMs / 1000) +
                       " s)   " + prefix);
    Spawned making;
    if (int err = Spawn(wine.Next(), making)) return err;
    wine.Spawned();
    const Waited waited = WaitForGroup(making, held, wine.Next(), settings.wineMakingMs);
    if (waited == Waited::kSignalled) return kOk;  // the caller ends of its signal as the mask goes
    if (waited == Waited::kTimedOut) {
      report.told = "Wine nie przygotował się w ciągu "_w + std::to_string(settings.wineMakingMs / 1000) + " s";
      return kTimeout;
    }
    if (int err = wine.MakingEnded()) {
      report.told = wine.Told();
      return err;
    }
    std::string c = "Wine gotowy; jego dysk C: to jego własny folder   "_w + prefix + "/drive_c";
    if (!wine.Plan().officeC.empty())
      c += "   z dowiązaniami do folderów dysku C:   "_w + Utf8ToCp1250(wine.Plan().officeC);
    Tell(settings, c);
  }
  for (const std::string& name : wine.Hidden())
    Tell(settings, "C:\\" + Utf8ToCp1250(name) + "   dysku C: jest w Wine niewidoczny: Wine ma tam własny folder"_w);
  Spawned started;
  if (int err = Spawn(wine.Next(), started)) return err;
  wine.Spawned();
  if (WaitForGroup(started, held, wine.Next(), -1) != Waited::kEnded) return kOk;
  const int err = wine.ProgramEnded();
  for (const std::string& line : wine.TakeCarried()) Tell(settings, line);
  if (err) report.told = wine.Told();
  return err;
}

}  // namespace

std::string OfficeDosSettings() {
  const std::string config = XdgFolder("XDG_CONFIG_HOME", "/.config");
  return config.empty() ? std::string() : config + "/vomar-instalator/dosbox.conf";
}

int StartAndWait(FileSystem& fs, const std::string& file, const StartSettings& settings, StartReport& report) {
  report = StartReport{};
  ProgramKind& kind = report.kind;
  std::string host;
  if (int err = fs.HostPath(file, host)) return err;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return WinErrorOfErrno(errno);
  if (!S_ISREG(st.st_mode)) return kBadExeFormat;
  const std::string workDir = ParentFolder(file);
  std::string hostWorkDir;
  if (int err = fs.HostPath(workDir, hostWorkDir)) return err == kFileNotFound ? kPathNotFound : err;

  std::string head;
  if (HasBatExtension(host)) {
    kind = ProgramKind::kDos;
  } else if (int err = KindOfProgram(host, kind, head)) {
    return err;
  }
  if (kind == ProgramKind::kWindows) return StartWindowsProgram(host, hostWorkDir, settings, report);
  // Scripts and host programs are not what an installation leaves behind.
  if (kind != ProgramKind::kDos) return kBadExeFormat;

  SpawnRequest request;
  DosRun run;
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

  const HeldSignals held;
  Spawned started;
  if (int err = Spawn(request, started)) {
    RemoveRunFiles(run.files, run.folders);
    return err;
  }
  WaitForGroup(started, held, request, -1);
  return kOk;
}

}  // namespace platform
