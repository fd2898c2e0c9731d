#pragma once
// The processes of the machine that run with a given environment entry, such as a Wine prefix's
// "WINEPREFIX=/some/prefix": what a start may not leave behind. Only processes whose environment
// the caller may read are seen (all of them as root, one's own as a user).

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

std::vector<pid_t> ProcessesWith(const std::string& entry);

// Waits up to ms for no process to run with entry; answers those still running.
std::vector<pid_t> AwaitNoneWith(const std::string& entry, int ms);

}  // namespace testsupport
