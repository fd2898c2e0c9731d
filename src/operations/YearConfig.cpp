/*
 * Finds lines naming the old data folder after a comma, letters a to z upper-cased, and expands
 * each one into the new folder's twin, the line itself and, for VGL, an "8," entry. HoldsNewYear
 * recognizes a list that already has this shape, so the caller can avoid rewriting it twice.
 * RewriteYearConfig applies Lines to every line in turn.
 */
#include "operations/YearConfig.h"

#include "platform/text/Cp1250.h"

namespace operations {

YearConfigRewrite::YearConfigRewrite(const std::string& dataDir, const std::string& newName, bool vgl)
    : key_(platform::UpperAZ("," + dataDir)), newName_(newName), vgl_(vgl) {}

std::size_t YearConfigRewrite::Match(const std::string& line) const { return platform::UpperAZ(line).find(key_); }

bool YearConfigRewrite::IsTwinOf(const std::string& twin, const std::string& line, std::size_t comma) const {
  // With old folder "ROK24" and new "ROK25", the line "1,ROK24" has the twin "1,ROK25".
  return platform::UpperAZ(twin) == platform::UpperAZ(line.substr(0, comma + 1) + newName_);
}

bool YearConfigRewrite::HoldsNewYear(const std::vector<std::string>& lines) const {
  bool any = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto comma = Match(lines[i]);
    if (comma == std::string::npos) continue;
    // A twin may itself name the old folder (a name with a comma in it); it is one of ours when
    // the next line is the one it stands for.
    if (i + 1 < lines.size()) {
      const auto next = Match(lines[i + 1]);
      // A line that is the twin of the next line was added by an earlier rewrite and is not
      // checked as an original.
      if (next != std::string::npos && IsTwinOf(lines[i], lines[i + 1], next)) continue;
    }
    // Any other matching line must have its twin just before it, or the list has not been
    // rewritten.
    if (i == 0 || !IsTwinOf(lines[i - 1], lines[i], comma)) return false;
    if (vgl_ && (i + 1 >= lines.size() || platform::UpperAZ(lines[i + 1]) != platform::UpperAZ("8," + newName_)))
      return false;
    any = true;
  }
  return any;
}

std::vector<std::string> YearConfigRewrite::Lines(const std::string& line) const {
  const auto comma = Match(line);
  if (comma == std::string::npos) return {line};
  // "1,ROK24" becomes "1,ROK25" then "1,ROK24", with "8,ROK25" after them for VGL.
  std::vector<std::string> out{line.substr(0, comma + 1) + newName_, line};
  if (vgl_) out.push_back("8," + newName_);
  return out;
}

std::vector<std::string> RewriteYearConfig(const std::vector<std::string>& lines, const std::string& dataDir,
                                           const std::string& newName, bool vgl) {
  const YearConfigRewrite rewrite(dataDir, newName, vgl);
  std::vector<std::string> out;
  for (const auto& line : lines)
    for (auto& l : rewrite.Lines(line)) out.push_back(std::move(l));
  return out;
}

}  // namespace operations
