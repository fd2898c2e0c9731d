#pragma once
// Everything an operation works on, handed down from the program's entry: no globals.

#include <string>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/desktop/DesktopMenu.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Shell.h"
#include "selection/Choices.h"
#include "selection/Controls.h"
#include "selection/Feedback.h"

namespace selection {

struct Context {
  Choices& c;
  Controls& ui;
  Feedback& log;
  platform::FileSystem& fs;
  platform::Clock& clock;
  platform::Shell& shell;
  platform::TimeFormat timeFormat;
  platform::DesktopMenu* menu = nullptr;  // where an installed program gets its menu entry, if anywhere
  std::string tool = "Vomar-instalator";  // the tool and its version, for the records it leaves
};

}  // namespace selection
