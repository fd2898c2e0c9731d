// The program's entry: the application, the platform services and the one window.
#include <QApplication>
#include <unistd.h>

#include "main/Config.h"
#include "main/Pictures.h"
#include "main/StartCommand.h"
#include "main/TFin.h"
#include "platform/Clock.h"
#include "platform/Cp1250.h"
#include "platform/DriveMap.h"
#include "platform/LogFile.h"
#include "platform/desktop/XdgMenu.h"
#include "platform/PosixFileSystem.h"
#include "platform/process/PosixShell.h"

using namespace platform::literals;

int main(int argc, char** argv) {
  // A desktop entry's start of an installed program: the program alone, without the window.
  std::string startPath;
  std::optional<std::string> startDrives;
  if (ParseStartCommand(argc, argv, startPath, startDrives)) return RunStart(startPath, startDrives);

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

  const platform::DriveMap drives = platform::DriveMap::FromEnvironment();
  platform::PosixFileSystem fs(drives);
  platform::SystemClock clock;
  platform::PosixShell shell(fs);
  // For support and audit: every line of the activity log also goes to a daily file.
  platform::LogFile diskLog(platform::LogFile::DefaultFolder(), clock,
                            platform::RunHeader("Vomar-instalator", config::kVersion, drives));
  diskLog.Prune(90);
  // The menu entries of installed programs; those whose program has gone go too.
  platform::XdgMenu menu(platform::XdgMenu::DefaultFolder(), platform::XdgMenu::SelfPath(), drives,
                         qEnvironmentVariableIsSet("VOMAR_DRIVES"));
  for (const std::string& gone : menu.RemoveGone())
    diskLog.Append("  usunąłem skrót w menu programów, którego programu już nie ma   "_w + gone);
  TFin Fin(fs, clock, shell, &diskLog);
  Fin.ctx().menu = &menu;
  Fin.show();
  return app.exec();
}
