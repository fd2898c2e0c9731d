#pragma once
// The tool's window over the drives of VOMAR_DRIVES, with the real clock and shell, shown and
// painted once, as an operator's start leaves it; its log also kept on disk when given one. Needs
// the application object.

#include <QApplication>

#include "main/TFin.h"
#include "platform/time/Clock.h"
#include "platform/drives/DriveMap.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"

namespace bench {

struct ShownWindow {
  platform::DriveMap drives = platform::DriveMap::FromEnvironment();
  platform::PosixFileSystem fs{drives};
  platform::SystemClock clock;
  platform::PosixShell shell{fs, drives};
  TFin fin;

  explicit ShownWindow(platform::LogFile* diskLog = nullptr) : fin(fs, clock, shell, diskLog) {
    fin.show();
    QApplication::processEvents();
  }
};

}  // namespace bench
