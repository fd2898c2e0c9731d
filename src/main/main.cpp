// The program's entry: the command line, the application, the platform services and the one window.
#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "main/CommandLine.h"
#include "main/Config.h"
#include "main/DisplayGuard.h"
#include "main/InstallCommand.h"
#include "main/ListCommand.h"
#include "main/Pictures.h"
#include "main/StartCommand.h"
#include "main/TFin.h"
#include "platform/host/Console.h"
#include "platform/host/Host.h"
#include "platform/log/LogFile.h"
#include "platform/text/Cp1250.h"
#include "platform/time/Clock.h"

using namespace platform::literals;

int main(int argc, char** argv) {
  const cli::Request request = cli::ParseCommandLine(cli::Arguments(platform::ProgramArguments(argc, argv)));
  // A desktop entry's start of an installed program: the program alone, without the window.
  if (request.action == cli::Request::Action::kStart) {
    std::optional<std::string> drives;
    if (request.withDrives) drives = request.drives.toLatin1().toStdString();
    return RunStart(request.start.toLatin1().toStdString(), drives);
  }
  // Support's commands: no window, no display.
  if (request.action == cli::Request::Action::kList || request.action == cli::Request::Action::kInstall) {
    platform::UseParentConsole();
    QCoreApplication noWindow(argc, argv);
    if (request.action == cli::Request::Action::kList) return RunList(request.json, request.site);
    return RunInstall(request.install.toLatin1().toStdString(), request.into.toLatin1().toStdString());
  }
  if (request.action != cli::Request::Action::kRun) {
    // Names the program in the help's usage line; opens no display.
    QCoreApplication noWindow(argc, argv);
    return cli::Answer(request);
  }
  // Qt reads -platform NAME from the command line, but not -platform=NAME.
  if (!request.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", request.platform.toLatin1());

  // The browser engine refuses to start as root unless its sandbox is off (also when the desktop
  // entry starts the program).
  if (platform::RunsAsSuperuser() && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The browser engine shares its OpenGL contexts with the widgets; this must precede the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  auto displayGuard = std::make_unique<DisplayGuard>(request.platform);
  QApplication app(argc, argv);
  displayGuard.reset();
  // A name but no display name: the platform would append that to the caption on the title bar.
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  // Ties the window to the desktop entry, for the task bar's icon and name (Wayland's app id).
  QGuiApplication::setDesktopFileName(QString::fromLatin1(config::kAppId));
  QApplication::setWindowIcon(window::AppIcon());

  const platform::HostServices host = platform::MakeHostServices();
  platform::SystemClock clock;
  // For support and audit: every line of the activity log also goes to a daily file.
  platform::LogFile diskLog(platform::LogFile::DefaultFolder(), clock,
                            platform::RunHeader("Vomar-instalator", config::kVersion, host.drives));
  diskLog.Prune(90);
  const QByteArray variable = qgetenv("VOMAR_DRIVES");
  if (!variable.isNull() && !platform::DriveMap::HostHasOwnLetters()) {
    if (const std::string bad = platform::DriveMap::MalformedPart(variable.toStdString()); !bad.empty())
      diskLog.Append(MalformedDrivesLine(bad));
  }
  // The menu entries of installed programs; those whose program has gone go too.
  for (const std::string& gone : host.menu->RemoveGone())
    diskLog.Append("  usunąłem skrót w menu programów, którego programu już nie ma   "_w + gone);
  TFin Fin(*host.files, clock, *host.shell, &diskLog);
  Fin.ctx().menu = host.menu.get();
  Fin.show();
  return app.exec();
}
