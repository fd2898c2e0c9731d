#pragma once
// The small text files the tool keeps beside what it vouches for (an installer's record in the
// store, an installation's version): written whole under a name of their own, flushed, and then
// given their name by rename, so that a power cut or a kill leaves the earlier file or the new one,
// never a torn one.

#include <cstdint>
#include <map>
#include <string>

#include "platform/files/FileSystem.h"

namespace selection {

// A name beside path, "~" + its name + suffix: no list mask of the tool picks it up.
std::string BesideName(const std::string& path, const std::string& suffix);

// Puts text at path: into BesideName(path, ".part") first, flushed, then renamed; an earlier file
// steps aside as BesideName(path, ".old") meanwhile and is put back when the rename is refused, so
// that a failure leaves it as it was. 0, or the Windows error number of the step that failed.
int WriteRecordFile(platform::FileSystem& fs, const std::string& path, const std::string& text);

// Reads the file at path (at most 64 KiB), or, when it is not there, the earlier one that stepped
// aside and was never put back (a run ended between the two renames). 0; kFileNotFound when
// neither is there; or the error of the read. readFrom says which was read.
int ReadRecordFile(platform::FileSystem& fs, const std::string& path, std::string& text, std::string* readFrom = nullptr);

// The "key value" lines of a record (a line ends at a line feed, a carriage return before it is
// dropped); a line without a space is passed over, and of a key given twice the first counts.
std::map<std::string, std::string> RecordFields(const std::string& text);

// SHA-256 (lower-case hex) and size of a file. 0, or the error of the open or a read.
int HashFile(platform::FileSystem& fs, const std::string& path, std::string& hex, int64_t& size);

}  // namespace selection
