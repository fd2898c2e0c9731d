// PLACEHOLDER: does nothing until this operation is built; its owner replaces the whole file.
#include "operations/NewYear.h"

namespace operations {
void OpenNewYear(selection::Context&) {}
}  // namespace operations
