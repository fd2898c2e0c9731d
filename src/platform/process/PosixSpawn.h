#pragma once
// Starting a host program detached from the tool: in a session (and process group) of its own, with
// no descriptor of the tool's, standard input on /dev/null, and reaped by init, not by us. A small
// watcher process leads the group: it waits for the program and then removes the files the run
// needed. It also holds one end of a lifeline pipe whose other end only the tool holds: when the tool
// closes it, or ends in any way (a kill included), the watcher ends the program's whole group.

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
  int output = -1;  // the program's standard output and error; -1 for /dev/null
  // When >= 0: the watcher writes the program's wait status (an int) here once it has ended.
  int exitStatus = -1;
  // Run by the watcher (with the program's environment) once the program has ended, however it
  // ended, and waited for up to ten seconds: what the program leaves running outside its group.
  // With endLock >= 0 (a descriptor locked with flock, which the watcher holds for the run's
  // life), only when the watcher can lock it exclusively: no other run shares what it would end.
  std::vector<std::string> endArgv;
  int endLock = -1;
};

// A started program: the watcher's process id, which leads the process group of the program and of
// everything it starts, and the tool's end of the lifeline.
struct Spawned {
  pid_t group = 0;
  int lifeline = -1;
};

// Whether the process a pidfd stands for has ended within ms milliseconds (-1: however long it
// takes). A wait that fails answers true: nothing more can be learnt by waiting.
bool WaitForEnd(int pidfd, int ms);

// Answers 0, or the Windows error number of a program that could not be started.
int Spawn(const SpawnRequest& request, Spawned& started);

// Removes what a run needed, as the watcher would (for a run whose watcher was killed).
void RemoveRunFiles(const std::vector<std::string>& files, const std::vector<std::string>& folders);

// Closes every descriptor from first on; also where the kernel lacks close_range or a filter
// refuses it. Safe between fork and exec.
void CloseFrom(int first);

}  // namespace platform
