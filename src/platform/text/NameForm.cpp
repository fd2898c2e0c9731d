/*
 * Converts between host names, given as code points from UTF-8 or UTF-16, and the tool's
 * single-byte form. In that form, Windows-1250 bytes stand for themselves and any other UTF-16
 * unit is written as the escape byte followed by four hex digits. EscapeUnitAt and NextChar read
 * the form, while AppendChar and AppendEscaped write it. ToolName decides for each character of a
 * name which way to write it, and NameChars checks a name and decodes it. CharsOfUtf8 and
 * Utf8OfToolName carry POSIX bytes through the form and back, turning bytes that are no UTF-8 into
 * units kRawByteUnit + byte and restoring them.
 */
#include "platform/text/NameForm.h"

#include "platform/text/Cp1250.h"

namespace platform {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // small letters too: one spelling per unit
}

}  // namespace

long EscapeUnitAt(std::string_view text, std::size_t i) {
  // The caller keeps i below text.size(). A 0x81 with fewer than four bytes after it is no escape.
  if (static_cast<unsigned char>(text[i]) != kEscapeByte || text.size() - i < kEscapeSize) return -1;
  long unit = 0;
  for (std::size_t k = 1; k < kEscapeSize; ++k) {
    const int v = HexValue(text[i + k]);
    if (v < 0) return -1;
    // Example: the escape byte followed by "00E9" gives 0xE9.
    unit = unit * 16 + v;
  }
  return unit;
}

namespace {

void AppendUnit(std::string& out, char32_t unit) {
  out += static_cast<char>(kEscapeByte);
  // Shifts 12, 8, 4 and 0 write four digits, highest first. AppendEscaped passes only units up to
  // 0xFFFF.
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Characters a Windows path cannot hold in a name.
bool ForbiddenInName(char32_t cp) {
  if (cp < 0x20) return true;
  switch (cp) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': return true;
    default: return false;
  }
}

bool Undefined(unsigned char c) { return c >= 0x80 && c != kEscapeByte && Cp1250ToUnicode(c) == 0; }

}  // namespace

void AppendEscaped(std::string& out, char32_t cp) {
  if (cp > 0xFFFF && cp <= 0x10FFFF) {
    cp -= 0x10000;
    AppendUnit(out, 0xD800 + (cp >> 10));
    // Example: U+1F600 minus 0x10000 is 0xF600, which gives the escapes D83D (0xD800 + 0x3D) and
    // DE00 (0xDC00 + 0x200).
    AppendUnit(out, 0xDC00 + (cp & 0x3FF));
    return;
  }
  AppendUnit(out, cp > 0x10FFFF ? 0xFFFD : cp);
}

void AppendChar(std::string& out, char32_t cp) {
  const unsigned char b = UnicodeToCp1250(cp);
  // A 0 from UnicodeToCp1250 means the code page has no byte for cp, except when cp is NUL itself.
  if (b != 0 || cp == 0) out += static_cast<char>(b);
  else AppendEscaped(out, cp);
}

bool NextChar(std::string_view text, std::size_t& i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c != kEscapeByte) {
    ++i;
    cp = Cp1250ToUnicode(c);
    return cp != 0 || c == 0;
  }
  const long unit = EscapeUnitAt(text, i);
  if (unit < 0) {
    ++i;
    cp = 0;
    // i still moves by one, so a caller can step past the bad byte.
    return false;
  }
  i += kEscapeSize;
  cp = static_cast<char32_t>(unit);
  // A high unit joins a following low escape into one code point; without one it stays a lone
  // unit, as Windows allows in names.
  if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size()) {
    const long low = EscapeUnitAt(text, i);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
      i += kEscapeSize;
    }
  }
  return true;
}

bool HasEscapes(std::string_view text) {
  for (unsigned char c : text)
    if (c == kEscapeByte || Undefined(c)) return true;
  return false;
}

std::size_t TextLength(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) {
    // Each escape counts as one unit and every other byte as one, so a character past U+FFFF,
    // written as two escapes, counts as two.
    if (EscapeUnitAt(text, i) >= 0) i += kEscapeSize;
    else ++i;
  }
  return n;
}

std::string ToolName(std::u32string_view chars) {
  std::string out;
  // Without this check, the trailing-dot rule would escape every dot of these two names.
  if (chars == U"." || chars == U"..") {
    out.assign(chars.size(), '.');
    return out;
  }
  std::size_t trailing = chars.size();
  while (trailing > 0 && (chars[trailing - 1] == U'.' || chars[trailing - 1] == U' ')) --trailing;
  out.reserve(chars.size());
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const char32_t cp = chars[k];
    // Example: "..." keeps its first dot as a dot and escapes the other two.
    const bool stripped = k >= trailing && !(k == 0 && cp == U'.');
    if (ForbiddenInName(cp) || stripped || IsSurrogate(cp)) AppendEscaped(out, cp);
    else AppendChar(out, cp);
  }
  return out;
}

bool NameChars(std::string_view name, std::u32string& chars) {
  chars.clear();
  std::size_t i = 0;
  while (i < name.size()) {
    char32_t cp;
    // A NUL or "/" is refused even when it is spelt as an escape.
    if (!NextChar(name, i, cp) || cp == 0 || cp == U'/') return false;
    chars += cp;
  }
  return !chars.empty() && chars != U"." && chars != U"..";
}

std::string CanonicalName(std::string_view name) {
  std::u32string chars;
  // Text that is no name comes back unchanged.
  if (!NameChars(name, chars)) return std::string(name);
  return ToolName(chars);
}

std::u32string CharsOfUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    std::size_t len = 0;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    }
    // Continuation bytes 0x80–0xBF and lead bytes 0xF8–0xFF leave len at 0 and fail here, as does
    // a sequence cut off by the end of the text.
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the shortest form counts: an overlong one would let a host name spell "\" or ".." in
    // disguise. Such bytes, like every other byte that is no UTF-8, are carried one by one.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: C0 AF would decode to 0x2F, which is below the 0x80 minimum for two bytes, so it
    // fails.
    if (ok && (cp < kShortest[len] || cp > 0x10FFFF || IsSurrogate(cp))) ok = false;
    if (!ok) {
      // ASCII bytes always decode, so only bytes 0x80–0xFF reach this line, giving units
      // 0xDC80–0xDCFF, the range Utf8OfToolName turns back into bytes.
      out += kRawByteUnit + c;
      i += 1;
      continue;
    }
    out += cp;
    i += len;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (IsSurrogate(cp) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string ToolNameOfUtf8(std::string_view hostName) { return ToolName(CharsOfUtf8(hostName)); }

bool Utf8OfToolName(std::string_view name, std::string& hostName) {
  hostName.clear();
  std::u32string chars;
  if (!NameChars(name, chars)) return false;
  for (char32_t cp : chars) {
    // This range is tested before the general surrogate check, so raw bytes come back as
    // themselves.
    if (cp >= kRawByteUnit + 0x80 && cp <= kRawByteUnit + 0xFF) {
      hostName += static_cast<char>(cp - kRawByteUnit);
    } else if (IsSurrogate(cp)) {
      return false;  // a lone unit no POSIX name holds
    } else {
      AppendUtf8(hostName, cp);
    }
  }
  return true;
}

std::size_t Utf8NameLength(std::string_view name) {
  std::string host;
  // A valid name never gives 0 bytes, since NameChars refuses an empty name, so 0 can mean
  // failure.
  return Utf8OfToolName(name, host) ? host.size() : 0;
}

}  // namespace platform
