#pragma once
// A second, real process that holds a file as another window of the tool would (vomar_hold), so
// that tests see what a run does while another holds what it wants, and after the holder died.

#include <sys/types.h>

#include <string>

namespace testsupport {

class OtherHolder {
 public:
  // Starts the holder over one drive and waits until it tells how the hold went.
  OtherHolder(char letter, const std::string& hostRoot, const std::string& winPath);
  ~OtherHolder();  // lets go and waits for the process
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;

  // "held", or "error N".
  const std::string& Answer() const { return answer_; }
  // SIGKILL, and waits until the process is gone: nothing of it runs any more.
  void Kill();

 private:
  pid_t pid_ = -1;
  int in_ = -1;  // its input: closing it lets it go
  std::string answer_;
};

}  // namespace testsupport
