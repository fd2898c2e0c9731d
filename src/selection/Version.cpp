#include "selection/Version.h"

#include <algorithm>

#include "selection/FileName.h"

namespace selection {

namespace {
// The mark is the three-letter code and "</a>" (7 characters); one more character follows it
// before the version's field.
constexpr std::size_t kSkip = 8;
constexpr std::size_t kField = 20;
constexpr std::size_t kKept = 4;
}  // namespace

bool IsVersionLine(const std::string& line, const std::string& prog) {
  return line.find(prog + "</a>") != std::string::npos;
}

std::string VersionText(const std::string& line, const std::string& prog) {
  const std::size_t mark = line.find(prog + "</a>");
  if (mark == std::string::npos) return {};
  const std::size_t start = mark + kSkip;
  if (start >= line.size()) return {};
  std::string v = line.substr(start, kField);
  v.erase(0, std::min(v.find_first_not_of(' '), v.size()));
  v.resize(std::min(v.size(), kKept));
  // A version shorter than four characters ends at a space; keeping it would put a space into the
  // local name, which the installer list reads back only up to that space. The second character
  // is the separator and becomes "-" whatever it is, so a space there ends nothing.
  if (v.size() > 2) v.resize(std::min(v.find(' ', 2), v.size()));
  // The separator and a leading "-" need at least two characters to stand on.
  if (v.size() < 2) return {};
  std::replace(v.begin(), v.end(), 'o', '0');
  v[1] = '-';
  for (char c : v)
    if (!FileNameChar(c)) return {};
  return "-" + v;
}

}  // namespace selection
