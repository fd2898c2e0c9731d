#pragma once
// The border between the core's Windows-1250 text and Qt's QString.

#include <QString>
#include <string>

namespace selection {

// Escapes (NameForm.h) show as the characters they carry; a byte of a host name that is no UTF-8,
// and a control character other than a tab, as U+FFFD.
QString ToQ(const std::string& cp1250);
// Characters that Windows-1250 lacks become escapes.
std::string FromQ(const QString& text);

}  // namespace selection
