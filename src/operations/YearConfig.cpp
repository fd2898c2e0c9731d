#include "operations/YearConfig.h"

#include "platform/Cp1250.h"

namespace operations {

YearConfigRewrite::YearConfigRewrite(const std::string& dataDir, const std::string& newName, bool vgl)
    : key_(platform::UpperAZ("," + dataDir)), newName_(newName), vgl_(vgl) {}

std::vector<std::string> YearConfigRewrite::Lines(const std::string& line) const {
  const auto comma = platform::UpperAZ(line).find(key_);
  if (comma == std::string::npos) return {line};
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
