// PLACEHOLDER: does nothing until the download is built; its owner replaces the whole file.
#include "web/Download.h"

namespace web {
void DownClick(selection::Context&) {}
}  // namespace web
