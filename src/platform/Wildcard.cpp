#include "platform/Wildcard.h"

#include "platform/Cp1250.h"

namespace platform {

namespace {

// Classic * and ? matching on folded pattern and raw name, with backtracking to the last star.
bool Glob(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() &&
               (p[pi] == '?' || static_cast<unsigned char>(p[pi]) == FoldChar(static_cast<unsigned char>(n[ni])))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

Wildcard::Wildcard(std::string_view pattern) {
  folded_ = FoldName(pattern);
  wild_ = folded_.find_first_of("*?") != std::string::npos;
  all_ = folded_ == "*" || folded_ == "*.*";
  if (all_) return;
  if (folded_.size() >= 2 && folded_.compare(folded_.size() - 2, 2, ".*") == 0) {
    optionalExt_ = true;
  } else if (folded_.size() >= 2 && folded_.back() == '.' && folded_ != "..") {
    noExtension_ = true;
    folded_.pop_back();
  }
}

bool Wildcard::Matches(std::string_view name) const {
  if (all_) return true;
  if (noExtension_) {
    // "." and ".." count as names without an extension, as a Windows listing of "*." shows them.
    if (name == "." || name == "..") return folded_ == "*";
    return name.find('.') == std::string_view::npos && Glob(folded_, name);
  }
  if (Glob(folded_, name)) return true;
  if (optionalExt_) return Glob(std::string_view(folded_).substr(0, folded_.size() - 2), name);
  return false;
}

}  // namespace platform
