#pragma once
// Passes everything on to the window and keeps the latest status text: after a walk that failed,
// it names the entry the walk stopped at, for the log line that tells the failure.

#include <string>

#include "fileops/Reporter.h"

namespace fileops {

class StatusKeeper : public Reporter {
 public:
  explicit StatusKeeper(Reporter& inner) : inner_(inner) {}
  void Status(const std::string& text) override {
    last = text;
    inner_.Status(text);
  }
  void Log(const std::string& text) override { inner_.Log(text); }
  void Pump() override { inner_.Pump(); }
  std::string last;

 private:
  Reporter& inner_;
};

}  // namespace fileops
