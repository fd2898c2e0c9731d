/*
 * Reads and writes the user.DOSATTRIB value. Classify tells bare text from an NDR blob and finds
 * where the blob's fields sit. ParseDosAttrib reads the attribute word from either form.
 * EncodeDosAttrib writes a new word into a version 3-5 blob in place and otherwise falls back to
 * bare hex text. Le32 and PutLe32 only touch offsets that Classify has checked for versions 3 to
 * 5.
 */
#include "platform/files/DosAttribFormat.h"

#include <cstdio>

#include "platform/files/FileSystem.h"

namespace platform {

namespace {

// The bits EncodeDosAttrib replaces. Every other stored bit, such as volume, reparse or unknown
// ones, is carried over from the old value.
constexpr uint32_t kManaged = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive | kAttrDirectory;
// Bit 0 of valid_flags: set when the attribute word after it holds attributes.
constexpr uint32_t kValidAttrib = 0x1;

// Where the fields of an NDR blob sit; ok is false for the bare text or a malformed head.
struct Blob {
  bool ok = false;
  std::size_t textLen = 0;
  uint16_t version = 0;
  std::size_t flagsAt = 0;  // valid_flags; the attribute word follows it
};

uint32_t Le32(std::string_view v, std::size_t at) {
  return uint32_t(uint8_t(v[at])) | uint32_t(uint8_t(v[at + 1])) << 8 | uint32_t(uint8_t(v[at + 2])) << 16 |
         uint32_t(uint8_t(v[at + 3])) << 24;
}

void PutLe32(std::string& v, std::size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<char>((x >> (8 * i)) & 0xFF);
}

// Takes 1 to 8 hex digits after an optional 0x, so eight digits never overflow 32 bits. "0x"
// alone, a sign or a ninth digit fail.
bool ParseHex(std::string_view text, uint32_t& out) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.size() > 8) return false;
  uint32_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | uint32_t(d);
  }
  out = v;
  return true;
}

// kind: 0 bare text, 1 blob, -1 neither.
int Classify(std::string_view v, Blob& b) {
  std::size_t nul = v.find('\0');
  // No zero byte, or one only as the last byte, is the bare text form; its length stops before
  // that zero.
  if (nul == std::string_view::npos || nul + 1 == v.size()) {
    b.textLen = nul == std::string_view::npos ? v.size() : nul;
    return 0;
  }
  b.textLen = nul;
  // The version sits after the zero byte, padded to an even offset, and the flags sit after
  // version and level, padded to 4. Text of length 4 (nul 4) puts the version at 6 and the flags
  // at 12; nul 3 gives 4 and 8.
  std::size_t at = (nul + 1 + 1) & ~std::size_t(1);
  if (at + 4 > v.size()) return -1;
  b.version = static_cast<uint16_t>(uint8_t(v[at]) | uint8_t(v[at + 1]) << 8);
  b.flagsAt = (at + 4 + 3) & ~std::size_t(3);
  if (b.version == 1 || b.version == 2) {
    b.ok = true;
    return 1;
  }
  // Versions 1 and 2 keep the attributes in the text and need no more bytes. Versions 3 to 5 need
  // the flags and the word, 8 bytes from flagsAt.
  if (b.version >= 3 && b.version <= 5 && b.flagsAt + 8 <= v.size()) {
    b.ok = true;
    return 1;
  }
  return -1;
}

}  // namespace

StoredAttrib ParseDosAttrib(std::string_view value) {
  StoredAttrib out;
  Blob b;
  int kind = Classify(value, b);
  if (kind < 0) return out;
  // Bare text and blob versions 1 and 2 both read the hex text before the zero byte. Text that
  // does not parse answers invalid with attr 0.
  if (kind == 0 || b.version <= 2) {
    out.valid = ParseHex(value.substr(0, b.textLen), out.attr);
    if (!out.valid) out.attr = 0;
    return out;
  }
  if (Le32(value, b.flagsAt) & kValidAttrib) {
    out.valid = true;
    out.attr = Le32(value, b.flagsAt + 4);
  }
  return out;
}

std::string EncodeDosAttrib(std::string_view current, bool present, uint32_t attr) {
  attr &= kManaged;
  Blob b;
  // Only a present version 3-5 blob is patched in place. The old word supplies the unmanaged bits
  // only when its valid bit was set; otherwise they start from 0.
  if (present && Classify(current, b) == 1 && b.version >= 3) {
    std::string out(current);
    const uint32_t flags = Le32(out, b.flagsAt);
    const uint32_t word = (flags & kValidAttrib) ? Le32(out, b.flagsAt + 4) : 0;
    PutLe32(out, b.flagsAt, flags | kValidAttrib);
    PutLe32(out, b.flagsAt + 4, (word & ~kManaged) | attr);
    return out;
  }
  // Otherwise the unmanaged bits come from what the old value parsed to, 0 when it is absent or
  // invalid. Old 0x420 with attr 0x01 gives "0x401".
  StoredAttrib old = present ? ParseDosAttrib(current) : StoredAttrib{};
  char text[16];
  int len = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>((old.attr & ~kManaged) | attr));
  return std::string(text, static_cast<std::size_t>(len));
}

}  // namespace platform
