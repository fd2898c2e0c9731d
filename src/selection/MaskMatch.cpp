#include "selection/Discovery.h"

namespace selection {

namespace {

char UpperAZ(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

// Not the platform's wildcard matcher: only "?" is special, and a trailing "?" may also stand for
// no character, so "!??!" takes exactly the four-character names between two "!". It runs for
// every folder of the disk, so it copies nothing.
bool MaskMatch(const std::string& mask, const std::string& name) {
  if (name.size() > mask.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (mask[i] != '?' && UpperAZ(mask[i]) != UpperAZ(name[i])) return false;
  for (std::size_t i = name.size(); i < mask.size(); ++i)
    if (mask[i] != '?') return false;
  return true;
}

}  // namespace selection
