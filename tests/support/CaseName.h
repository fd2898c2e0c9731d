#pragma once
// The name of a case of a parameterised table, made from a text that tells it (its description, or
// the values it is about): GoogleTest takes letters, digits and underscores only. Letters and
// digits stay; spaces and other separators become one underscore; signs that tell a case apart
// (wildcards, dots, path signs) become words; Polish letters (UTF-8) lose their marks; any other
// byte, control characters included, is written in hexadecimal. So "*.?JC vs dane.AJC" becomes
// "Star_Dot_Qmark_JC_vs_dane_Dot_AJC".

#include <cstring>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string CaseName(std::string_view text) {
  struct Word {
    char sign;
    const char* word;
  };
  static constexpr Word kWords[] = {{'*', "Star"},  {'?', "Qmark"},   {'.', "Dot"}, {'\\', "Backslash"},
                                    {'/', "Slash"}, {':', "Colon"},   {'"', "Quote"}, {'<', "Lt"},
                                    {'>', "Gt"},    {'|', "Bar"},     {'#', "Hash"},  {'\t', "Tab"},
                                    {'\r', "CR"},   {'\n', "LF"},     {'\x1A', "Eof"}, {'%', "Pct"}};
  // Polish letters in UTF-8, each with the plain letter it stands for.
  static constexpr const char* kPolish[][2] = {
      {"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"}, {"ó", "o"}, {"ś", "s"}, {"ź", "z"}, {"ż", "z"},
      {"Ą", "A"}, {"Ć", "C"}, {"Ę", "E"}, {"Ł", "L"}, {"Ń", "N"}, {"Ó", "O"}, {"Ś", "S"}, {"Ź", "Z"}, {"Ż", "Z"}};
  std::string out;
  bool gap = false;  // a separator is due before what comes next
  auto put = [&](const std::string& piece, bool apart) {
    if ((gap || apart) && !out.empty() && out.back() != '_') out += '_';
    out += piece;
    gap = apart;
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      put(std::string(1, static_cast<char>(c)), false);
      ++i;
      continue;
    }
    bool done = false;
    for (const Word& w : kWords) {
      if (w.sign == static_cast<char>(c)) {
        put(w.word, true);
        done = true;
        break;
      }
    }
    if (!done && (c >= 0x80 || c < 0x20)) {
      for (const auto& p : kPolish) {
        if (text.substr(i, std::strlen(p[0])) == p[0]) {
          put(p[1], false);
          i += std::strlen(p[0]);
          done = true;
          break;
        }
      }
      if (done) continue;
      static constexpr char kHex[] = "0123456789ABCDEF";
      put(std::string{'x', kHex[c >> 4], kHex[c & 15]}, false);
      done = true;
    }
    if (!done) gap = true;  // a space, a comma, a dash: one underscore between words
    ++i;
  }
  return out.empty() ? std::string("Empty") : out;
}

}  // namespace testsupport
