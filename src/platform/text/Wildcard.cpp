#include "platform/text/Wildcard.h"

#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"

namespace platform {

namespace {

// A "." that a "*" or "?" follows also matches the end of the name.
template <class C>
bool OptionalDot(std::basic_string_view<C> p, std::size_t pi) {
  return p[pi] == '.' && pi + 1 < p.size() && (p[pi + 1] == '*' || p[pi + 1] == '?');
}

// Whether the rest of the pattern from pi matches an empty rest of the name.
template <class C>
bool MatchesNothing(std::basic_string_view<C> p, std::size_t pi) {
  for (; pi < p.size(); ++pi)
    if (p[pi] != '*' && p[pi] != '?' && !OptionalDot(p, pi)) return false;
  return true;
}

char Folded(char c) { return static_cast<char>(FoldChar(static_cast<unsigned char>(c))); }
char32_t Folded(char32_t c) { return c; }  // folded already

// * and ? matching on folded pattern and name, with backtracking to the last star. Every token but
// the star moves one way only, so the last star is the only choice to go back to.
template <class C>
bool Glob(std::basic_string_view<C> p, std::basic_string_view<C> n) {
  constexpr std::size_t npos = std::basic_string_view<C>::npos;
  std::size_t pi = 0, ni = 0, starP = npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
      continue;
    }
    if (pi < p.size()) {
      if (p[pi] == '?') {
        // At a dot "?" matches nothing and lets the dot be matched by what follows.
        if (n[ni] != '.') ++ni;
        ++pi;
        continue;
      }
      if (p[pi] == Folded(n[ni])) {
        ++pi;
        ++ni;
        continue;
      }
    }
    if (starP == npos) return false;
    pi = starP + 1;
    ni = ++starN;
  }
  return MatchesNothing(p, pi);
}

// Folded text with escapes, one element per character: a byte, or an escape's unit placed above
// every code point, so that "?" takes an escape whole and no byte of it matches on its own.
std::u32string Chars(std::string_view folded) {
  std::u32string out;
  out.reserve(folded.size());
  for (std::size_t i = 0; i < folded.size();) {
    if (const long unit = EscapeUnitAt(folded, i); unit >= 0) {
      out += 0x110000 + static_cast<char32_t>(unit);
      i += kEscapeSize;
    } else {
      out += static_cast<unsigned char>(folded[i++]);
    }
  }
  return out;
}

bool HasEscapeByte(std::string_view text) { return text.find(static_cast<char>(kEscapeByte)) != std::string_view::npos; }

bool Glob(std::string_view p, std::string_view n) {
  if (!HasEscapeByte(p) && !HasEscapeByte(n)) return Glob<char>(p, n);
  const std::u32string pc = Chars(p), nc = Chars(FoldName(n));
  return Glob<char32_t>(pc, nc);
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
