#include "platform/Cp1250.h"
#include "selection/Discovery.h"

namespace selection {

// Not the platform's wildcard matcher: only "?" is special, and a trailing "?" may also stand for
// no character, so "!??!" takes exactly the four-character names between two "!".
bool MaskMatch(const std::string& mask, const std::string& name) {
  const std::string m = platform::UpperAZ(mask);
  const std::string n = platform::UpperAZ(name);
  if (n.size() > m.size()) return false;
  for (std::size_t i = 0; i < n.size(); ++i)
    if (m[i] != '?' && m[i] != n[i]) return false;
  for (std::size_t i = n.size(); i < m.size(); ++i)
    if (m[i] != '?') return false;
  return true;
}

}  // namespace selection
