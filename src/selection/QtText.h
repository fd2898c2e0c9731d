#pragma once
// The border between the core's Windows-1250 text and Qt's QString.

#include <QString>
#include <string>

namespace selection {

QString ToQ(const std::string& cp1250);
// Characters that Windows-1250 lacks become "?".
std::string FromQ(const QString& text);

}  // namespace selection
