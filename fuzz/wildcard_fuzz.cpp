// The platform's Windows wildcard match, against a plain simulation of every position the pattern
// can be at, and the case rule: folding pattern or name never changes the answer. An escape of a
// character the code page lacks is one character.
#include <algorithm>
#include <set>
#include <vector>

#include "FuzzSupport.h"
#include "platform/text/Cp1250.h"
#include "platform/text/Wildcard.h"

namespace {

// The characters of folded text: an escape (the byte 0x81 and four capital hexadecimal digits) is
// one, every other byte one.
using Chars = std::vector<std::string>;
Chars Split(const std::string& s) {
  Chars out;
  for (std::size_t i = 0; i < s.size();) {
    const bool escape = static_cast<unsigned char>(s[i]) == 0x81 && i + 5 <= s.size() &&
                        std::all_of(s.begin() + i + 1, s.begin() + i + 5,
                                    [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
    out.push_back(s.substr(i, escape ? 5 : 1));
    i += escape ? 5 : 1;
  }
  return out;
}

bool Is(const Chars& p, std::size_t i, char c) { return p[i].size() == 1 && p[i][0] == c; }

// A "." before "*" or "?" also matches the end of the name.
bool OptionalDot(const Chars& p, std::size_t i) {
  return Is(p, i, '.') && i + 1 < p.size() && (Is(p, i + 1, '*') || Is(p, i + 1, '?'));
}

// Every pattern position reachable without taking a character, at name position ni.
std::set<std::size_t> Closure(std::set<std::size_t> states, const Chars& p, const Chars& n, std::size_t ni) {
  bool grew = true;
  while (grew) {
    grew = false;
    for (std::size_t s : std::set<std::size_t>(states)) {
      if (s >= p.size()) continue;
      const bool atEnd = ni == n.size();
      const bool skip = Is(p, s, '*') || (Is(p, s, '?') && (atEnd || Is(n, ni, '.'))) || (atEnd && OptionalDot(p, s));
      if (skip && states.insert(s + 1).second) grew = true;
    }
  }
  return states;
}

// A second, independent way to the answer: all positions at once, one name character at a time.
bool Reference(const std::string& pattern, const std::string& name) {
  const Chars p = Split(pattern), n = Split(name);
  std::set<std::size_t> states = Closure({0}, p, n, 0);
  for (std::size_t ni = 0; ni < n.size(); ++ni) {
    std::set<std::size_t> next;
    for (std::size_t s : states) {
      if (s >= p.size()) continue;
      if (Is(p, s, '*')) next.insert(s);
      else if (Is(p, s, '?') ? !Is(n, ni, '.') : p[s] == n[ni]) next.insert(s + 1);
    }
    states = Closure(next, p, n, ni + 1);
    if (states.empty()) return false;
  }
  return states.count(p.size()) != 0;
}

// The Windows rules around the matching itself.
bool Expected(const std::string& pattern, const std::string& name) {
  std::string p = platform::FoldName(pattern);
  const std::string n = platform::FoldName(name);
  if (p == "*" || p == "*.*") return true;
  const std::size_t keep = p.find_last_not_of('.');
  if (keep != std::string::npos && keep + 1 < p.size()) {
    p.resize(keep + 1);
    if (n == "." || n == "..") return p == "*";
    return n.find('.') == std::string::npos && Reference(p, n);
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
