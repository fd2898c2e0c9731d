#include "main/CommandLine.h"

#include <QCommandLineParser>
#include <cstdio>

#include "main/Config.h"

namespace cli {
namespace {

constexpr char kProgram[] = "vomar-instalator";

struct EnvironmentVariable {
  const char* name;
  const char* meaning;
};

// Every variable the program reads, for --help (the manual page says more of each).
constexpr EnvironmentVariable kEnvironment[] = {
    {"VOMAR_DRIVES", "drive letters to host folders, such as C=/srv/dyskC;D=/media/dane"},
    {"WINEPREFIX", "without VOMAR_DRIVES: the Wine prefix whose dosdevices map the drives (~/.wine)"},
    {"XDG_DATA_HOME", "without either: the tool's own drive C lies under it (~/.local/share)"},
    {"VOMAR_SITES", "the two host names of the maker's web site, separated by ;"},
    {"VOMAR_DOSBOX", "the DOSBox program that runs DOS installers (dosbox)"},
    {"XDG_STATE_HOME", "the daily log lies under it (~/.local/state)"},
    {"HOME", "the base of the default folders above"},
    {"PATH", "where wine and dosbox are looked for"},
    {"TMPDIR", "where the settings of each DOSBox run are written (/tmp)"},
    {"DISPLAY", "the X display; with WAYLAND_DISPLAY unset too, DOSBox runs without a window"},
    {"WAYLAND_DISPLAY", "the Wayland display"},
    {"SDL_VIDEODRIVER", "DOSBox's video driver; dummy when there is no display"},
    {"SDL_AUDIODRIVER", "DOSBox's sound driver; dummy when there is no display"},
    {"QT_QPA_PLATFORM", "the Qt platform; offscreen runs the window without a display"},
    {"QTWEBENGINE_DISABLE_SANDBOX", "1 turns the browser engine's sandbox off (done by itself as root)"},
};

// Qt's own options, which the application takes from the command line itself (a session manager
// restarts a program with -session, for one); accepted and left to it, but not listed in the help.
constexpr const char* kQtOptionsWithValue[] = {"style", "stylesheet", "session", "display", "qwindowgeometry",
                                               "qwindowtitle", "qwindowicon", "platformtheme", "platformpluginpath",
                                               "plugin"};
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb", "sync"};

// A parser holds its options by value and cannot be copied, so each use builds its own.
void DefineOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Installs and looks after the Vomar accounting programs: finds their installations, keeps a store\n"
      "of installers, downloads the current installer from the maker's site, installs a program, opens\n"
      "a new accounting year and tidies data folders, in one window."));
  // Qt's own options are written with one dash (-platform offscreen).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits.")});
  parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and exits.")});
  parser.addOption({QStringLiteral("platform"),
                    QStringLiteral("The Qt platform, as QT_QPA_PLATFORM (offscreen: no display needed)."),
                    QStringLiteral("name")});
  for (const char* name : kQtOptionsWithValue) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

}  // namespace

QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

Request ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  DefineOptions(parser);
  Request request;
  if (!parser.parse(arguments)) {
    request.action = Request::Action::kUsageError;
    request.error = parser.errorText();
    return request;
  }
  if (!parser.positionalArguments().isEmpty()) {
    request.action = Request::Action::kUsageError;
    request.error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    return request;
  }
  if (parser.isSet(QStringLiteral("help")))
    request.action = Request::Action::kHelp;
  else if (parser.isSet(QStringLiteral("version")))
    request.action = Request::Action::kVersion;
  request.platform = parser.value(QStringLiteral("platform"));
  return request;
}

QString HelpText() {
  QCommandLineParser parser;
  DefineOptions(parser);
  QString text = parser.helpText();
  text += QStringLiteral("\nEnvironment:\n");
  for (const EnvironmentVariable& v : kEnvironment)
    text += QStringLiteral("  %1 %2\n").arg(QLatin1String(v.name), -28).arg(QLatin1String(v.meaning));
  text += QStringLiteral("\nSee vomar-instalator(1) for the files it writes and its exit statuses.\n");
  return text;
}

QString VersionText() { return QStringLiteral("Vomar-instalator %1\n").arg(QLatin1String(config::kVersion)); }

int Answer(const Request& request) {
  switch (request.action) {
    case Request::Action::kHelp:
      std::fputs(HelpText().toLocal8Bit().constData(), stdout);
      return 0;
    case Request::Action::kVersion:
      std::fputs(VersionText().toLocal8Bit().constData(), stdout);
      return 0;
    case Request::Action::kUsageError:
      std::fprintf(stderr, "%s: %s Try '%s --help'.\n", kProgram, request.error.toLocal8Bit().constData(), kProgram);
      return kExitUsage;
    case Request::Action::kRun:
      break;
  }
  return 0;
}

}  // namespace cli
