#pragma once
// The value a list line stands for. Qt-free, so that it can be fuzzed on its own.

#include <string>

namespace selection {

// The text from the line's second character up to the first space (and, with cutAtBackslash, up
// to the first backslash before that).
std::string LineValue(const std::string& line, bool cutAtBackslash);

}  // namespace selection
