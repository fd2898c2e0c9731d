// PLACEHOLDER: does nothing until this part is built; its owner replaces the whole file.
#include "selection/Discovery.h"

namespace selection {

void FindInstallations(Context&, int) {}
bool MaskMatch(const std::string&, const std::string&) { return false; }

}  // namespace selection
