#pragma once
// Running a program as another process with a chosen environment, as a desktop menu runs an
// entry's command, and collecting its exit status and standard error.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct Ran {
  int status = -1;  // the exit status (128 + the signal that ended it); -1 when it did not end in time
  std::string err;  // its standard error
};

// A program started by StartCommand, until Finish.
struct Running {
  pid_t pid = -1;
  int err = -1;  // the reading end of its standard error
};

// Starts argv with the environment of the caller, minus the names in drop, plus add ("NAME=value");
// standard input and output on /dev/null.
Running StartCommand(const std::vector<std::string>& argv, const std::vector<std::string>& drop,
                     const std::vector<std::string>& add);
// Waits up to seconds for it to end (killing it after that) and collects what it said.
Ran Finish(Running& running, int seconds = 90);

inline Ran RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& drop,
                      const std::vector<std::string>& add, int seconds = 90) {
  Running running = StartCommand(argv, drop, add);
  return Finish(running, seconds);
}

// What a menu has none of.
extern const std::vector<std::string> kMenuLacks;

}  // namespace testsupport
