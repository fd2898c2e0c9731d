#pragma once
// Everything an operation works on, handed down from the program's entry: no globals.

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DesktopMenu.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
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
};

}  // namespace selection
