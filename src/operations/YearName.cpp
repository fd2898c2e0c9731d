/*
 * Derives the new year's folder name and year texts from today's date and the old folder name,
 * cleans and checks a folder name the operator gives, and formats the short date.
 */
#include "operations/YearName.h"

#include <cstdio>

namespace operations {

YearTexts YearTextsOf(const platform::LocalTime& now) {
  char full[16];
  char yy[8];
  std::snprintf(full, sizeof full, "%04d", now.year);
  std::snprintf(yy, sizeof yy, "%02d", now.year % 100);
  YearTexts t{full, yy, yy, yy};
  // Digit arithmetic on the characters, as the folder names are written.
  if (--t.PrevYear[1] < '0') {
    --t.PrevYear[0];
    t.PrevYear[1] = '9';
  }
  if (++t.NextYear[1] > '9') {
    ++t.NextYear[0];
    t.NextYear[1] = '0';
  }
  return t;
}

YearName DeriveNewName(const std::string& dataDir, const YearTexts& year) {
  YearName n{dataDir, year.FullYear};
  // In 2025 "DANE24" becomes "DANE25" for 2025, and "DANE25" becomes "DANE26" for 2026. With
  // neither year in the name the last character is raised, so "DANE5" becomes "DANE6" and the full
  // year becomes "2026".
  if (auto p = dataDir.find(year.PrevYear); p != std::string::npos) {
    n.NewName.replace(p, 2, year.ShortYear);
  } else if (auto q = dataDir.find(year.ShortYear); q != std::string::npos) {
    n.NewName.replace(q, 2, year.NextYear);
    n.FullYear.replace(n.FullYear.size() - 2, 2, year.NextYear);
  } else if (!dataDir.empty()) {
    ++n.NewName.back();
    n.FullYear.back() = n.NewName.back();
  }
  return n;
}

std::string CleanDataDir(std::string dataDir) {
  // "  DANE24 (stare)" becomes "DANE24"; a name of only spaces becomes empty.
  dataDir.erase(0, dataDir.find_first_not_of(' '));
  if (auto p = dataDir.find(' '); p != std::string::npos) dataDir.erase(p);
  return dataDir;
}

bool IsFolderName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c < 0x20) return false;
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return false;
      default:
        break;
    }
  }
  return true;
}

std::string ShortDate(const platform::LocalTime& now) {
  char d[16];
  // Each part is taken modulo 100 to keep it two digits, so 2025-03-07 gives "25-03-07".
  std::snprintf(d, sizeof d, "%02d-%02d-%02d", now.year % 100, now.month % 100, now.day % 100);
  return d;
}

}  // namespace operations
