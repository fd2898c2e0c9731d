#include "platform/text/Wildcard.h"

#include "platform/text/Cp1250.h"

namespace platform {

namespace {

// A "." that a "*" or "?" follows also matches the end of the name.
bool OptionalDot(std::string_view p, std::size_t pi) {
  return p[pi] == '.' && pi + 1 < p.size() && (p[pi + 1] == '*' || p[pi + 1] == '?');
}

// Whether the rest of the pattern from pi matches an empty rest of the name.
bool MatchesNothing(std::string_view p, std::size_t pi) {
  for (; pi < p.size(); ++pi)
    if (p[pi] != '*' && p[pi] != '?' && !OptionalDot(p, pi)) return false;
  return true;
}

// * and ? matching on folded pattern and raw name, with backtracking to the last star. Every token
// but the star moves one way only, so the last star is the only choice to go back to.
bool Glob(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
      continue;
    }
    if (pi < p.size()) {
      const unsigned char c = FoldChar(static_cast<unsigned char>(n[ni]));
      if (p[pi] == '?') {
        // At a dot "?" matches nothing and lets the dot be matched by what follows.
        if (n[ni] != '.') ++ni;
        ++pi;
        continue;
      }
      if (static_cast<unsigned char>(p[pi]) == c) {
        ++pi;
        ++ni;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    pi = starP + 1;
    ni = ++starN;
  }
  return MatchesNothing(p, pi);
}

}  // namespace

Wildcard::Wildcard(std::string_view pattern) {
  folded_ = FoldName(pattern);
  wild_ = folded_.find_first_of("*?") != std::string::npos;
  all_ = folded_ == "*" || folded_ == "*.*";
  if (all_) return;
  const std::size_t keep = folded_.find_last_not_of('.');
  if (keep != std::string::npos && keep + 1 < folded_.size()) {
    noExtension_ = true;
    folded_.resize(keep + 1);
  }
}

bool Wildcard::Matches(std::string_view name) const {
  if (all_) return true;
  if (noExtension_) {
    // "." and ".." count as names without an extension, as a Windows listing of "*." shows them.
    if (name == "." || name == "..") return folded_ == "*";
    return name.find('.') == std::string_view::npos && Glob(folded_, name);
  }
  return Glob(folded_, name);
}

}  // namespace platform
