#include "selection/QtText.h"

#include "platform/text/Cp1250.h"

namespace selection {

QString ToQ(const std::string& cp1250) {
  QString out;
  out.reserve(int(cp1250.size()));
  for (unsigned char c : cp1250) {
    char32_t cp = platform::Cp1250ToUnicode(c);
    out += QChar(cp == 0 && c != 0 ? u'?' : char16_t(cp));
  }
  return out;
}

std::string FromQ(const QString& text) {
  std::string out;
  out.reserve(text.size());
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    unsigned char b = platform::UnicodeToCp1250(u);
    out += (b == 0 && u != 0) ? '?' : char(b);
  }
  return out;
}

}  // namespace selection
