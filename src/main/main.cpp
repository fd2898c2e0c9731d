// The program's entry: the application, the platform services and the one window.
#include <QApplication>
#include <unistd.h>

#include "main/Pictures.h"
#include "main/TFin.h"
#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/PosixFileSystem.h"
#include "platform/PosixShell.h"

int main(int argc, char** argv) {
  // The browser engine refuses to start as root unless its sandbox is off (also when the desktop
  // entry starts the program).
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The browser engine shares its OpenGL contexts with the widgets; this must precede the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // A name but no display name: the platform would append that to the caption on the title bar.
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  // Ties the window to the desktop entry, for the task bar's icon and name (Wayland's app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("vomar-instalator"));
  QApplication::setWindowIcon(window::AppIcon());

  platform::PosixFileSystem fs(platform::DriveMap::FromEnvironment());
  platform::SystemClock clock;
  platform::PosixShell shell(fs);
  TFin Fin(fs, clock, shell);
  Fin.show();
  return app.exec();
}
