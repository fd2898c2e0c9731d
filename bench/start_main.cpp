// The tool's start as its entry makes it (src/main/main.cpp, line for line), ending once the window
// has painted for the first time. Timed against minimal_window by bench/start.sh.

#include <QApplication>
#include <memory>

#include "Headless.h"
#include "QuitWhenShown.h"
#include "main/CommandLine.h"
#include "main/Config.h"
#include "main/DisplayGuard.h"
#include "main/Pictures.h"
#include "main/TFin.h"
#include "platform/host/Host.h"
#include "platform/log/LogFile.h"
#include "platform/time/Clock.h"

int main(int argc, char** argv) {
  // Parses the arguments before anything else; any request other than running the window is
  // answered here, and the process ends before a Qt application exists.
  const cli::Request request = cli::ParseCommandLine(cli::Arguments(platform::ProgramArguments(argc, argv)));
  if (request.action != cli::Request::Action::kRun) return cli::Answer(request);
  // Only the sandbox half of Headless: the platform is left as the command line or environment
  // sets it, so the start is timed on the same display the tool would use.
  bench::NoSandboxForRoot();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  auto displayGuard = std::make_unique<DisplayGuard>(request.platform);
  QApplication app(argc, argv);
  displayGuard.reset();
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(config::kAppId));
  QApplication::setWindowIcon(window::AppIcon());

  const platform::HostServices host = platform::MakeHostServices();
  platform::SystemClock clock;
  platform::LogFile diskLog(platform::LogFile::DefaultFolder(), clock,
                            platform::RunHeader("Vomar-instalator", config::kVersion, host.drives));
  diskLog.Prune(90);
  TFin Fin(*host.files, clock, *host.shell, &diskLog);
  // The filter is installed before show() so that it catches the first paint; exec() then returns
  // right after it.
  bench::QuitWhenShown quit(Fin);
  Fin.show();
  return app.exec();
}
