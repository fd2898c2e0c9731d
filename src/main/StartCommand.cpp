#include "main/StartCommand.h"

#include <QApplication>
#include <cstdio>

#include "main/ErrorReport.h"
#include "platform/errors/Errors.h"
#include "platform/host/Host.h"
#include "platform/process/Display.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace {

void ShowInBox(const std::string& text) {
  if (QCoreApplication::instance()) {
    ShowErrorReport(nullptr, text);
    return;
  }
  int argc = 1;
  char name[] = "vomar-instalator";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vomar-instalator"));
  ShowErrorReport(nullptr, text);
}

}  // namespace

std::string StartFailureText(const std::string& file, int error, bool windowsProgram) {
  std::string why;
  if (error == platform::kFileNotFound || error == platform::kPathNotFound)
    why = "nie ma takiego pliku"_w;
  else if (error == platform::kExeMachineTypeMismatch)
    why = "brak programu DOSBox (dosbox)"_w;
  else if (error == platform::kBadExeFormat && windowsProgram && platform::WindowsProgramsNeedHelper())
    why = "brak programu Wine (wine)"_w;
  else if (error == platform::kBadExeFormat && !windowsProgram)
    why = "to nie jest program DOS ani Windows"_w;
  else
    why = "błąd "_w + std::to_string(error) + ": " + platform::ErrorText(error);
  return "nie mogę uruchomić   "_w + file + "   (" + why + ")";
}

int RunStart(const std::string& path, const std::optional<std::string>& drives) {
  const std::string file = platform::Utf8ToCp1250(path);
  platform::ProgramKind kind = platform::ProgramKind::kNone;
  const int error = platform::StartInstalled(file, drives, {"keyb pl 852"}, kind);
  if (error == platform::kOk) return 0;
  const std::string text = StartFailureText(file, error, kind == platform::ProgramKind::kWindows);
  std::fprintf(stderr, "vomar-instalator: %s\n", platform::Cp1250ToUtf8(text).c_str());
  if (platform::HasDisplay()) ShowInBox(text);
  return 1;
}
