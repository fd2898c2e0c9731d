#include "platform/text/Cp1250.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<char32_t, 128> MakeHighTable() {
  std::array<char32_t, 128> t{};
  for (const auto& p : detail::kHighTable) t[p.byte - 0x80] = p.code;
  return t;
}
constexpr auto kHigh = MakeHighTable();

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The capital of a small letter of Latin-1 or Latin Extended-A (the letters of Windows-1250); the
// code point itself for anything else.
constexpr char32_t UpperOf(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - 0x20;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;  // ß has no capital, ÷ no case
  // Latin Extended-A pairs capital and small; from U+0139 to U+0148 and from U+0179 to U+017E the
  // capital sits at the odd code point, elsewhere at the even one.
  const bool oddCapital = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x138 && cp != 0x149 && cp != 0x17F && cp != 0x178) {
    const bool small = oddCapital ? (cp % 2 == 0) : (cp % 2 == 1);
    if (small) return cp - 1;
  }
  return cp;
}

// Every letter of the code page that has a capital in it folds to that capital, as Windows folds
// names: Polish, Czech, Slovak, Hungarian, German and the other letters alike.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) {
    t[i] = static_cast<unsigned char>(i);
    const char32_t cp = i < 0x80 ? char32_t(i) : kHigh[i - 0x80];
    const char32_t upper = UpperOf(cp);
    if (upper == cp) continue;
    const unsigned char b = UnicodeToCp1250(upper);
    if (b != 0) t[i] = b;
  }
  return t;
}
constexpr auto kFold = MakeFoldTable();

}  // namespace

char32_t Cp1250ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kHigh[byte - 0x80]; }

std::string Cp1250ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    char32_t cp = Cp1250ToUnicode(c);
    if (cp == 0 && c != 0) cp = U'?';
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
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
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the shortest form counts: an overlong one would let a host name spell "" or ".." in
    // disguise and so name another file than the one listed.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kShortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out += '?';
      i += 1;
      continue;
    }
    unsigned char b = UnicodeToCp1250(cp);
    out += (b == 0 && cp != 0) ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

std::string UpperAZ(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return text;
}

unsigned char FoldChar(unsigned char c) { return kFold[c]; }

std::string FoldName(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(kFold[static_cast<unsigned char>(ch)]);
  return out;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

}  // namespace platform
