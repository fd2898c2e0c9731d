/*
 * Finds processes by scanning /proc and reading each one's environ file, whose NAME=value entries
 * are separated by NUL bytes. AwaitNoneWith repeats that scan every 50 ms until no process is left
 * or the time runs out.
 */
#include "support/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {

std::vector<pid_t> ProcessesWith(const std::string& entry) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* d = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(d->d_name, &end, 10);
    // Only entries whose whole name is a positive number are processes.
    if (pid <= 0 || *end) continue;
    const int fd = open(("/proc/" + std::string(d->d_name) + "/environ").c_str(), O_RDONLY | O_CLOEXEC);
    // A process that has ended, or whose environment this user may not read, is skipped.
    if (fd < 0) continue;
    std::string env;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) env.append(buf, std::size_t(n));
    close(fd);
    // A zombie has no environment left to read: it runs no more.
    for (std::size_t i = 0; i < env.size();) {
      const std::size_t j = env.find('\0', i);
      // The whole entry must match: "A=1" does not match "A=10". The last entry may lack a
      // trailing NUL.
      if (env.compare(i, (j == std::string::npos ? env.size() : j) - i, entry) == 0) {
        found.push_back(pid_t(pid));
        break;
      }
      if (j == std::string::npos) break;
      i = j + 1;
    }
  }
  closedir(proc);
  return found;
}

std::vector<pid_t> AwaitNoneWith(const std::string& entry, int ms) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::vector<pid_t> left = ProcessesWith(entry);
  while (!left.empty() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    left = ProcessesWith(entry);
  }
  return left;
}

}  // namespace testsupport
