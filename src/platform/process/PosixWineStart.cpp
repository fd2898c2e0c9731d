#include "platform/process/PosixWineStart.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/process/HostPrograms.h"
#include "platform/process/PosixOutput.h"
#include "platform/text/Cp1250.h"

namespace platform {

using namespace literals;

namespace {

// A prefix of the tool's unused this long, holding nothing of a program's, is removed.
constexpr int kUnusedPrefixDays = 60;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

std::string WineLoaderFailure(const std::string& tail, const std::string& fileName) {
  const std::string name = WineLower(fileName);
  std::size_t i = 0;
  while (i < tail.size()) {
    std::size_t end = tail.find('\n', i);
    if (end == std::string::npos) end = tail.size();
    std::string line;
    for (std::size_t k = i; k < end; ++k)
      if (static_cast<unsigned char>(tail[k]) >= 0x20 && tail[k] != 0x7f) line += tail[k];
    i = end + 1;
    // The loader's own words, before the program's first instruction: Wine's system files, the
    // program's file, the libraries it needs, or a file Wine can only hand to the shell.
    const bool failed = Contains(line, "wine: could not load ") || Contains(line, "Application could not be started") ||
                        ((line.rfind("wine: ", 0) == 0 || Contains(line, "err:module:LdrInitializeThunk")) &&
                         !name.empty() && Contains(WineLower(line), name));
    if (failed) return line.size() > 200 ? line.substr(0, 200) : line;
  }
  return {};
}

WineStart::~WineStart() {
  Close(makingStep_);
  Close(programStep_);
  if (lock_ >= 0) close(lock_);
}

void WineStart::Close(Step& step) {
  for (int* fd : {&step.output, &step.exitRead, &step.exitWrite}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

int WineStart::OpenStep(Step& step, SpawnRequest& request) {
  if (int err = OpenOutput(step.output)) return err;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return WinErrorOfErrno(errno);
  step.exitRead = ends[0];
  step.exitWrite = ends[1];
  request.output = step.output;
  request.exitStatus = step.exitWrite;
  return kOk;
}

int WineStart::ExitStatus(Step& step) {
  int st = -1;
  if (step.exitRead < 0 || read(step.exitRead, &st, sizeof st) != static_cast<ssize_t>(sizeof st)) return -1;
  return st;
}

int WineStart::Prepare(const DriveMap& drives, const std::string& host, const std::string& hostWorkDir,
                       int lockWaitMs) {
  const std::string wine = FindInPath("wine");
  if (wine.empty()) return kBadExeFormat;
  drives_ = drives.Absolute();
  if (int err = PlanWine(drives_, plan_)) return err;
  fileName_ = host.substr(host.rfind('/') + 1);
  // Wine names the working folder by PWD when it is the same folder: through drive_c's link, so
  // that a folder of the office's C: is on C: for the program too.
  const std::string seenDir = WineSees(plan_, hostWorkDir);
  programRequest_.argv = {wine, WineSees(plan_, host)};
  programRequest_.folder = seenDir;
  programRequest_.env = WineEnvironment(plan_, false);
  programRequest_.env.push_back("PWD=" + seenDir);
  if (plan_.own) {
    std::vector<std::string> end;
    // -k only asks Wine's server to end its processes; -w waits until it has, so that nothing of the
    // prefix runs once the start has ended. The server's path goes in as an argument, never as text
    // of the command.
    if (const std::string server = FindInPath("wineserver"); !server.empty())
      end = {"/bin/sh", "-c", "\"$0\" -k; exec \"$0\" -w", server};
    // Alone in the prefix, a start carries what the runs before it left and sets the letters of its
    // map; beside other runs it takes the prefix as they have it.
    bool alone = LockPrefix(plan_, true, 0, lock_) == kOk;
    if (!alone) {
      if (int err = LockPrefix(plan_, false, lockWaitMs, lock_)) return err;
      if (!PrefixReady(plan_)) {
        // Made by one start at a time; another may have made it while this one waited.
        close(lock_);
        lock_ = -1;
        if (int err = LockPrefix(plan_, true, lockWaitMs, lock_)) return err;
        alone = true;
      }
    }
    if (!alone) {
      if (!LettersAre(plan_, drives_)) {
        told_ = "w Wine działa już program z innym przydziałem liter dysków"_w;
        return kSharingViolation;
      }
      KeepCInStep(plan_, false, hidden_);
    } else {
      AdoptOrRemoveOthers(plan_, kUnusedPrefixDays);
      if (PrefixReady(plan_)) {
        CarryToOffice(plan_, carried_);
        if (int err = SetLetters(plan_, drives_)) return err;
        KeepCInStep(plan_, true, hidden_);
        CarryEnded(plan_);
        flock(lock_, LOCK_SH);
      } else {
        making_ = true;
        if (int err = ClearHalfMade(plan_, drives_, carried_)) return err;
        makingRequest_.argv = {wine, "wineboot", "--init"};
        makingRequest_.folder = plan_.prefix + "/drive_c";
        makingRequest_.env = WineEnvironment(plan_, true);
        makingRequest_.env.push_back("PWD=" + makingRequest_.folder);
        makingRequest_.endArgv = end;
        makingRequest_.endLock = lock_;
        if (int err = OpenStep(makingStep_, makingRequest_)) return err;
        KeepCInStep(plan_, true, hidden_);
      }
    }
    NoteStart(plan_);
    programRequest_.endArgv = end;
    programRequest_.endLock = lock_;
  }
  return OpenStep(programStep_, programRequest_);
}

void WineStart::Spawned() {
  Step& step = making_ ? makingStep_ : programStep_;
  if (step.exitWrite >= 0) close(step.exitWrite);
  step.exitWrite = -1;
  // The program's watcher holds the lock for the program's life; the making's is still needed to
  // mark the prefix ready before anyone else may take it.
  if (!making_ && lock_ >= 0) {
    close(lock_);
    lock_ = -1;
  }
}

int WineStart::MakingEnded() {
  const int st = ExitStatus(makingStep_);
  struct stat reg;
  const bool made = st != -1 && WIFEXITED(st) && WEXITSTATUS(st) == 0 &&
                    stat((plan_.prefix + "/system.reg").c_str(), &reg) == 0;
  if (made && MarkReady(plan_) == kOk) {
    making_ = false;
    KeepCInStep(plan_, true, hidden_);
    CarryEnded(plan_);
    NoteStart(plan_);
    flock(lock_, LOCK_SH);
    return kOk;
  }
  told_ = LastLine(makingStep_.output);
  if (told_.empty()) {
    told_ = "wineboot: ";
    told_ += st == -1 ? "ended" : WIFEXITED(st) ? "status " + std::to_string(WEXITSTATUS(st))
                                               : "signal " + std::to_string(WTERMSIG(st));
  }
  // What was made stays half-made for the next start to clear.
  close(lock_);
  lock_ = -1;
  return kDllInitFailed;
}

void WineStart::CarryAfterRun() {
  if (!plan_.own) return;
  // Only the last run to end carries: another still running would be cut off from what it made.
  int fd = -1;
  if (LockPrefix(plan_, true, 0, fd) != kOk) return;
  CarryToOffice(plan_, carried_);
  KeepCInStep(plan_, true, hidden_);
  CarryEnded(plan_);
  close(fd);
}

int WineStart::ProgramEnded() {
  CarryAfterRun();
  const int st = ExitStatus(programStep_);
  if (st == -1 || !WIFEXITED(st) || WEXITSTATUS(st) == 0) return kOk;
  const std::string line = WineLoaderFailure(OutputTail(programStep_.output), fileName_);
  if (line.empty()) return kOk;
  told_ = Utf8ToCp1250(line);
  if (plan_.own && Contains(line, "wine: could not load ")) DropReady(plan_);
  return kDllInitFailed;
}

}  // namespace platform
