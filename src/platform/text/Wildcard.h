#pragma once
// Windows wildcard matching of a name's last element, as a Windows folder search matches it, case
// ignored (every letter of Windows-1250):
// - "*" any run of characters; "*" and "*.*" every name (also names without a dot);
// - "?" one character, or nothing at the end of the name or just before a dot ("??" finds "a",
//   "*.b0?" finds "x.b0");
// - a "." followed by "*" or "?" also matches the end of the name ("X.*" finds "X", "?.?" finds "a");
// - trailing dots ask for names without an extension ("*." = no dot; "abc.." finds "abc").

#include <string>
#include <string_view>

namespace platform {

class Wildcard {
 public:
  explicit Wildcard(std::string_view pattern);  // Windows-1250
  bool Matches(std::string_view name) const;    // Windows-1250
  bool MatchesEverything() const { return all_; }
  bool HasWildcards() const { return wild_; }

 private:
  std::string folded_;   // the pattern, folded, without the trailing dots handled below
  bool all_ = false;     // "*" or "*.*"
  bool wild_ = false;
  bool noExtension_ = false;  // pattern ended with "." : the name must hold no dot
};

}  // namespace platform
