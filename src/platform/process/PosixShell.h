#pragma once
// Starts a program without a command shell, as "open" does, by what the file is: a Windows
// program through wine, in the Wine prefix that PosixWineStart.h gives for the drive map (the
// tool's own is made first when it is not ready: Preparing), a DOS program in the DOS machine (DosMachine.h), a script beginning with
// "#!" through its interpreter, an executable host program directly; anything else is not started.
// A program that cannot be started answers an error at once: 193 for a Windows program without
// wine, 216 for a DOS program without a DOS machine. The started program is not waited for; it
// runs in a process group of its own, which EndStarted ends, and it never outlives the tool: its
// watcher ends it when the tool ends, however the tool ends (Spawn.h).

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"
#include "platform/process/PosixWineStart.h"
#include "platform/process/Shell.h"

namespace platform {

class PosixShell : public Shell {
 public:
  // drives: the map fs works on, which Wine's prefix must show too.
  PosixShell(FileSystem& fs, DriveMap drives) : fs_(fs), drives_(std::move(drives)) {}
  ~PosixShell() override;  // ends the started programs that still run, as the tool's end would
  PosixShell(const PosixShell&) = delete;
  PosixShell& operator=(const PosixShell&) = delete;

  int Open(const std::string& file, const std::string& workDir) override;
  void EndStarted() override;
  void EndUnseen() override;
  bool Running() override;
  bool Preparing() override;
  std::string LastMessage() override;

 private:
  struct Started {
    pid_t group = 0;
    int pidfd = -1;     // the group leader's, readable once it has ended; -1 where the host has none
    int lifeline = -1;  // closing it makes the watcher end the group
    bool seen = false;  // started with a display, so that its window is on screen
    std::vector<std::string> files, folders;  // what its run needed, if it was a DOS run
    std::shared_ptr<WineStart> wine;          // a Windows program's start, while it runs
  };
  static bool Ended(const Started& s, int ms);  // waits up to ms for the group's leader to end
  void End(std::vector<Started>::iterator first, std::vector<Started>::iterator last);
  void ForgetEnded();
  void TellCarried(WineStart& wine);
  void SetOutput(int fd);
  // Once the making of a Wine prefix has ended: starts the program that waited for it.
  void Advance();
  int Launch(SpawnRequest& request, bool seen, std::vector<std::string> files, std::vector<std::string> folders,
             std::shared_ptr<WineStart> wine);

  FileSystem& fs_;
  DriveMap drives_;
  std::vector<Started> started_;
  std::shared_ptr<WineStart> pending_;  // a Windows program whose prefix is being made ...
  pid_t making_ = 0;                    // ... by this group
  std::string told_;                    // why the program started last did not start after all
  pid_t last_ = 0;   // the group of the program started last
  int output_ = -1;  // what the program started last writes, when it is kept
};

}  // namespace platform
