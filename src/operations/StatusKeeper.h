#pragma once
// A reporter that passes everything on to the window and keeps the latest status text: a file
// operation that answers false has named the file it stopped at only there.

#include <string>

#include "fileops/Reporter.h"

namespace operations {

class StatusKeeper : public fileops::Reporter {
 public:
  explicit StatusKeeper(fileops::Reporter& inner) : inner_(inner) {}
  void Status(const std::string& text) override {
    last = text;
    inner_.Status(text);
  }
  void Log(const std::string& text) override { inner_.Log(text); }
  void Pump() override { inner_.Pump(); }
  std::string last;

 private:
  fileops::Reporter& inner_;
};

}  // namespace operations
