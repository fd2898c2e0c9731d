/*
 * Shows an error text in a modal box, or hands it to a test hook when one is set; the hook lives
 * in a function-local static.
 */
#include "main/ErrorReport.h"

#include <QMessageBox>

#include "selection/QtText.h"

namespace {

std::function<void(const QString&)>& Hook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

std::string WithFullStop(std::string text) {
  // Example: a text ending in "u" (above ".") gets a stop; one ending in "!" or ")" does not, and
  // neither does an empty text.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace

void ShowErrorReport(QWidget* parent, const std::string& cp1250Text) {
  const QString text = selection::ToQ(WithFullStop(cp1250Text));
  if (Hook()) {
    Hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Vomar-instalator"), text, QMessageBox::Ok, parent);
  box.exec();
}

void SetErrorReportHook(std::function<void(const QString&)> hook) { Hook() = std::move(hook); }
