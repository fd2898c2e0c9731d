/*
 * Walks back one line at a time, splitting at CR or LF, and answers the last line that keeps a
 * non-space byte once control bytes are dropped.
 */
#include "platform/process/ProgramOutput.h"

namespace platform {

std::string LastOutputLine(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t begin = text.find_last_of("\r\n", end - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::string line;
    for (std::size_t i = begin; i < end; ++i)
      if (static_cast<unsigned char>(text[i]) >= 0x20 && text[i] != 0x7f) line += text[i];
    const std::size_t a = line.find_first_not_of(' ');
    if (a != std::string::npos) {
      line = line.substr(a, line.find_last_not_of(' ') - a + 1);
      if (line.size() > 200) line.resize(200);
      return line;
    }
    // Steps back past the break: for "a\r\n" the LF and the CR each end an empty pass before "a"
    // is found.
    end = begin == 0 ? 0 : begin - 1;
  }
  return {};
}

}  // namespace platform
