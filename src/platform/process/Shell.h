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
  // The caller needs the started programs no more: those nobody can see (no display) are ended as
  // EndStarted ends them; one with a window on screen stays, for the operator may have to answer it.
  virtual void EndUnseen() = 0;
  // Whether the program that Open started last still runs (an installer that has ended can write
  // nothing more); a program whose runtime is still being made ready counts as running.
  virtual bool Running() = 0;
  // Whether the program that Open started last still waits for its runtime to be made ready (the
  // first start of a Windows program in a Wine prefix takes seconds to minutes): a wait for what
  // the program does starts after that.
  virtual bool Preparing() { return false; }
  // The last line of text that the program Open started last wrote as it ran (a DOS machine's
  // last message), in Windows-1250; "" when there is none.
  virtual std::string LastMessage() = 0;
};

}  // namespace platform
