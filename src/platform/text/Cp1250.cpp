#include "platform/text/Cp1250.h"

#include <array>

#include "platform/text/NameForm.h"

namespace platform {

namespace {

constexpr std::array<char32_t, 128> MakeHighTable() {
  std::array<char32_t, 128> t{};
  for (const auto& p : detail::kHighTable) t[p.byte - 0x80] = p.code;
  return t;
}
constexpr auto kHigh = MakeHighTable();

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
  // A run of ASCII is the same in both: most names are nothing else, and go over in one copy.
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  if (i == text.size()) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  out.assign(text.data(), i);
  while (i < text.size()) {
    char32_t cp;
    if (NextChar(text, i, cp)) AppendUtf8(out, cp);
    else out += '?';
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : CharsOfUtf8(s)) AppendChar(out, cp);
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
