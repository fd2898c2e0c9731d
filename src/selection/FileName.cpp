/*
 * Decides which bytes a downloaded file's name may hold and whether a name is a single plain
 * element.
 */
#include "selection/FileName.h"

#include <string_view>

namespace selection {

bool FileNameChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) return false;
  return std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!FileNameChar(c)) return false;
  return true;
}

}  // namespace selection
