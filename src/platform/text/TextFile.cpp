/*
 * TextReader reads a File in 64 KiB chunks into buffer_, with pos_ marking the next unread byte.
 * Fill drops the consumed bytes, appends a chunk, and sets eof_ at a zero-byte read or at a 1A
 * byte; once eof_ is set it reads no more. ReadLine and AtEnd call Fill only when pos_ reaches the
 * buffer's end. WriteAll and WriteLine turn an error or a short write into IoError.
 */
#include "platform/text/TextFile.h"

#include <cstring>

#include "platform/errors/Errors.h"

namespace platform {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr char kEndOfFile = '\x1A';
}  // namespace

TextReader::TextReader(File& file) : file_(file) {}

bool TextReader::Fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    // Dropping consumed bytes keeps only a partial line at the front, so the buffer does not grow
    // with the file.
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  std::size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  std::size_t got = 0;
  int err = file_.Read(buffer_.data() + old, kChunk, got);
  // The buffer is shrunk to the bytes actually read before an error can be thrown.
  buffer_.resize(old + got);
  if (err) throw IoError(err);
  if (got == 0) {
    eof_ = true;
    return false;
  }
  // The byte 1A ends the text; whatever follows it is not read.
  if (const void* stop = std::memchr(buffer_.data() + old, kEndOfFile, got)) {
    buffer_.resize(static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data()));
    eof_ = true;
  }
  return true;
}

bool TextReader::AtEnd() {
  while (pos_ >= buffer_.size()) {
    if (!Fill()) return true;
  }
  return false;
}

std::string TextReader::ReadLine() {
  std::string line;
  for (;;) {
    // At the end, the bytes gathered so far are returned, and nothing at all once the file is used
    // up.
    if (pos_ >= buffer_.size() && !Fill()) return line;
    const char* begin = buffer_.data() + pos_;
    const char* end = buffer_.data() + buffer_.size();
    const char* p = begin;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    line.append(begin, p);
    pos_ += static_cast<std::size_t>(p - begin);
    // The line goes on into the next chunk.
    if (p == end) continue;
    ++pos_;
    // A lone line feed also ends a line, so that a file with Unix line ends is not one long line.
    if (*p == '\r') {
      // When a CR is the last byte of a chunk, the next chunk is read so that a CR LF split across
      // chunks still ends just one line.
      if (pos_ >= buffer_.size()) Fill();
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    }
    return line;
  }
}

void WriteAll(File& file, const std::string& bytes) {
  std::size_t written = 0;
  int err = file.Write(bytes.data(), bytes.size(), written);
  if (err) throw IoError(err);
  if (written < bytes.size()) throw IoError(kDiskFull);
}

void WriteLine(File& file, const std::string& line) {
  std::string text;
  text.reserve(line.size() + 2);
  text += line;
  text += "\r\n";
  WriteAll(file, text);
}

}  // namespace platform
