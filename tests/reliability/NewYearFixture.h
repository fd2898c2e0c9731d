#pragma once
// A VGL installation on D: with its folder list and the old year's data folder, and the choices
// of the new-year mode for it.

#include <string>

#include "ReliabilityWindow.h"
#include "platform/text/Cp1250.h"

namespace reltest {

class NewYearWindow : public ReliabilityWindow {
 protected:
  std::string inst = R"(D:\Vomar\VGL)";
  std::string dataDir = "dane23";
  std::string List() const { return inst + R"(\#\#.#)"; }
  std::string Old() const { return inst + "\\" + dataDir; }

  void ChooseNewYear() {
    fin->SelectMode(2);
    c().Prog = "VGL";
    c().MainCode = "VGL";
    c().Disk = "D";
    c().InstDir = W(inst);
    c().DataDir = W(dataDir);
  }
  // The last log line is one of the two final prompts of the new year.
  static bool Finished(const Lines& log) {
    using namespace platform::literals;
    return !log.empty() && (log.back() == "###   otwarcie nowego roku zakończone sukcesem   ###"_w ||
                            log.back() == "###   otwarcie nowego roku zakończone z błędami - sprawdź komunikaty powyżej   ###"_w);
  }
};

}  // namespace reltest
