#include "selection/QtText.h"

#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"

namespace selection {

QString ToQ(const std::string& cp1250) {
  QString out;
  out.reserve(int(cp1250.size()));
  for (std::size_t i = 0; i < cp1250.size();) {
    char32_t cp;
    if (!platform::NextChar(cp1250, i, cp)) cp = U'?';
    // A byte of a host name that is no UTF-8; a control character of a name, which would break
    // the line it is shown in.
    else if ((cp >= 0xD800 && cp <= 0xDFFF) || (cp < 0x20 && cp != U'\t' && cp != 0)) cp = 0xFFFD;
    if (cp > 0xFFFF) {
      out += QChar(QChar::highSurrogate(cp));
      out += QChar(QChar::lowSurrogate(cp));
    } else {
      out += QChar(char16_t(cp));
    }
  }
  return out;
}

std::string FromQ(const QString& text) {
  std::string out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t cp = text[i].unicode();
    if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      cp = QChar::surrogateToUcs4(char16_t(cp), text[++i].unicode());
    platform::AppendChar(out, cp);
  }
  return out;
}

}  // namespace selection
