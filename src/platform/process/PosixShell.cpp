#include "platform/process/PosixShell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/process/Display.h"
#include "platform/process/DosMachine.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/process/HostPrograms.h"
#include "platform/process/PosixOutput.h"
#include "platform/process/ProgramKind.h"
#include "platform/process/PosixSpawn.h"

namespace platform {

using namespace literals;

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

}  // namespace

bool PosixShell::Ended(const Started& s, int ms) {
  if (s.pidfd >= 0) return WaitForEnd(s.pidfd, ms);
  // Without a pidfd (an old kernel, a filter): the group is gone once nothing in it answers.
  for (int waited = 0;; waited += 20) {
    if (kill(-s.group, 0) != 0 && errno == ESRCH) return true;
    if (waited >= ms) return false;
    usleep(20000);
  }
}


PosixShell::~PosixShell() {
  // Each watcher ends its program when its lifeline closes; nobody waits for that here.
  for (auto& s : started_) {
    if (s.lifeline >= 0) close(s.lifeline);
    if (s.pidfd >= 0) close(s.pidfd);
  }
  SetOutput(-1);
}

int PosixShell::Open(const std::string& file, const std::string& workDir) {
  ForgetEnded();
  last_ = 0;
  SetOutput(-1);
  told_.clear();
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
  if (kind == ProgramKind::kWindows) {
    // A window must not freeze while another start makes the same prefix: a short wait only.
    auto wine = std::make_shared<WineStart>();
    if (int err = wine->Prepare(drives_, host, folder.empty() ? host.substr(0, host.rfind('/')) : folder, 2000))
      return err;
    TellCarried(*wine);
    const bool making = wine->NeedsMaking();
    if (int err = Launch(wine->Next(), HasDisplay(), {}, {}, wine)) return err;
    if (making) {
      pending_ = wine;
      making_ = last_;
    }
    return kOk;
  }
  SpawnRequest request;
  request.folder = folder;
  DosRun run;
  bool seen = HasDisplay();
  int output = -1;
  auto dropRun = [&run, &output] {
    if (output >= 0) close(output);
    RemoveRunFiles(run.files, run.folders);
  };
  switch (kind) {
    case ProgramKind::kDos: {
      if (int err = PrepareDosRun(fs_, file, host, workDir, folder, run)) {
        dropRun();
        return err;
      }
      // The machine's own messages stay in its run folder, so that an early end can be told.
      const std::string kept = run.folder + "/dosbox.txt";
      output = open(kept.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (output < 0) {
        const int err = WinErrorOfErrno(errno);
        dropRun();
        return err;
      }
      run.files.insert(run.files.begin(), kept);
      request.argv = run.argv;
      request.env = run.env;
      request.folder = run.folder;  // the machine's own files (screen captures) stay out of the store
      request.cleanupFiles = run.files;
      request.cleanupFolders = run.folders;
      request.output = output;
      seen = run.shown;
      break;
    }
    case ProgramKind::kScript:
      if (int err = ScriptCommand(head, host, request.argv)) return err;
      break;
    case ProgramKind::kHost:
      request.argv = {host};
      break;
    case ProgramKind::kWindows:
    case ProgramKind::kNone:
      return kBadExeFormat;
  }
  if (int err = Launch(request, seen, run.files, run.folders, nullptr)) {
    dropRun();
    return err;
  }
  SetOutput(output);
  return kOk;
}

int PosixShell::Launch(SpawnRequest& request, bool seen, std::vector<std::string> files,
                       std::vector<std::string> folders, std::shared_ptr<WineStart> wine) {
  Spawned spawned;
  if (int err = Spawn(request, spawned)) return err;
  if (wine) {
    wine->Spawned();
    SetOutput(dup(wine->Output()));
  }
  last_ = spawned.group;
  // The leader may already be gone (and reaped): then there is nothing left to end. Without a
  // pidfd the group itself is asked.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, spawned.group, 0));
  started_.push_back({spawned.group, pidfd, spawned.lifeline, seen, std::move(files), std::move(folders), std::move(wine)});
  return kOk;
}

void PosixShell::Advance() {
  if (!pending_) return;
  for (const Started& s : started_)
    if (s.group == making_ && !Ended(s, 0)) return;
  std::shared_ptr<WineStart> wine = std::move(pending_);
  pending_.reset();
  if (int err = wine->MakingEnded()) {
    told_ = "Wine nie przygotował się: "_w + wine->Told() + " (" + std::to_string(err) + ")";
    return;
  }
  if (const int err = Launch(wine->Next(), HasDisplay(), {}, {}, wine))
    told_ = "wine nie ruszył ("_w + std::to_string(err) + " " + ErrorText(err) + ")";
}

void PosixShell::End(std::vector<Started>::iterator first, std::vector<Started>::iterator last) {
  // The watchers end their groups (SIGTERM, then SIGKILL after three seconds) and remove the runs'
  // files; all of them at once, then each is waited for.
  for (auto it = first; it != last; ++it) {
    if (it->lifeline >= 0) close(it->lifeline);
    it->lifeline = -1;
  }
  for (auto it = first; it != last; ++it) {
    if (!Ended(*it, 5000)) {
      // A watcher that did not end in time is ended with its group.
      kill(-it->group, SIGKILL);
      Ended(*it, 1000);
      RemoveRunFiles(it->files, it->folders);
    }
    if (it->pidfd >= 0) close(it->pidfd);
    if (it->wine && it->group != making_) it->wine->CarryAfterRun();
  }
  started_.erase(first, last);
}

void PosixShell::EndStarted() {
  // The making's watcher ends Wine's processes with it.
  pending_.reset();
  End(started_.begin(), started_.end());
}

void PosixShell::EndUnseen() {
  Advance();
  ForgetEnded();
  End(std::stable_partition(started_.begin(), started_.end(), [](const Started& s) { return s.seen; }),
      started_.end());
}

bool PosixShell::Running() {
  Advance();
  ForgetEnded();
  return pending_ || std::any_of(started_.begin(), started_.end(), [this](const Started& s) { return s.group == last_; });
}

bool PosixShell::Preparing() {
  Advance();
  return pending_ != nullptr;
}

std::string PosixShell::LastMessage() {
  Advance();
  return told_.empty() ? LastLine(output_) : told_;
}

void PosixShell::SetOutput(int fd) {
  if (output_ >= 0) close(output_);
  output_ = fd;
}

void PosixShell::TellCarried(WineStart& wine) {
  for (const std::string& line : wine.TakeCarried()) told_ = line;
}

void PosixShell::ForgetEnded() {
  for (auto it = started_.begin(); it != started_.end();) {
    if (Ended(*it, 0)) {
      // What the program left on Wine's C: goes to the office's once its run has ended.
      if (it->wine && it->group != making_) {
        it->wine->CarryAfterRun();
        TellCarried(*it->wine);
      }
      if (it->lifeline >= 0) close(it->lifeline);
      if (it->pidfd >= 0) close(it->pidfd);
      it = started_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
