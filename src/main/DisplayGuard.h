#pragma once
// Qt ends a program whose display cannot be opened with abort() (and a core dump) after a screenful
// of plugin messages. While a DisplayGuard lives, such an end becomes one line on standard error
// saying what to do, and exit status cli::kExitNoDisplay. Messages of an opening that succeeds are
// passed on when the guard ends.
#include <QString>

class DisplayGuard {
 public:
  // platformArgument: the -platform value given on the command line, if any.
  explicit DisplayGuard(const QString& platformArgument);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};
