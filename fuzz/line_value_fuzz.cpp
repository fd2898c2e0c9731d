// The cutting of a list line into the choice it stands for: the text from the second character up
// to the first space, for data folders also up to the first backslash.
#include "FuzzSupport.h"
#include "selection/LineValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string line = in.Rest();

  for (bool cut : {false, true}) {
    const std::string v = selection::LineValue(line, cut);
    const std::string rest = line.empty() ? std::string() : line.substr(1);
    // The value is the head of the line after its first character, never pieced together.
    FUZZ_CHECK(rest.compare(0, v.size(), v) == 0);
    FUZZ_CHECK(v.find(' ') == std::string::npos);
    if (cut) FUZZ_CHECK(v.find('\\') == std::string::npos);
    // It ends where the line ends or at the character that cuts it.
    if (v.size() < rest.size()) FUZZ_CHECK(rest[v.size()] == ' ' || (cut && rest[v.size()] == '\\'));
  }
  // A folder cut at its backslash is never longer than the uncut value.
  FUZZ_CHECK(selection::LineValue(line, true).size() <= selection::LineValue(line, false).size());
  return 0;
}
