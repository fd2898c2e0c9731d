#include "platform/host/Console.h"

namespace platform {

void UseParentConsole() {}

}  // namespace platform
