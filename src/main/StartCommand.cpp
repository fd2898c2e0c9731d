/*
 * Starts an installed program from the command line without the window, and explains any failure
 * to start on standard error and, when there is a display, in a message box. RunStart reports
 * malformed parts of VOMAR_DRIVES, converts the path to Windows-1250 and hands it to
 * platform::StartInstalled. On failure, StartFailureText builds the line that is shown. ShowInBox
 * gives the error report an application to run in.
 */
#include "main/StartCommand.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "main/ErrorReport.h"
#include "platform/errors/Errors.h"
#include "platform/host/Host.h"
#include "platform/process/Display.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace {

void ShowInBox(const std::string& text) {
  // Qt allows one application object, so a running one is reused rather than constructing a
  // second.
  if (QCoreApplication::instance()) {
    ShowErrorReport(nullptr, text);
    return;
  }
  // QApplication keeps argc by reference, so both must outlive app; name is a writable array
  // because argv needs char*.
  int argc = 1;
  char name[] = "vomar-instalator";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  ShowErrorReport(nullptr, text);
}

}  // namespace

std::string StartFailureText(const std::string& file, int error, bool windowsProgram, const std::string& told) {
  std::string why;
  // The first matching case wins: a timeout with Wine's words shows them bare, while any other
  // error with words gets the "Wine: " prefix before the sharing-violation case is reached.
  if (error == platform::kFileNotFound || error == platform::kPathNotFound)
    why = "nie ma takiego pliku"_w;
  else if (error == platform::kExeMachineTypeMismatch)
    why = "brak programu DOSBox (dosbox)"_w;
  else if (error == platform::kBadExeFormat && windowsProgram && platform::WindowsProgramsNeedHelper())
    why = "brak programu Wine (wine)"_w;
  else if (error == platform::kBadExeFormat && !windowsProgram)
    why = "to nie jest program DOS ani Windows"_w;
  else if (error == platform::kTimeout && !told.empty())
    why = told;
  else if (!told.empty())
    why = "Wine: " + told;
  else if (error == platform::kSharingViolation && windowsProgram)
    why = "Wine przygotowuje inne uruchomienie - spróbuj za chwilę"_w;
  else
    why = platform::ErrorNumberText(error);
  return "nie mogę uruchomić   "_w + file + "   (" + why + ")";
}

int RunStart(const std::string& path, const std::optional<std::string>& drives) {
  auto say = [](const std::string& line) {
    std::fprintf(stderr, "vomar-instalator: %s\n", platform::Cp1250ToUtf8(line).c_str());
  };
  // Where the letters are the host's own the variable is not read at all.
  const char* variable = std::getenv("VOMAR_DRIVES");
  // The variable is only checked when it is in force: not replaced by --drives, and not on a host
  // with its own letters.
  if (variable && !drives && !platform::DriveMap::HostHasOwnLetters()) {
    if (const std::string bad = platform::DriveMap::MalformedPart(variable); !bad.empty()) say(MalformedDrivesLine(bad));
  }
  const std::string file = platform::Utf8ToCp1250(path);
  platform::StartReport report;
  const int error = platform::StartInstalled(file, drives, {"keyb pl 852"}, say, report);
  if (error == platform::kOk) return 0;
  const std::string text =
      StartFailureText(file, error, report.kind == platform::ProgramKind::kWindows, report.told);
  say(text);
  // The standard-error line is always written; the box only follows when a display exists.
  if (platform::HasDisplay()) ShowInBox(text);
  return 1;
}

std::string MalformedDrivesLine(const std::string& part) {
  return "VOMAR_DRIVES: pomijam niepoprawną część mapy dysków   '"_w + platform::Utf8ToCp1250(part) +
         "'   (ma być litera od C do Z, znak = i folder, np. E=/srv/e)"_w;
}
