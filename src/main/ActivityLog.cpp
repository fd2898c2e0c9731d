#include "main/ActivityLog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/log/LogFile.h"
#include "selection/QtText.h"

using namespace platform::literals;

namespace window {

namespace {
bool IsFramed(const std::string& text) { return text.compare(0, 3, "@@@") == 0; }
}  // namespace

ActivityLog::ActivityLog(selection::Controls& ui, selection::Choices& c, std::function<void(bool)> enable,
                         platform::LogFile* disk)
    : ui_(ui), c_(c), enable_(std::move(enable)), disk_(disk) {}

void ActivityLog::KeepOnDisk(const std::string& line) {
  if (!disk_) return;
  if (const int error = disk_->Append(line); error != platform::kOk) DiskFailed(error);
}

void ActivityLog::FlushDisk() {
  if (!disk_) return;
  if (const int error = disk_->Flush(); error != platform::kOk) DiskFailed(error);
}

void ActivityLog::DiskFailed(int error) {
  // Told once; the rest of the run stays off the disk, so the file has no gaps, only an early end.
  Status(" nie zapisuję dziennika na dysku   "_w + platform::Utf8ToCp1250(disk_->Folder()) + "   (błąd "_w +
         std::to_string(error) + ": " + platform::ErrorText(error) + ")");
  disk_ = nullptr;
}

void ActivityLog::Status(const std::string& text) {
  // While an operation runs, a text is seen only when the window next handles its messages; laying
  // out every one of them (a text per file of a copy of 20,000) would cost more than the copy. The
  // text waits for whichever loop handles them next: a pump, a download's own wait, a dialog.
  status_ = text;
  if (!c_.Busy) {
    statusPending_ = true;
    ShowStatus();
    return;
  }
  if (statusPending_) return;
  statusPending_ = true;
  QMetaObject::invokeMethod(&statusGuard_, [this] { ShowStatus(); }, Qt::QueuedConnection);
}

void ActivityLog::ShowStatus() {
  if (!statusPending_) return;
  statusPending_ = false;
  ui_.Status->setText(selection::ToQ(status_));
}

void ActivityLog::Log(const std::string& text) {
  const bool heading = IsFramed(text);
  if (heading) Log(std::string());
  QListWidget* rap = ui_.Rap;
  const std::string line = "  " + text;
  rap->addItem(selection::ToQ(line));
  KeepOnDisk(line);
  // 32 bits: the current heading stays selected however long the run's log grows.
  const auto n = static_cast<uint32_t>(rap->count() - 1);
  rap->setCurrentRow(int(n));
  if (heading) c_.LogHead = n;
  // Showing the newest line first and then the heading scrolls back only when the section is
  // longer than the list.
  rap->setCurrentRow(int(c_.LogHead));
  Pump();
}

void ActivityLog::Pump() {
  ShowStatus();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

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

void ActivityLog::Record(const std::string& text) { KeepOnDisk("  " + text); }

}  // namespace window
