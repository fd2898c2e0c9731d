#include "web/Site.h"

#include <cstdlib>

namespace web {

std::vector<std::string> SiteList(const std::string& configured) {
  const char* env = std::getenv("VOMAR_SITES");
  std::string spec = env && *env ? env : configured;
  std::vector<std::string> hosts;
  std::size_t start = 0;
  while (start <= spec.size()) {
    std::size_t end = spec.find(';', start);
    if (end == std::string::npos) end = spec.size();
    if (end > start) hosts.push_back(spec.substr(start, end - start));
    start = end + 1;
  }
  // The group always has two items; a single host stands for both.
  if (hosts.empty()) hosts.push_back("localhost");
  if (hosts.size() == 1) hosts.push_back(hosts.front());
  hosts.resize(2);
  return hosts;
}

// PLACEHOLDER until the site choice is built.
void wwwClick(selection::Context&) {}
void Navigate(selection::Context&, const std::string&) {}

}  // namespace web
