/*
 * Joins code and description, and adds the folder (and where, when given) in parentheses only when
 * several installations share the code.
 */
#include "platform/desktop/MenuTitle.h"

namespace platform {

std::string MenuTitle(const MenuItem& item, bool several, const std::string& where) {
  std::string title = item.code + " " + item.description;
  if (several) title += " (" + item.folder + (where.empty() ? std::string() : ", " + where) + ")";
  return title;
}

}  // namespace platform
