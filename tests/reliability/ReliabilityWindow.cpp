/*
 * Sets up the test window and reads it back. The constructor fixes the fake clock and builds a
 * TFin over the fault-injecting file system. Restart replaces that window. Go clicks once and
 * returns only the log rows that click added. ReportCatcher holds the error-report hook while it
 * lives.
 */
#include "ReliabilityWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "main/ErrorReport.h"
#include "platform/text/Cp1250.h"
#include "selection/ModePanel.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"

namespace reltest {

ReportCatcher::ReportCatcher() {
  SetErrorReportHook([this](const QString& text) { texts.push_back(text); });
}
// An empty hook removes the catcher, so later reports no longer reach a destroyed object.
ReportCatcher::~ReportCatcher() { SetErrorReportHook({}); }

ReliabilityWindow::ReliabilityWindow() {
  clock.now = {2024, 1, 5, 9, 15, 0};
  fin = std::make_unique<TFin>(fs, clock, shell);
}

ReliabilityWindow::~ReliabilityWindow() = default;

void ReliabilityWindow::Restart(platform::FileSystem* over) {
  // The old window is destroyed before the new one is built, so the two never exist together.
  fin.reset();
  // Without `over`, the new window runs on the plain POSIX file system, so failures set on `fs` no
  // longer apply after a restart.
  fin = std::make_unique<TFin>(over ? *over : static_cast<platform::FileSystem&>(posix), clock, shell);
}

Lines ReliabilityWindow::Go() {
  // The row count before the click marks where this run's lines begin.
  const int from = fin->Rap->count();
  fin->GoClick();
  return LogFrom(from);
}

Lines ReliabilityWindow::LogFrom(int from) const {
  Lines out;
  for (int i = from; i < fin->Rap->count(); ++i) {
    const std::string line = selection::FromQ(fin->Rap->item(i)->text());
    // The prefix is cut only when present: "  abc" gives "abc", while " x" stays " x".
    out.push_back(line.rfind("  ", 0) == 0 ? line.substr(2) : line);
  }
  return out;
}

std::string ReliabilityWindow::StatusText() const { return selection::FromQ(fin->Status->text()); }

bool ReliabilityWindow::ControlsBack() const {
  return !fin->choices().Busy && fin->Go->isEnabled() && fin->Panelo->isEnabled() && fin->Vxx->isEnabled() &&
         fin->Dsk->isEnabled() && fin->Pr->isEnabled() && fin->Fo->isEnabled();
}


std::string U8(const std::string& cp1250) { return platform::Cp1250ToUtf8(cp1250); }
std::string W(const std::string& utf8) { return platform::Utf8ToCp1250(utf8); }

}  // namespace reltest
