#pragma once
// Text files as the tool reads and writes them: a line ends at a carriage return, a line feed
// right after it is skipped, and the byte 1A ends the file; lines are written with CR LF. A line
// feed alone also ends a line, so that a file saved with Unix line ends is not read as one line.

#include <string>

#include "platform/files/FileSystem.h"

namespace platform {

class TextReader {
 public:
  explicit TextReader(File& file);
  // True when no byte is left before the end of the file (or a 1A byte).
  bool AtEnd();
  // The next line without its end; the empty text at the end. A read failure raises IoError.
  std::string ReadLine();

 private:
  bool Fill();
  File& file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

// Writes text and CR LF; a failed or short write raises IoError.
void WriteLine(File& file, const std::string& line);
// Writes the bytes as they are; a failed or short write raises IoError.
void WriteAll(File& file, const std::string& bytes);

}  // namespace platform
