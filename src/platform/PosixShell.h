#pragma once
// Starts a program without a command shell: a file beginning with "MZ" through wine when it is
// installed, a script beginning with "#!" through its interpreter, an executable host program
// directly; anything else is not started. The started program is not waited for.

#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace platform {

class PosixShell : public Shell {
 public:
  explicit PosixShell(FileSystem& fs) : fs_(fs) {}
  int Open(const std::string& file, const std::string& workDir) override;

 private:
  FileSystem& fs_;
};

}  // namespace platform
