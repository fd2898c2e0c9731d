#pragma once
// The activity log of a command run without the window: the same lines as the window's log, on a
// stream (UTF-8) and in the log kept on disk. The status line is the window's only.

#include <cstdio>
#include <string>

#include "selection/Feedback.h"

namespace platform {
class LogFile;
}

class ConsoleLog : public selection::Feedback {
 public:
  // out: where the lines go; disk: where they are also kept, or nullptr.
  ConsoleLog(std::FILE* out, platform::LogFile* disk);

  void Status(const std::string& text) override;
  void Log(const std::string& text) override;
  void Pump() override {}
  void LogHeading(const std::string& text, int framed) override;
  void LogAlert(const std::string& text) override;
  void LogPrompt(const std::string& text) override;
  void SetControlsEnabled(bool) override {}
  void Record(const std::string& text) override;

  // Whether a line of exactly this text (Windows-1250, without its indent) was logged.
  bool Logged(const std::string& text) const;
  // Puts the lines kept so far on the disk itself.
  void FlushDisk();

 private:
  void KeepOnDisk(const std::string& line);

  std::FILE* out_;
  platform::LogFile* disk_;
  std::string seen_;  // every line logged, each ended by a line feed
};
