#pragma once
// The name under which the desktop's menu shows an installed program.

#include <string>

#include "platform/desktop/DesktopMenu.h"

namespace platform {

// "VJC faktury-magazyny"; with the installation folder, "VJC faktury-magazyny (E:\Vomar\VJC)",
// when the program has several installations (Windows-1250); where, when given, tells apart two
// installations whose folders differ only by the drive's host folder ("VJC ... (E:\Vomar\VJC, /srv/e)").
std::string MenuTitle(const MenuItem& item, bool several, const std::string& where = {});

}  // namespace platform
