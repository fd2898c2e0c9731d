#pragma once
// The record of the version an install put in place, written once the program is there.

#include <string>

#include "selection/Context.h"

namespace operations {

// Records the chosen installer's version (from its name, or from the stored version page when
// its name carries none) in the installation folder, with the installer's name and SHA-256, the
// time and the tool. The install's own log lines stay as they are: a line of the log on disk tells
// what was recorded. When it cannot be written, an earlier record is removed, so that it does not
// name a version no longer there (the installation then shows "wersja nieznana").
void RecordInstalledVersion(selection::Context& x, const std::string& installerPath);

}  // namespace operations
