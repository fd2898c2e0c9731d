/*
 * Writes the feedback of a command run without the window. Each line is indented by two spaces,
 * converted from Windows-1250 to UTF-8 and flushed to the stream, then kept unconverted on disk.
 * The unindented text also goes into seen_, so Logged can later ask whether an exact line was
 * written.
 */
#include "main/ConsoleLog.h"

#include "platform/log/LogFile.h"
#include "platform/text/Cp1250.h"

ConsoleLog::ConsoleLog(std::FILE* out, platform::LogFile* disk) : out_(out), disk_(disk) {}

void ConsoleLog::KeepOnDisk(const std::string& line) {
  // As in the window: a disk log that fails is left alone, the command goes on.
  if (disk_ && disk_->Append(line) != 0) disk_ = nullptr;
}

void ConsoleLog::FlushDisk() {
  if (disk_ && disk_->Flush() != 0) disk_ = nullptr;
}

void ConsoleLog::Status(const std::string&) {}

void ConsoleLog::Log(const std::string& text) {
  // A framed heading gets an empty line before it, as in the window's log.
  if (text.compare(0, 3, "@@@") == 0) Log(std::string());
  const std::string line = "  " + text;
  std::fputs((platform::Cp1250ToUtf8(line) + "\n").c_str(), out_);
  std::fflush(out_);
  KeepOnDisk(line);
  seen_ += text + "\n";
}

void ConsoleLog::LogHeading(const std::string& text, int framed) {
  Log(framed == 1 ? "@@@   " + text + "   @@@" : text);
}

void ConsoleLog::LogAlert(const std::string& text) {
  Log(std::string());
  Log(">>> " + text + " <<<");
  Log(std::string());
}

void ConsoleLog::LogPrompt(const std::string& text) { Log("###   " + text + "   ###"); }

void ConsoleLog::Record(const std::string& text) { KeepOnDisk("  " + text); }

bool ConsoleLog::Logged(const std::string& text) const {
  const std::string line = text + "\n";
  // Matches only a whole line, either at the start of seen_ or right after a line feed, so text
  // that is merely the end of a longer line does not count.
  return seen_.compare(0, line.size(), line) == 0 || seen_.find("\n" + line) != std::string::npos;
}
