// The text-file line reader: whatever bytes a file holds and however they arrive, the reader gives
// the lines of the text rules (CR, CR LF or LF ends a line, 1A ends the file) and a failed read is
// raised, never swallowed.
#include <vector>

#include "FuzzSupport.h"
#include "platform/errors/Errors.h"
#include "platform/text/TextFile.h"

namespace {

// The rules, written out plainly over the whole text.
std::vector<std::string> Expected(std::string text) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t i = 0;
  do {
    std::size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
    if (j < text.size()) j += (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? 2 : 1;
    i = j;
  } while (i < text.size());
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::size_t piece = in.Byte() % 8;  // 0: whole reads
  const int failAt = in.Byte() % 4;         // 0: no failure
  const std::string text = in.Rest();

  fuzz::MemoryFile file(text, piece, failAt, platform::kReadFault);
  platform::TextReader reader(file);
  std::vector<std::string> lines;
  try {
    // As the tool reads a list file: at least one line, then until the end.
    do {
      lines.push_back(reader.ReadLine());
    } while (!reader.AtEnd());
  } catch (const platform::IoError& e) {
    FUZZ_CHECK(failAt > 0);
    FUZZ_CHECK(e.code() == platform::kReadFault);
    return 0;
  }
  FUZZ_CHECK(lines == Expected(text));
  // Written back with CR LF and read again, the lines are the same.
  fuzz::MemoryFile out;
  for (const auto& l : lines) platform::WriteLine(out, l);
  fuzz::MemoryFile again(out.Bytes(), piece);
  platform::TextReader reread(again);
  std::vector<std::string> back;
  do {
    back.push_back(reread.ReadLine());
  } while (!reread.AtEnd());
  FUZZ_CHECK(back == lines);
  return 0;
}
