#pragma once
// The activity log (the list Rap) and the status line (Status) of the window, as every operation
// writes them.

#include <QObject>
#include <functional>

#include "selection/Choices.h"
#include "selection/Controls.h"
#include "selection/Feedback.h"

namespace platform {
class LogFile;
}

namespace window {

class ActivityLog : public selection::Feedback {
 public:
  // ui: the controls whose Rap and Status are written; enable: what enables and disables the
  // operator controls (SetControlsEnabled of the window); disk: where every line is also kept, or
  // nullptr. A disk that fails is told once in the status line and then left alone: the window's
  // log goes on as if there were none.
  ActivityLog(selection::Controls& ui, selection::Choices& c, std::function<void(bool)> enable,
              platform::LogFile* disk = nullptr);

  void Status(const std::string& text) override;
  void Log(const std::string& text) override;
  void Pump() override;
  void LogHeading(const std::string& text, int framed) override;
  void LogAlert(const std::string& text) override;
  void LogPrompt(const std::string& text) override;
  void SetControlsEnabled(bool on) override;
  void Record(const std::string& text) override;
  // Puts the lines kept on disk so far on the disk itself; called when an operation ends.
  void FlushDisk();
  // Puts the newest status text on the status line, if it is not there yet. Status() holds its
  // text back while the controls are disabled, until the window next handles its messages; this
  // also shows it when the controls come back and before an error report.
  void ShowStatus();

 private:
  void KeepOnDisk(const std::string& line);
  void DiskFailed(int error);

  selection::Controls& ui_;
  selection::Choices& c_;
  std::function<void(bool)> enable_;
  platform::LogFile* disk_;
  std::string status_;
  bool statusPending_ = false;
  QObject statusGuard_;  // the held text's call to show it goes with this object
};

}  // namespace window
