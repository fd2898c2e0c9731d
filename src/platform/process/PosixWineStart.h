#pragma once
// One start of a Windows program in Wine, in the prefix WinePrefix.h chooses: the making of the
// tool's prefix when it is not ready, then the program, each a run of Spawn (Spawn.h), and
// afterwards what tells whether each went through. The caller spawns the steps and waits; the
// watcher of each step ends the prefix's Wine after it (wineserver -k) when no other run of the
// tool shares the prefix. The office's own prefix is never ended.

#include <string>
#include <vector>

#include "platform/drives/DriveMap.h"
#include "platform/process/PosixSpawn.h"
#include "platform/process/WinePrefix.h"

namespace platform {

class WineStart {
 public:
  WineStart() = default;
  ~WineStart();
  WineStart(const WineStart&) = delete;
  WineStart& operator=(const WineStart&) = delete;

  // Plans the start of the program host (a host path) in the folder hostWorkDir, both on drives
  // of the map; waits up to lockWaitMs for another start that is making the same prefix. 0, or a
  // Windows error number: 193 when there is no wine, 32 when the prefix stays locked.
  int Prepare(const DriveMap& drives, const std::string& host, const std::string& hostWorkDir, int lockWaitMs);

  const WinePlan& Plan() const { return plan_; }
  // Whether the prefix must be made first (the step Making), and its names Wine's own hide.
  bool NeedsMaking() const { return making_; }
  const std::vector<std::string>& Hidden() const { return hidden_; }

  // The step to spawn next: the making while the prefix is not ready, then the program. Once
  // spawned, Spawned closes the tool's copies of what its watcher now holds.
  SpawnRequest& Next() { return making_ ? makingRequest_ : programRequest_; }
  void Spawned();

  // After the making has ended: 0 when the prefix is ready now, else 1114 with Told().
  int MakingEnded();
  // After the program has ended: carries what it left on Wine's C: to the office's when no other
  // run is in the prefix (Carried()); 0, or 1114 when Wine did not run it (Told() says why). A
  // prefix Wine cannot start in is made afresh by the next start.
  int ProgramEnded();
  // The carry alone, for a run whose Wine's own words are not read.
  void CarryAfterRun();
  // What the carries of this start could not carry or kept beside the office's (Windows-1250);
  // TakeCarried hands them over once.
  std::vector<std::string> TakeCarried() { return std::move(carried_); }
  // Wine's own line about a failure, in Windows-1250.
  const std::string& Told() const { return told_; }
  // The descriptor of what the step spawned last writes, for its last line.
  int Output() const { return Current().output; }

 private:
  struct Step {
    int output = -1;
    int exitRead = -1, exitWrite = -1;
  };
  const Step& Current() const { return making_ ? makingStep_ : programStep_; }
  int OpenStep(Step& step, SpawnRequest& request);
  int ExitStatus(Step& step);  // the wait status its watcher wrote, or -1
  void Close(Step& step);

  WinePlan plan_;
  DriveMap drives_;
  std::string fileName_;  // the program's name, as Wine names it in its messages
  bool making_ = false;
  int lock_ = -1;
  Step makingStep_, programStep_;
  SpawnRequest makingRequest_, programRequest_;
  std::vector<std::string> hidden_, carried_;
  std::string told_;
};

// The line of Wine's output (tail) that says it could not run the program named fileName; "".
std::string WineLoaderFailure(const std::string& tail, const std::string& fileName);

}  // namespace platform
