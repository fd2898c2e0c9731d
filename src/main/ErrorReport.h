#pragma once
// The general error report: an error that ended a handler, shown in a message box.

#include <QString>
#include <functional>
#include <string>

class QWidget;

// A message box titled "Vomar-instalator" with an error icon and one OK button. The text is the
// error's own (Windows-1250), with a full stop added when its last character comes after "." in the
// character order.
void ShowErrorReport(QWidget* parent, const std::string& cp1250Text);

// Tests: the report's text goes to the hook instead of a modal box (an empty function restores the box).
void SetErrorReportHook(std::function<void(const QString&)> hook);
