/*
 * Defines the command line's options, parses them into a Request, and answers the requests that
 * need no window. ParseCommandLine builds a fresh parser and rejects parse errors, positional
 * arguments and options that clash. It then picks one action in the order help, version, start,
 * list, install, and leaves kRun when none is set. It copies every option's value whatever the
 * action. HelpText builds its own parser from the same DefineOptions, so the help lists exactly
 * the options that parsing accepts.
 */
#include "main/CommandLine.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "main/Config.h"
#include "platform/drives/DriveMap.h"
#include "platform/host/Host.h"

namespace cli {
namespace {

// The name used in the usage line and in usage errors, in place of the path that started the
// program.
constexpr char kProgram[] = "vomar-instalator";

// Qt's own options, which the application takes from the command line itself (a session manager
// restarts a program with -session, for one); accepted and left to it, but not listed in the help.
constexpr const char* kQtOptionsWithValue[] = {"style", "stylesheet", "session", "display", "qwindowgeometry",
                                               "qwindowtitle", "qwindowicon", "platformtheme", "platformpluginpath",
                                               "plugin"};
// Qt's flags without a value, likewise accepted and hidden.
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb", "sync"};

// A parser holds its options by value and cannot be copied, so each use builds its own.
void DefineOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Installs and looks after the Vomar accounting programs, in one window: finds\n"
      "their installations, keeps a store of installers, downloads the current\n"
      "installer from the maker's site, installs a program, opens a new accounting\n"
      "year and tidies data folders."));
  // Qt's own options are written with one dash (-platform offscreen).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Help and version are plain options, so ParseCommandLine and Answer decide what is printed and
  // where.
  parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits.")});
  parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and exits.")});
  // Only the presence of --start decides the kStart action; its value is the file.
  parser.addOption({QStringLiteral("start"),
                    QStringLiteral("Starts an installed program (its batch file or .exe, a\n"
                                   "Windows path) without the window, and waits for it."),
                    QStringLiteral("file")});
  parser.addOption({QStringLiteral("list"),
                    QStringLiteral("Lists the programs' installations on every drive,\n"
                                   "each with its version and the stored version page's;\n"
                                   "exits 1 when one is behind the page.")});
  // The parser accepts --json and --site alone; CommandClash rejects them without --list.
  parser.addOption({QStringLiteral("json"), QStringLiteral("With --list: prints JSON.")});
  parser.addOption({QStringLiteral("site"),
                    QStringLiteral("With --list: downloads the version page first.")});
  parser.addOption({QStringLiteral("install"),
                    QStringLiteral("Installs from an installer (a Windows path) as\n"
                                   "\"wykonaj\" does, without the window; with --into."),
                    QStringLiteral("installer")});
  // CommandClash checks that --into comes only with --install and always with it.
  parser.addOption({QStringLiteral("into"), QStringLiteral("The installation folder of --install (a Windows\npath)."),
                    QStringLiteral("folder")});
  // --drives is checked after parsing: it must come with --start, is refused on a host with its
  // own drive letters, and must be a well-formed map.
  parser.addOption({QStringLiteral("drives"), QStringLiteral("The drive map for --start, as VOMAR_DRIVES."),
                    QStringLiteral("map")});
  // Unlike Qt's other options, -platform is listed in the help, and its value is kept in
  // request.platform.
  parser.addOption({QStringLiteral("platform"),
                    QStringLiteral("The Qt platform, as QT_QPA_PLATFORM (offscreen: no display needed)."),
                    QStringLiteral("name")});
  // Each hidden option takes a value, so the parser consumes it (-style fusion) instead of
  // reporting the value as an unexpected argument.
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

// What is wrong with the commands given together, or nothing.
template <class IsSet>
QString CommandClash(const IsSet& set) {
  // Example: --start X --list counts 2 commands and gives the first message; --json alone gives
  // the second.
  const int commands = (set("start") ? 1 : 0) + (set("list") ? 1 : 0) + (set("install") ? 1 : 0);
  if (commands > 1) return QStringLiteral("--start, --list and --install go one at a time.");
  if ((set("json") || set("site")) && !set("list")) return QStringLiteral("--json and --site go with --list.");
  // Passes when both are set or both are unset; one without the other fails.
  if (set("into") != set("install")) return QStringLiteral("--install and --into go together.");
  return {};
}

}  // namespace

QStringList Arguments(const std::vector<std::string>& arguments) {
  // One character a byte: --drives and --start reach the start as the bytes given, whatever the
  // locale's code page.
  QStringList list;
  // Latin-1 maps each byte from 0 to 255 to one character, so a later toLatin1() returns the same
  // bytes.
  for (const std::string& argument : arguments) list << QString::fromLatin1(argument.data(), qsizetype(argument.size()));
  return list;
}

