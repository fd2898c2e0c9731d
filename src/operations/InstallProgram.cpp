// PLACEHOLDER: does nothing until this operation is built; its owner replaces the whole file.
#include "operations/InstallProgram.h"

namespace operations {
void InstallProgram(selection::Context&) {}
}  // namespace operations
