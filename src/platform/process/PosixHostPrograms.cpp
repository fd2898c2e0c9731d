/*
 * Searches PATH for the first regular file the process may execute, using a fixed default list
 * when PATH is unset or empty.
 */
#include "platform/process/HostPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform {

std::string FindInPath(const std::string& program) {
  const char* env = std::getenv("PATH");
  std::string_view dirs = env && *env ? std::string_view(env) : std::string_view("/usr/local/bin:/usr/bin:/bin");
  while (true) {
    std::size_t j = dirs.find(':');
    std::string_view dir = dirs.substr(0, j);
    // An empty entry, as in "/bin::/usr/bin", means the current folder.
    std::string cand(dir.empty() ? std::string_view(".") : dir);
    cand += '/';
    cand += program;
    struct stat st;
    if (stat(cand.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(cand.c_str(), X_OK) == 0) return cand;
    if (j == std::string_view::npos) return {};
    dirs.remove_prefix(j + 1);
  }
}

}  // namespace platform
