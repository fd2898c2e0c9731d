#pragma once
// The program's command line. It is read before the application opens its display, so that --help
// and --version answer on a terminal or a server without one.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace cli {

// Exit statuses besides 0 (the window was closed, or an answer was printed).
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

struct Request {
  enum class Action { kRun, kStart, kList, kInstall, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  // kStart: --start FILE, the installed program to start without the window (a Windows path), and
  // --drives MAP when the drive map travels with it (the desktop entry's command). Every argument
  // is held one character a byte (Latin-1), so that toLatin1() gives back the bytes as given,
  // whatever the locale: a host folder's name need not be valid in its code page.
  QString start;
  QString drives;
  bool withDrives = false;
  // kList: --list, with --json (JSON instead of lines) and --site (the version page downloaded first).
  bool json = false;
  bool site = false;
  // kInstall: --install INSTALLER --into FOLDER, Windows paths, one character a byte as --start.
  QString install;
  QString into;
  // -platform NAME: Qt's own option. The application takes only the form with a space from the
  // command line, so the value is also handed to it through QT_QPA_PLATFORM (see main.cpp).
  QString platform;
  // kUsageError: what is wrong, in one line.
  QString error;
};

// The arguments as the host handed them (ProgramArguments), the program's name first, one
// character a byte.
QStringList Arguments(const std::vector<std::string>& arguments);
Request ParseCommandLine(const QStringList& arguments);

// What --help prints: the purpose, the options, and one line for each environment variable read.
QString HelpText();
// What --version prints, one line.
QString VersionText();
// Prints the answer to a request that needs no window (help, version, usage error) and returns the
// program's exit status.
int Answer(const Request& request);

}  // namespace cli
