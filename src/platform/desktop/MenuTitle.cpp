#include "platform/desktop/MenuTitle.h"

namespace platform {

std::string MenuTitle(const MenuItem& item, bool several) {
  std::string title = item.code + " " + item.description;
  if (several) title += " (" + item.folder + ")";
  return title;
}

}  // namespace platform
