// PLACEHOLDER: does nothing until this operation is built; its owner replaces the whole file.
#include "operations/Tidy.h"

namespace operations {
void TidyData(selection::Context&) {}
}  // namespace operations
