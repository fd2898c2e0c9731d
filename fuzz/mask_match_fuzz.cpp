// The marker mask of installation discovery: "?" is any one character and, at the end of the mask,
// also none; letters a to z match in either case.
#include "FuzzSupport.h"
#include "platform/text/Cp1250.h"
#include "selection/Discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string mask = in.Until('\0');
  const std::string name = in.Rest();

  const bool match = selection::MaskMatch(mask, name);
  if (match) FUZZ_CHECK(name.size() <= mask.size());
  FUZZ_CHECK(match == selection::MaskMatch(mask, platform::UpperAZ(name)));
  FUZZ_CHECK(match == selection::MaskMatch(platform::UpperAZ(mask), name));
  FUZZ_CHECK(selection::MaskMatch(name, name));
  // Every character of the mask either matches its place in the name or is a "?"; past the name
  // only "?" may follow.
  bool expected = name.size() <= mask.size();
  for (std::size_t i = 0; expected && i < mask.size(); ++i) {
    if (mask[i] == '?') continue;
    expected = i < name.size() && platform::UpperAZ(mask.substr(i, 1)) == platform::UpperAZ(name.substr(i, 1));
  }
  FUZZ_CHECK(match == expected);
  // A mask of "?" only takes every name up to its length.
  FUZZ_CHECK(selection::MaskMatch(std::string(name.size() + in.Byte() % 3, '?'), name));
  return 0;
}
