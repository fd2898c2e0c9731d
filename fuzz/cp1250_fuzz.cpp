// The Windows-1250 conversions at the host border: every byte the code page defines survives the
// way to UTF-8 and back, the way out always gives valid UTF-8, and a host name comes in either as
// the very name it is or with "?" where the code page cannot hold it - never as another name.
#include "FuzzSupport.h"
#include "platform/text/Cp1250.h"

namespace {

// The five bytes Windows-1250 leaves undefined.
bool Undefined(unsigned char c) { return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98; }

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t cp, min;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The input as Windows-1250 text.
  const std::string utf8 = platform::Cp1250ToUtf8(bytes);
  FUZZ_CHECK(ValidUtf8(utf8));
  std::string expected = bytes;
  for (char& c : expected)
    if (Undefined(static_cast<unsigned char>(c))) c = '?';
  FUZZ_CHECK(platform::Utf8ToCp1250(utf8) == expected);
  FUZZ_CHECK(platform::FoldName(bytes).size() == bytes.size());
  FUZZ_CHECK(platform::SameNameNoCase(bytes, platform::FoldName(bytes)));
  FUZZ_CHECK(platform::UpperAZ(bytes).size() == bytes.size());

  // The input as a host name in UTF-8 (or not).
  const std::string name = platform::Utf8ToCp1250(bytes);
  FUZZ_CHECK(name.size() <= bytes.size());
  if (name.find('?') == std::string::npos) {
    // Taken without a "?", the name leads back to the very bytes it came from.
    FUZZ_CHECK(platform::Cp1250ToUtf8(name) == bytes);
  }
  for (char c : name) FUZZ_CHECK(!Undefined(static_cast<unsigned char>(c)));
  return 0;
}
