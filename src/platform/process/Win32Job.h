#pragma once
// Starting a program on Windows inside a job object of its own, which only the tool holds and which
// ends everything in it when that handle closes: whatever the program starts in turn, nothing
// outlives the tool's handle, closed by the tool or by Windows when the tool ends, however it ends.

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

struct JobStart {
  std::vector<std::wstring> argv;  // argv[0]: the program's full path
  std::wstring folder;             // the working folder; "" keeps the tool's
  WORD show = SW_SHOWNORMAL;       // how the program's first window shows
  HANDLE output = nullptr;  // standard output and error, standard input from NUL; nullptr: none
  bool noConsole = false;   // a console program gets no console window
};

// One started program and its job. Destroying it closes the job, which ends what still runs in it.
class JobProgram {
 public:
  JobProgram() = default;
  ~JobProgram();
  JobProgram(JobProgram&& other) noexcept;
  JobProgram& operator=(JobProgram&& other) noexcept;
  JobProgram(const JobProgram&) = delete;
  JobProgram& operator=(const JobProgram&) = delete;

  // Starts the program suspended, puts it in a new job and lets it run: nothing it starts can
  // escape the job. 0, or the Windows error number of the step that failed (nothing then runs).
  int Start(const JobStart& start);
  // Whether the program itself (not what it started) still runs.
  bool Running() const;
  // Waits up to ms milliseconds (INFINITE: however long it takes) for the program to end.
  bool Wait(DWORD ms) const;
  // Ends everything in the job and waits a little for the program to be gone.
  void End();
  HANDLE process() const { return process_; }

 private:
  void Close();
  HANDLE job_ = nullptr;
  HANDLE process_ = nullptr;
};

}  // namespace platform
