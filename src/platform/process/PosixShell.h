#pragma once
// Starts a program without a command shell, as "open" does, by what the file is: a Windows
// program through wine, a DOS program in the DOS machine (DosMachine.h), a script beginning with
// "#!" through its interpreter, an executable host program directly; anything else is not started.
// A program that cannot be started answers an error at once: 193 for a Windows program without
// wine, 216 for a DOS program without a DOS machine. The started program is not waited for; it
// runs in a process group of its own, which EndStarted ends, and it never outlives the tool: its
// watcher ends it when the tool ends, however the tool ends (Spawn.h).

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/process/Shell.h"

namespace platform {

class PosixShell : public Shell {
 public:
  explicit PosixShell(FileSystem& fs) : fs_(fs) {}
  ~PosixShell() override;  // ends the started programs that still run, as the tool's end would
  PosixShell(const PosixShell&) = delete;
  PosixShell& operator=(const PosixShell&) = delete;

  int Open(const std::string& file, const std::string& workDir) override;
  void EndStarted() override;
  void EndUnseen() override;
  bool Running() override;
  std::string LastMessage() override;

 private:
  struct Started {
    pid_t group = 0;
    int pidfd = -1;     // the group leader's, readable once it has ended; -1 where the host has none
    int lifeline = -1;  // closing it makes the watcher end the group
    bool seen = false;  // started with a display, so that its window is on screen
    std::vector<std::string> files, folders;  // what its run needed, if it was a DOS run
  };
  static bool Ended(const Started& s, int ms);  // waits up to ms for the group's leader to end
  void End(std::vector<Started>::iterator first, std::vector<Started>::iterator last);
  void ForgetEnded();
  void SetOutput(int fd);

  FileSystem& fs_;
  std::vector<Started> started_;
  pid_t last_ = 0;   // the group of the program started last
  int output_ = -1;  // what the program started last writes, when it is kept
};

}  // namespace platform
