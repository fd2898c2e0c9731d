#include "selection/LineValue.h"

namespace selection {

// The whole rest goes from the first space (or backslash) on, however long it is: the value is
// never glued together from its head and the far end of a long line.
std::string LineValue(const std::string& line, bool cutAtBackslash) {
  std::string value = line.empty() ? std::string() : line.substr(1);
  if (cutAtBackslash) value = value.substr(0, value.find('\\'));
  return value.substr(0, value.find(' '));
}

}  // namespace selection
