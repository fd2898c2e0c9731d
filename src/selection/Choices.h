#pragma once
// The record of all choices: what the operator has chosen, the names derived from the chosen
// program, and the few values of the window's own that outlive one handler. Texts are
// Windows-1250; in the five choice fields a single "-" means that nothing is chosen.

#include <cstdint>
#include <string>

namespace selection {

inline const std::string kNone = "-";

struct Choices {
  uint8_t WorkMode = 0;   // 1..6; 0 before the first mode is chosen
  uint32_t LogHead = 0;   // log line of the current framed heading (wider than 16 bits on purpose)
  bool Busy = false;      // the operator controls are disabled
  std::string Site;       // host name of the chosen web site
  std::string Prog;       // code of the chosen program, such as VJC
  std::string MainCode;
  std::string ExeName;
  std::string MarkerMatch;
  std::string AltName;
  std::string DataMask;
  std::string StoreDir;   // the installer store, such as C:\Veks
  std::string Installer;  // file name of the chosen installer
  std::string InstDir;    // the chosen installation folder
  std::string DataDir;    // name of the chosen data folder within InstDir
  std::string Disk;       // "C" to "Z"
  std::string ProgItem;   // full text of the chosen catalogue item
  std::string Stem;
  std::string Marker;
  std::string PifName;    // path of the PIF file written last
};

}  // namespace selection
