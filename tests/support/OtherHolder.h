#pragma once
// A second, real process that holds a file as another window of the tool would (vomar_hold), so
// that tests see what a run does while another holds what it wants, and after the holder died.

#include <string>

#include "platform/text/Cp1250.h"
#include "support/HelperProcess.h"

namespace testsupport {

class OtherHolder : public HelperProcess {
 public:
  // Starts the holder over one drive (the test's letter and the host root it stands for) and waits
  // until it tells how the hold went: "held", or "error N".
  OtherHolder(char letter, const std::string& hostRoot, const std::string& winPath)
      : HelperProcess(VOMAR_HOLD_PROGRAM, {std::string(1, letter), hostRoot, platform::Cp1250ToUtf8(winPath)}) {}
};

}  // namespace testsupport
