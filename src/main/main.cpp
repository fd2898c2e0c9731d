// The program's entry: the application, the platform services and the one window.
#include <QApplication>

#include "main/Pictures.h"
#include "main/TFin.h"
#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/PosixFileSystem.h"
#include "platform/PosixShell.h"

int main(int argc, char** argv) {
  // The browser engine shares its OpenGL contexts with the widgets; this must precede the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vomar-instalator"));
  QApplication::setWindowIcon(window::AppIcon());

  platform::PosixFileSystem fs(platform::DriveMap::FromEnvironment());
  platform::SystemClock clock;
  platform::PosixShell shell(fs);
  TFin Fin(fs, clock, shell);
  Fin.show();
  return app.exec();
}
