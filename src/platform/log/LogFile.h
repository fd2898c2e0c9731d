#pragma once
// The activity log kept on disk for support and audit: one file a day, FOLDER/YYYY-MM-DD.log, in
// UTF-8, each line after the local time "HH:MM:SS ". Every line is one write to a file opened for
// appending: nothing waits in a buffer, so a crash or a kill keeps every line written before it,
// and two runs writing the same day's file never tear each other's lines. The lines reach the disk
// itself when Flush is called, once an operation ends: a power cut keeps every operation that
// ended before it, at the cost of one flush an operation rather than one a line.

#include <string>
#include <string_view>

#include "platform/drives/DriveMap.h"
#include "platform/state/OwnFiles.h"
#include "platform/time/Clock.h"

namespace platform {

class LogFile {
 public:
  // header: the run's first line (UTF-8), written first into every daily file this run writes to.
  LogFile(std::string folder, Clock& clock, std::string header);
  virtual ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends one log line (Windows-1250) after the time, to the file of today, making the folder
  // and the file when missing. 0, or the Windows error number of the step that failed.
  int Append(std::string_view line);

  // Puts the lines appended so far on the disk. 0 (also when nothing was written yet), or the
  // Windows error number of the flush: those lines may be lost.
  virtual int Flush();

  // Removes the daily files dated more than `days` days before today (a file of exactly `days`
  // days ago stays); any other entry of the folder is left alone. 0, or the error of reading the
  // folder (none when it does not exist yet).
  int Prune(int days = 90);

  const std::string& Folder() const { return folder_; }

  // StateFolder()/log; empty when there is no state folder.
  static std::string DefaultFolder();

 private:
  int OpenFor(const LocalTime& day);

  std::string folder_;
  Clock& clock_;
  std::string header_;
  OwnFile file_;
  LocalTime day_{0, 0, 0, 0, 0, 0};
};

// The first line of a run: the program and its version, and each mapped drive with its host
// folder, as "Vomar-instalator 0.1.0   dyski: C=/home/a/drive_c   D=/mnt/d".
std::string RunHeader(std::string_view program, std::string_view version, const DriveMap& drives);

}  // namespace platform
