#pragma once
// What the file operations tell the operator, and how they keep the window alive. The window
// implements it; the operations themselves know nothing of widgets.

#include <string>

namespace fileops {

class Reporter {
 public:
  virtual ~Reporter() = default;
  // Replaces the text of the status line (Windows-1250, by convention beginning with a space).
  virtual void Status(const std::string& text) = 0;
  // Appends one line to the activity log (and lets the window handle its waiting messages).
  virtual void Log(const std::string& text) = 0;
  // Lets the window handle every waiting message, without waiting for new ones.
  virtual void Pump() = 0;
};

}  // namespace fileops
