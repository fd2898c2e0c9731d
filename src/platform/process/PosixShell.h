#pragma once
// Starts a program without a command shell, as "open" does, by what the file is: a Windows
// program through wine, a DOS program in the DOS machine (DosMachine.h), a script beginning with
// "#!" through its interpreter, an executable host program directly; anything else is not started.
// A program that cannot be started answers an error at once: 193 for a Windows program without
// wine, 216 for a DOS program without a DOS machine. The started program is not waited for; it
// runs in a process group of its own, which EndStarted ends.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace platform {

class PosixShell : public Shell {
 public:
  explicit PosixShell(FileSystem& fs) : fs_(fs) {}
  ~PosixShell() override;  // forgets the started programs; they run on
  PosixShell(const PosixShell&) = delete;
  PosixShell& operator=(const PosixShell&) = delete;

  int Open(const std::string& file, const std::string& workDir) override;
  void EndStarted() override;
  // Whether a program that Open started still runs.
  bool Running();

 private:
  struct Started {
    pid_t group = 0;
    int pidfd = -1;  // the group leader's; readable once it has ended
    std::vector<std::string> files, folders;  // what its run needed, if it was a DOS run
  };
  void ForgetEnded();

  FileSystem& fs_;
  std::vector<Started> started_;
};

}  // namespace platform
