// The tool's start as its entry makes it (src/main/main.cpp, line for line), ending once the window
// has painted for the first time. Timed against minimal_window by bench/start.sh.

#include <QApplication>

#include "Headless.h"
#include "QuitWhenShown.h"
#include "main/Pictures.h"
#include "main/TFin.h"
#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/PosixFileSystem.h"
#include "platform/PosixShell.h"

int main(int argc, char** argv) {
  bench::NoSandboxForRoot();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  QGuiApplication::setDesktopFileName(QStringLiteral("vomar-instalator"));
  QApplication::setWindowIcon(window::AppIcon());

  platform::PosixFileSystem fs(platform::DriveMap::FromEnvironment());
  platform::SystemClock clock;
  platform::PosixShell shell(fs);
  TFin Fin(fs, clock, shell);
  bench::QuitWhenShown quit(Fin);
  Fin.show();
  return app.exec();
}
