// The platform's Windows wildcard match, against a plain dynamic-programming matcher of * and ?
// over folded text, and the case rule: folding pattern or name never changes the answer.
#include <vector>

#include "FuzzSupport.h"
#include "platform/Cp1250.h"
#include "platform/Wildcard.h"

namespace {

// Table matching of * and ?: a second, independent way to the same answer.
bool Reference(const std::string& p, const std::string& n) {
  std::vector<char> row(n.size() + 1, 0), next(n.size() + 1, 0);
  row[0] = 1;
  for (std::size_t i = 1; i <= n.size(); ++i) row[i] = 0;
  for (char pc : p) {
    next.assign(n.size() + 1, 0);
    if (pc == '*') {
      char any = 0;
      for (std::size_t i = 0; i <= n.size(); ++i) next[i] = any = static_cast<char>(any | row[i]);
    } else {
      for (std::size_t i = 1; i <= n.size(); ++i)
        next[i] = row[i - 1] && (pc == '?' || pc == n[i - 1]);
    }
    row.swap(next);
  }
  return row[n.size()] != 0;
}

// The Windows rules around the matching itself.
bool Expected(const std::string& pattern, const std::string& name) {
  const std::string p = platform::FoldName(pattern);
  const std::string n = platform::FoldName(name);
  if (p == "*" || p == "*.*") return true;
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0)
    return Reference(p, n) || Reference(p.substr(0, p.size() - 2), n);
  if (p.size() >= 2 && p.back() == '.' && p != "..") {
    if (n == "." || n == "..") return p == "*.";
    return n.find('.') == std::string::npos && Reference(p.substr(0, p.size() - 1), n);
  }
  return Reference(p, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string pattern = in.Until('\0');
  const std::string name = in.Rest();

  const platform::Wildcard w(pattern);
  const bool match = w.Matches(name);
  FUZZ_CHECK(match == Expected(pattern, name));
  FUZZ_CHECK(match == w.Matches(platform::FoldName(name)));
  FUZZ_CHECK(match == platform::Wildcard(platform::FoldName(pattern)).Matches(name));
  FUZZ_CHECK(w.HasWildcards() == (pattern.find_first_of("*?") != std::string::npos));
  if (w.MatchesEverything()) FUZZ_CHECK(match);
  // A name without wildcards, used as its own pattern, finds itself.
  if (name.find_first_of("*?") == std::string::npos && (name.empty() || name.back() != '.'))
    FUZZ_CHECK(platform::Wildcard(name).Matches(name));
  return 0;
}
