#pragma once
// Starting a host program detached from the tool: in a session (and process group) of its own, with
// no descriptor of the tool's but standard input and output on /dev/null, and reaped by init, not
// by us. A small watcher process waits for it and then removes the files the run needed.

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct SpawnRequest {
  std::vector<std::string> argv;     // argv[0] is the program's full path
  std::string folder;                // working folder; "" keeps the tool's
  std::vector<std::string> env;      // added to the environment ("NAME=value"), replacing a name
  std::vector<std::string> cleanupFiles;    // removed when the program has ended ...
  std::vector<std::string> cleanupFolders;  // ... then these, in this order
};

// Answers 0 and the watcher's process id, which leads the process group of the program and of
// everything it starts; or the Windows error number of a program that could not be started.
int Spawn(const SpawnRequest& request, pid_t& group);

// Removes what a run needed, as the watcher would (for a run whose watcher was killed).
void RemoveRunFiles(const std::vector<std::string>& files, const std::vector<std::string>& folders);

}  // namespace platform
