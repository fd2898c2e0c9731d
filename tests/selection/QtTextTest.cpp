// The border between the tool's text and Qt's: escapes (NameForm.h) show as the characters they
// carry, and characters the code page lacks come back as the same escapes.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "selection/QtText.h"

using selection::FromQ;
using selection::ToQ;

namespace {

struct BorderCase {
  const char* what;
  std::string text;   // the tool's
  QString shown;
  bool comesBack;     // FromQ of what is shown gives the text again
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.what; }

class QtBorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(QtBorderTest, ShowsTheRealCharacters) {
  const BorderCase& c = GetParam();
  EXPECT_EQ(ToQ(c.text), c.shown);
  EXPECT_EQ(FromQ(c.shown) == c.text, c.comesBack);
}

const std::string E = "\x81";

INSTANTIATE_TEST_SUITE_P(
    Table, QtBorderTest,
    ::testing::Values(BorderCase{"Polish", "\xBF\xF3\xB3w", QString::fromUtf8("żółw"), true},
                      BorderCase{"Cyrillic", E + "0417" + E + "0432", QString::fromUtf8("Зв"), true},
                      BorderCase{"PastTheFirstPlane", "a" + E + "D83D" + E + "DE00", QString::fromUtf8("a😀"), true},
                      // What a name escapes only as a name shows as it is, and reads back as text.
                      BorderCase{"TrailingSpaceOfAName", "a" + E + "0020", QString::fromUtf8("a "), false},
                      BorderCase{"ByteThatIsNoUtf8", "a" + E + "DCEA", QString::fromUtf8("a\xEF\xBF\xBD"), false},
                      BorderCase{"LineBreakInAName", "a" + E + "000Ab", QString::fromUtf8("a\xEF\xBF\xBD" "b"), false},
                      BorderCase{"UndefinedByte", "a\x83", QString::fromUtf8("a?"), false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
