#pragma once
// The rewrite of an installation's folder list file for a new year: every line that names the old
// data folder after a comma gets a twin naming the new folder just before it (and, for VGL, an
// "8," entry just after it). Qt-free.

#include <string>
#include <vector>

namespace operations {

class YearConfigRewrite {
 public:
  YearConfigRewrite(const std::string& dataDir, const std::string& newName, bool vgl);
  // The lines to write for one line read, in order.
  std::vector<std::string> Lines(const std::string& line) const;
  // True when the list already holds what the rewrite adds: at least one line names the old
  // folder, and each such line has its twin just before it (and, for VGL, its "8," entry just
  // after it), letter case of a to z aside. Such a list was rewritten by an earlier run and must
  // not be rewritten again.
  bool HoldsNewYear(const std::vector<std::string>& lines) const;

 private:
  // Where the old folder's comma is in line, or npos.
  std::size_t Match(const std::string& line) const;
  // twin is the line the rewrite puts before line (which must name the old folder).
  bool IsTwinOf(const std::string& twin, const std::string& line, std::size_t comma) const;

  std::string key_;  // "," + the old folder's name, letters a to z upper-cased
  std::string newName_;
  bool vgl_;
};

// The whole file: lines in, lines out.
std::vector<std::string> RewriteYearConfig(const std::vector<std::string>& lines, const std::string& dataDir,
                                           const std::string& newName, bool vgl);

}  // namespace operations
