#pragma once
// Windows wildcard matching of a name's last element, case ignored (ASCII and Polish letters):
// "*" any run of characters, "?" exactly one, "*.*" every name (also names without a dot), a
// trailing "." names without an extension ("*." = no dot), and "X.*" also matches "X".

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
  std::string folded_;   // the pattern, folded, without a trailing "." or ".*" handled below
  bool all_ = false;     // "*" or "*.*"
  bool wild_ = false;
  bool noExtension_ = false;  // pattern ended with "." : the name must hold no dot
  bool optionalExt_ = false;  // pattern ended with ".*" : the name may lack the ".*" part
};

}  // namespace platform
