#pragma once
// Starting a program, as the shell's "open" does it: no command shell, an argument vector and a
// working folder. Answers 0 when the program was started, otherwise a Windows error number.

#include <string>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // file and workDir are Windows paths.
  virtual int Open(const std::string& file, const std::string& workDir) = 0;
  // Ends every program that Open started and that still runs, with whatever it started in turn:
  // an installer given up on must not go on writing after the failure is told.
  virtual void EndStarted() = 0;
};

}  // namespace platform