Request ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  DefineOptions(parser);
  Request request;
  // A parse failure, such as an unknown option or a missing value, becomes a usage error with the
  // parser's own text.
  if (!parser.parse(arguments)) {
    request.action = Request::Action::kUsageError;
    request.error = parser.errorText();
    return request;
  }
  // The program takes no positional arguments; only the first one is named in the error.
  if (!parser.positionalArguments().isEmpty()) {
    request.action = Request::Action::kUsageError;
    request.error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    return request;
  }
  // Checks the presence of an option by name; the same test is handed to CommandClash.
  const auto set = [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
  if (const QString clash = CommandClash(set); !clash.isEmpty()) {
    request.action = Request::Action::kUsageError;
    request.error = clash;
    return request;
  }
  // Checked before the map's form, so --drives without --start is reported as such even when its
  // map is malformed.
  if (parser.isSet(QStringLiteral("drives")) && !parser.isSet(QStringLiteral("start"))) {
    request.action = Request::Action::kUsageError;
    request.error = QStringLiteral("--drives goes with --start.");
    return request;
  }
  // A letter is Windows' own there: a map given for it would be silently not used.
  if (parser.isSet(QStringLiteral("drives")) && platform::DriveMap::HostHasOwnLetters()) {
    request.action = Request::Action::kUsageError;
    request.error = QStringLiteral("--drives is not taken on Windows, whose drive letters are its own.");
    return request;
  }
  const QString drives = parser.value(QStringLiteral("drives"));
  // The map reaches MalformedPart as Latin-1 bytes, the same bytes the user typed.
  if (const std::string bad = platform::DriveMap::MalformedPart(drives.toLatin1().toStdString()); !bad.empty()) {
    request.action = Request::Action::kUsageError;
    request.error = QStringLiteral("Malformed part '%1' in --drives: each part is a letter C to Z, '=' and a "
                                   "folder, parts separated by ';' (E=/srv/e;F=/srv/f).")
                        .arg(QString::fromLatin1(bad.c_str()));
    return request;
  }
  // Help wins over version, and both win over the commands: --help --list prints the help. The
  // commands are exclusive by now, so their order matters only against help and version.
  if (parser.isSet(QStringLiteral("help")))
    request.action = Request::Action::kHelp;
  else if (parser.isSet(QStringLiteral("version")))
    request.action = Request::Action::kVersion;
  else if (parser.isSet(QStringLiteral("start")))
    request.action = Request::Action::kStart;
  else if (set("list"))
    request.action = Request::Action::kList;
  else if (set("install"))
    request.action = Request::Action::kInstall;
  // Values are filled for every action; an option that was not given reads as an empty string or
  // false.
  request.json = set("json");
  request.site = set("site");
  request.install = parser.value(QStringLiteral("install"));
  request.into = parser.value(QStringLiteral("into"));
  request.start = parser.value(QStringLiteral("start"));
  request.drives = drives;
  request.withDrives = parser.isSet(QStringLiteral("drives"));
  request.platform = parser.value(QStringLiteral("platform"));
  return request;
}

QString HelpText() {
  QCommandLineParser parser;
  DefineOptions(parser);
  QString text = parser.helpText();
  // Qt names the program by the path that started it, which may be any length: the usage line
  // names it as a user types it.
  const QString usage = QStringLiteral("Usage: %1 [options]").arg(QLatin1String(kProgram));
  // Replaces the parser's first line, its usage line, up to the first line feed.
  text.replace(0, text.indexOf(QLatin1Char('\n')), usage);
  text += QStringLiteral("\nEnvironment:\n");
  // Names are padded to the longest one so the meanings line up in one column; a negative width in
  // arg() pads on the right.
  qsizetype width = 0;
  for (const platform::EnvironmentVariable& v : platform::EnvironmentRead())
    width = std::max(width, qsizetype(std::strlen(v.name)));
  for (const platform::EnvironmentVariable& v : platform::EnvironmentRead())
    text += QStringLiteral("  %1 %2\n").arg(QLatin1String(v.name), -int(width)).arg(QLatin1String(v.meaning));
  text += QStringLiteral("\nSee vomar-instalator(1) for the files it writes and its exit statuses.\n");
  return text;
}

QString VersionText() { return QStringLiteral("Vomar-instalator %1\n").arg(QLatin1String(config::kVersion)); }

int Answer(const Request& request) {
  switch (request.action) {
    case Request::Action::kHelp:
      // Help and version go to standard output in the locale's encoding and end with status 0.
      std::fputs(HelpText().toLocal8Bit().constData(), stdout);
      return 0;
    case Request::Action::kVersion:
      std::fputs(VersionText().toLocal8Bit().constData(), stdout);
      return 0;
    case Request::Action::kUsageError:
      // A usage error goes to standard error as one line that names the program and points to
      // --help.
      std::fprintf(stderr, "%s: %s Try '%s --help'.\n", kProgram, request.error.toLatin1().constData(), kProgram);
      return kExitUsage;
    // Requests that need the window or a command run are not answered here and fall through to the
    // 0 below.
    case Request::Action::kRun:
    case Request::Action::kStart:
    case Request::Action::kList:
    case Request::Action::kInstall:
      break;
  }
  return 0;
}

}  // namespace cli
