#pragma once
// The names a new accounting year is derived from: the year texts of today's date and the name of
// the next year's data folder. Qt-free.

#include <string>

#include "platform/time/Clock.h"

namespace operations {

struct YearTexts {
  std::string FullYear;   // "yyyy"
  std::string ShortYear;  // "yy"
  std::string PrevYear;   // ShortYear lowered by one, digit by digit
  std::string NextYear;   // ShortYear raised by one, digit by digit
};

YearTexts YearTextsOf(const platform::LocalTime& now);

// The new folder's name and the year it stands for.
struct YearName {
  std::string NewName;
  std::string FullYear;
};

// dataDir must not be empty.
YearName DeriveNewName(const std::string& dataDir, const YearTexts& year);

// A data folder name as the operator's choice may carry it: leading spaces and anything from the
// first space on are dropped.
std::string CleanDataDir(std::string dataDir);

// False for a name Windows cannot give a folder: empty, or holding \ / : * ? " < > | or a
// control character.
bool IsFolderName(const std::string& name);

// Today's date as "yy-mm-dd", the run's short date format.
std::string ShortDate(const platform::LocalTime& now);

}  // namespace operations
