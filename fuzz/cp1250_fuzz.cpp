// The Windows-1250 conversions at the host border: every byte the code page defines survives the
// way to UTF-8 and back, the way out always gives valid UTF-8, and a host name comes in as one form
// that a Windows path holds as it is and that leads back to exactly that name's bytes.
#include "FuzzSupport.h"
#include "platform/drives/WinPath.h"
#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"

namespace {

// The five bytes Windows-1250 leaves undefined; the first begins an escape.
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

// Text the tool made itself: every undefined byte begins a well-formed escape.
bool WellFormed(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    if (!platform::NextChar(text, i, cp)) return false;
  }
  return true;
}

bool CouldBeAHostName(const std::string& bytes) {
  return !bytes.empty() && bytes != "." && bytes != ".." && bytes.find('/') == std::string::npos &&
         bytes.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The input as Windows-1250 text.
  const std::string utf8 = platform::Cp1250ToUtf8(bytes);
  FUZZ_CHECK(ValidUtf8(utf8));
  const std::string back = platform::Utf8ToCp1250(utf8);
  FUZZ_CHECK(WellFormed(back));
  FUZZ_CHECK(platform::Utf8ToCp1250(platform::Cp1250ToUtf8(back)) == back);
  bool plain = true;
  for (char c : bytes) plain &= !Undefined(static_cast<unsigned char>(c));
  if (plain) FUZZ_CHECK(back == bytes);
  FUZZ_CHECK(platform::FoldName(bytes).size() == bytes.size());
  FUZZ_CHECK(platform::SameNameNoCase(bytes, platform::FoldName(bytes)));
  FUZZ_CHECK(platform::UpperAZ(bytes).size() == bytes.size());

  // The input as a host name in UTF-8 (or not).
  const std::string text = platform::Utf8ToCp1250(bytes);
  FUZZ_CHECK(WellFormed(text));
  if (!CouldBeAHostName(bytes)) return 0;
  const std::string name = platform::ToolNameOfUtf8(bytes);
  FUZZ_CHECK(WellFormed(name));
  std::string host;
  FUZZ_CHECK(platform::Utf8OfToolName(name, host));
  FUZZ_CHECK(host == bytes);
  FUZZ_CHECK(platform::CanonicalName(name) == name);
  // Windows keeps it as it is, as a folder on the way and as the last name.
  if (bytes.size() <= platform::kMaxHostNameBytes) {
    platform::WinPath wp;
    const int err = platform::ParseWinPath("C:\\" + name + "\\" + name, false, wp);
    if (err == 0) {
      FUZZ_CHECK(wp.elements.size() == 2 && wp.elements[0] == name && wp.elements[1] == name);
    } else {
      FUZZ_CHECK(err == 206);
    }
  }
  return 0;
}
