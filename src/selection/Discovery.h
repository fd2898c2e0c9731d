#pragma once
// Installation discovery: walks the chosen disk and fills Fol with the folders in which the chosen
// program is installed, or with suggested folders.

#include <string>

#include "selection/Context.h"

namespace selection {

void FindInstallations(Context& x, int framed);
// "?" stands for any one character, and at the end of the mask also for none; case of a to z ignored.
bool MaskMatch(const std::string& mask, const std::string& name);

}  // namespace selection
