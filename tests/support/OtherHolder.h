#pragma once
// A second, real process that holds a file as another window of the tool would (vomar_hold), so
// that tests see what a run does while another holds what it wants, and after the holder died.

#include <memory>
#include <string>

namespace testsupport {

class OtherHolder {
 public:
  // Starts the holder over one drive (the test's letter and the host root it stands for) and waits
  // until it tells how the hold went.
  OtherHolder(char letter, const std::string& hostRoot, const std::string& winPath);
  ~OtherHolder();  // lets go and waits for the process
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;

  // "held", or "error N".
  const std::string& Answer() const { return answer_; }
  // Ends it at once, as a kill does (SIGKILL, TerminateProcess), and waits until the process is
  // gone: nothing of it runs any more.
  void Kill();

 private:
  struct Process;  // the host's handles of the process and of its input: closing that lets it go
  std::unique_ptr<Process> process_;
  std::string answer_;
};

}  // namespace testsupport
