#include <gtest/gtest.h>

#include "platform/text/Cp1250.h"
#include "selection/Discovery.h"

using namespace platform::literals;

namespace {

struct MaskCase {
  std::string mask;
  std::string name;
  bool match;
};

TEST(MaskMatch, Table) {
  const std::string any4 = std::string("!?") + "?!";
  const MaskCase cases[] = {
      {"!JC!", "!JC!", true},
      {"!JC!", "!jc!", true},    // case of a to z ignored
      {"!jc!", "!JC!", true},
      {"!JC!", "!JC", false},    // a shorter name needs "?" in the rest of the mask
      {"!JC!", "!JC!x", false},  // longer than the mask
      {"!JC!", "!GL!", false},
      {"!JC!", "", false},
      {any4, "!GL!", true},
      {any4, "!ab!", true},
      {any4, "!!!!", true},
      {any4, "!G!", false},      // the last mask character is "!", not "?"
      {any4, "!GLX!", false},
      {any4, "GL!!", false},
      {any4, "!GL", false},
      {"AB??", "AB", true},      // a trailing "?" also stands for no character
      {"AB??", "ABC", true},
      {"AB??", "ABCD", true},
      {"AB??", "ABCDE", false},
      {"A?C", "AC", false},      // "?" inside the mask takes one character
      {"A*", "AB", false},       // "*" is no wildcard here
      {"A*", "A*", true},
      {"", "", true},
      {"!ĄĆ!"_w, "!ąć!"_w, false},  // only a to z are raised
      {"!ĄĆ!"_w, "!ĄĆ!"_w, true},
      {any4, "!ąć!"_w, true},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(selection::MaskMatch(c.mask, c.name), c.match) << "mask " << c.mask << " name " << c.name;
}

}  // namespace
