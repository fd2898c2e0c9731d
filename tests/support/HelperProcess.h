#pragma once
// A second, real process of the tests' own (a holder of a file, a writer of the state folder's
// files), started with its input and output tied to the test: it tells how it started in one line,
// then works on until its input ends or it is killed.

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class HelperProcess {
 public:
  // Starts program with args (UTF-8) and waits for its first line.
  HelperProcess(const std::string& program, const std::vector<std::string>& args);
  ~HelperProcess();  // ends its input and waits for it
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Its first line.
  const std::string& Answer() const { return answer_; }
  // Ends its input and waits: its exit code.
  int Wait();
  // Ends it at once, as a kill does (SIGKILL, TerminateProcess), and waits until the process is
  // gone: nothing of it runs any more.
  void Kill();

 private:
  struct Process;  // the host's handles of the process and of its input
  std::unique_ptr<Process> process_;
  std::string answer_;
};

}  // namespace testsupport
