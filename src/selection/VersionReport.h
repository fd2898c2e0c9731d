#pragma once
// What the window tells of installed versions: the note on each installation's line of Fol, and
// the log's comparison of each installation with the store and the stored version page. These are
// lines of their own, after the operation's lines.

#include <string>

#include "platform/files/FileSystem.h"
#include "selection/Context.h"

namespace selection {

// "   wersja 1.10", or "   wersja nieznana" for an installation the tool did not make.
std::string VersionNote(platform::FileSystem& fs, const std::string& prog, const std::string& folder);

// One log line for each installation of the chosen program listed in Fol: its version, the newest
// installer in the store, the version on the stored page and that page's date, and "jest nowsza
// wersja" where the installation is behind the page. Nothing while the store holds no version page.
void LogInstalledVersions(Context& x);

}  // namespace selection
