#pragma once
// Starts a program as the shell's "open" does on Windows, by what the file is: a Windows program
// by CreateProcessW, a DOS program in DOSBox for Windows (DosMachine.h, Win32DosBox.h), since a
// 64-bit Windows has no DOS of its own; anything else is not started (193). Each program runs in
// a job of its own (Win32Job.h), shown minimised without taking the focus, as the installer's
// start asks; EndStarted ends the job, and nothing in it outlives the tool. A DOS run's folder is
// removed once its machine has ended, and what a killed tool left is removed by a later run.

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/process/DosMachine.h"
#include "platform/process/Shell.h"
#include "platform/process/Win32Job.h"

namespace platform {

class Win32Shell : public Shell {
 public:
  explicit Win32Shell(FileSystem& fs) : fs_(fs) {}
  ~Win32Shell() override;  // ends the started programs that still run, as the tool's end would
  Win32Shell(const Win32Shell&) = delete;
  Win32Shell& operator=(const Win32Shell&) = delete;

  int Open(const std::string& file, const std::string& workDir) override;
  void EndStarted() override;
  void EndUnseen() override;
  bool Running() override;
  std::string LastMessage() override;

 private:
  struct Started {
    JobProgram program;
    unsigned id = 0;
    bool seen = false;
    std::string runFolder;  // a DOS run's folder (UTF-8), "" for a Windows program
  };
  void End(std::vector<Started>::iterator first, std::vector<Started>::iterator last);
  void ForgetEnded();
  void Forget(Started& s);

  FileSystem& fs_;
  std::vector<Started> started_;
  unsigned next_ = 0;
  unsigned last_ = 0;            // the program started last, 0 when none
  std::string lastRun_;          // its run folder, kept until the next start
  std::string lastMessage_;      // what it said, once its run folder is gone
};

}  // namespace platform
