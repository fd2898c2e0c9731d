#pragma once
// The activity log and the status line, as every operation uses them. The window implements it:
// each log line is appended to the log list, selects the current heading and pumps.

#include <string>

#include "fileops/Reporter.h"

namespace selection {

class Feedback : public fileops::Reporter {
 public:
  // Status(text), Log(text) and Pump() come from fileops::Reporter.

  // framed 1: a blank line and "@@@   " + text + "   @@@" opening a new section; any other value:
  // a plain line. Then disables the operator controls.
  virtual void LogHeading(const std::string& text, int framed) = 0;
  // A blank line, ">>> " + text + " <<<", a blank line.
  virtual void LogAlert(const std::string& text) = 0;
  // "###   " + text + "   ###", then enables the operator controls.
  virtual void LogPrompt(const std::string& text) = 0;
  virtual void SetControlsEnabled(bool on) = 0;
  // A line for the log kept on disk only: the window's log keeps the operation's own lines.
  virtual void Record(const std::string& text) { (void)text; }
};

}  // namespace selection
