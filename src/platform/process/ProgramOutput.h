#pragma once
// What a started program wrote as it ran, read back for a message.

#include <string>

namespace platform {

// The last line with something on it in tail (the last bytes a program wrote, in the host's
// encoding): control characters left out, spaces around it trimmed, at most 200 bytes; "" when
// there is none.
std::string LastOutputLine(const std::string& tail);

}  // namespace platform
