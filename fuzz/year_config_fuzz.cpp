// The rewrite of an installation's folder list for a new year, the way the new-year operation
// does it: the list file read by the text rules, each line rewritten, the lines written back. The
// old lines all stay, in their order; only twins naming the new folder (and VGL's "8," entries)
// come in between, the written file reads back as the same lines, and the rewritten list is
// known as one.
#include <vector>

#include "FuzzSupport.h"
#include "operations/YearConfig.h"
#include "operations/YearName.h"
#include "platform/text/Cp1250.h"
#include "platform/text/TextFile.h"

namespace {

std::vector<std::string> ReadLines(const std::string& bytes) {
  fuzz::MemoryFile file(bytes);
  platform::TextReader reader(file);
  std::vector<std::string> lines;
  do {
    lines.push_back(reader.ReadLine());
  } while (!reader.AtEnd());
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const bool vgl = flags & 1;
  const platform::LocalTime today{2000 + in.Byte() % 100, 1, 5, 9, 0, 0};
  const std::string dataDir = operations::CleanDataDir(in.Until('\n'));
  const std::string listFile = in.Rest();
  if (dataDir.empty()) return 0;  // the operation refuses it before the list is read
  const std::string newName = operations::DeriveNewName(dataDir, operations::YearTextsOf(today)).NewName;

  const std::vector<std::string> lines = ReadLines(listFile);
  const std::vector<std::string> out = operations::RewriteYearConfig(lines, dataDir, newName, vgl);

  // Every old line, in order, each after its twin when it names the old folder after a comma.
  const std::string key = platform::UpperAZ("," + dataDir);
  std::size_t o = 0;
  for (const std::string& line : lines) {
    const std::size_t comma = platform::UpperAZ(line).find(key);
    if (comma != std::string::npos) {
      FUZZ_CHECK(o < out.size() && out[o] == line.substr(0, comma + 1) + newName);
      ++o;
    }
    FUZZ_CHECK(o < out.size() && out[o] == line);
    ++o;
    if (comma != std::string::npos && vgl) {
      FUZZ_CHECK(o < out.size() && out[o] == "8," + newName);
      ++o;
    }
  }
  FUZZ_CHECK(o == out.size());

  // A run that finds the rewritten list takes it for done, and never adds a line twice.
  const bool named = out.size() > lines.size();
  FUZZ_CHECK(operations::YearConfigRewrite(dataDir, newName, vgl).HoldsNewYear(out) == named);

  // A name the operation lets through writes a file that reads back line for line.
  if (!operations::IsFolderName(newName)) return 0;
  fuzz::MemoryFile written;
  for (const auto& line : out) platform::WriteLine(written, line);
  FUZZ_CHECK(ReadLines(written.Bytes()) == out);
  return 0;
}
