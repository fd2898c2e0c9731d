#include "main/ActivityLog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include "selection/QtText.h"

namespace window {

namespace {
bool IsFramed(const std::string& text) { return text.compare(0, 3, "@@@") == 0; }
}  // namespace

ActivityLog::ActivityLog(selection::Controls& ui, selection::Choices& c, std::function<void(bool)> enable)
    : ui_(ui), c_(c), enable_(std::move(enable)) {}

void ActivityLog::Status(const std::string& text) { ui_.Status->setText(selection::ToQ(text)); }

void ActivityLog::Log(const std::string& text) {
  const bool heading = IsFramed(text);
  if (heading) Log(std::string());
  QListWidget* rap = ui_.Rap;
  rap->addItem(selection::ToQ("  " + text));
  // 32 bits: the current heading stays selected however long the run's log grows.
  const auto n = static_cast<uint32_t>(rap->count() - 1);
  rap->setCurrentRow(int(n));
  if (heading) c_.LogHead = n;
  // Showing the newest line first and then the heading scrolls back only when the section is
  // longer than the list.
  rap->setCurrentRow(int(c_.LogHead));
  Pump();
}

void ActivityLog::Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void ActivityLog::LogHeading(const std::string& text, int framed) {
  Log(framed == 1 ? "@@@   " + text + "   @@@" : text);
  SetControlsEnabled(false);
}

void ActivityLog::LogAlert(const std::string& text) {
  Log(std::string());
  Log(">>> " + text + " <<<");
  Log(std::string());
}

void ActivityLog::LogPrompt(const std::string& text) {
  Log("###   " + text + "   ###");
  SetControlsEnabled(true);
}

void ActivityLog::SetControlsEnabled(bool on) { enable_(on); }

}  // namespace window
