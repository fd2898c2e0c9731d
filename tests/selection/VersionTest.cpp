// The version text read from one line of the maker's version page, and the local names it goes into.
#include <gtest/gtest.h>

#include "platform/text/Cp1250.h"
#include "selection/FileName.h"
#include "selection/Version.h"
#include "support/CaseName.h"

using namespace platform::literals;

namespace {

// One row of the table: the description that names the case, the page line, the program code
// searched for, and the expected text.
struct VersionCase {
  const char* what;
  std::string line;
  std::string prog;
  std::string version;  // expected; empty: no usable version line
};

// GoogleTest calls PrintTo to show a parameter, so a case is shown by its description rather than
// by its fields, one of which is a 70,000-character line.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.what; }

class VersionTextTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTextTest, ReadsTheVersion) {
  const VersionCase& c = GetParam();
  // The whole text is compared. Each expected value puts a dash before the first character and
  // turns the separator into a dash, and every lower-case o becomes a zero: "5.1o" gives "-5-10".
  EXPECT_EQ(selection::VersionText(c.line, c.prog), c.version) << c.what << ": " << c.line;
}

// 70,000 characters put the mark past 65,535, so the cases that use this filler check that
// positions in a line are not cut to 16 bits.
const std::string kLongFiller(70'000, 'x');

// In the field cases, the character after "VGL</a>" is skipped. With 18 more spaces, only "5."
// lies within the next 20 characters, so the expected text is "-5-". With 20 spaces the version
// lies outside them and nothing is found. Each row expects an empty result when a character that a
// file name may not hold falls among the first four. The _w literals carry Polish letters, which
// may stand in a name. Each description becomes the test's name through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionTextTest,
    ::testing::Values(
        VersionCase{"link then spaces, o as zero", "<td><a href=vgl.exe>VGL</a>   5.1o</td>", "VGL", "-5-10"},
        VersionCase{"plain digits", "VGL</a> 5.12</td>", "VGL", "-5-12"},
        VersionCase{"every o is a zero", "VGL</a> o.oo", "VGL", "-0-00"},
        VersionCase{"upper-case O is kept", "VGL</a> 5.1O", "VGL", "-5-1O"},
        VersionCase{"the character after the mark is skipped whatever it is", "VGL</a>X5.12", "VGL", "-5-12"},
        VersionCase{"three characters at the end of the line", "VGL</a> 5.1", "VGL", "-5-1"},
        VersionCase{"only the first four characters count", "VGL</a> 5.123456", "VGL", "-5-12"},
        VersionCase{"any separator becomes a dash", "VJC</a> 1,20", "VJC", "-1-20"},
        VersionCase{"a slash as the separator is replaced, so it is harmless", "VGL</a> 5/12", "VGL", "-5-12"},
        VersionCase{"a short version ends at a space", "VGL</a> 5.1 beta", "VGL", "-5-1"},
        VersionCase{"two characters", "VGL</a> 5.", "VGL", "-5-"},
        VersionCase{"version at the far end of the 20-character field", "VGL</a> " + std::string(18, ' ') + "5.12",
                    "VGL", "-5-"},
        VersionCase{"version past the 20-character field", "VGL</a> " + std::string(20, ' ') + "5.12", "VGL", ""},
        VersionCase{"one character of version", "VGL</a> 5", "VGL", ""},
        VersionCase{"a space as the separator", "VGL</a> 5 12", "VGL", "-5-12"},
        VersionCase{"a space as the separator, version ends at the next space", "VGL</a> 5 1 beta", "VGL", "-5-1"},
        VersionCase{"one character and spaces after it", "VGL</a> 5   x", "VGL", "-5-"},
        VersionCase{"line ends after the mark and one character", "VGL</a> ", "VGL", ""},
        VersionCase{"line ends right after the mark", "VGL</a>", "VGL", ""},
        VersionCase{"only spaces after the mark", "VGL</a>          ", "VGL", ""},
        VersionCase{"angle bracket", "VGL</a> 5.1</td>", "VGL", ""},
        VersionCase{"backslash", "VGL</a> 5.\\1", "VGL", ""},
        VersionCase{"colon", "VGL</a> 5.1:", "VGL", ""},
        VersionCase{"wildcard star", "VGL</a> 5.*1", "VGL", ""},
        VersionCase{"wildcard question mark", "VGL</a> ?.12", "VGL", ""},
        VersionCase{"quotation mark", "VGL</a> 5.1\"", "VGL", ""},
        VersionCase{"vertical bar", "VGL</a> 5.1|", "VGL", ""},
        VersionCase{"control character", "VGL</a> \t5.12", "VGL", ""},
        VersionCase{"Polish letters may stand in a name", "VGL</a> 5.1ą"_w, "VGL", "-5-1ą"_w},
        VersionCase{"the match is case-sensitive", "vgi</a> 1.23", "VGi", ""},
        VersionCase{"another program's line", "VGQ</a> 1.00", "VGL", ""},
        VersionCase{"the first mark of the line counts", "VGL</a> 5.12  VGL</a> 6.00", "VGL", "-5-12"},
        VersionCase{"a line longer than 65,535 characters", kLongFiller + "VGi</a> 2.07", "VGi", "-2-07"}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// A line counts only when the program code, matched case-sensitively, stands directly before
// "</a>". A space inside the link, a different case or a missing "</a>" each refuse the line. The
// last check puts the mark beyond 65,535 characters.
TEST(VersionLine, NeedsTheCodeDirectlyBeforeTheLinkEnd) {
  EXPECT_TRUE(selection::IsVersionLine("<a href=vjc.exe>VJC</a> 1.20", "VJC"));
  EXPECT_FALSE(selection::IsVersionLine("<a href=vjc.exe>VJC </a> 1.20", "VJC"));
  EXPECT_FALSE(selection::IsVersionLine("<a href=vjc.exe>vjc</a> 1.20", "VJC"));
  EXPECT_FALSE(selection::IsVersionLine("VJC 1.20", "VJC"));
  EXPECT_TRUE(selection::IsVersionLine(kLongFiller + "VJC</a>", "VJC"));
}

// A local name must be exactly one element: Polish letters are accepted, but empty, "." and "..",
// both slashes, a drive colon, wildcards, angle brackets, the bar, a quote and control characters
// are each rejected.
TEST(LocalName, OnlyOneElementInTheStore) {
  EXPECT_TRUE(selection::IsPlainFileName("VGL-5-10.exe"));
  EXPECT_TRUE(selection::IsPlainFileName("vxx.htm"));
  EXPECT_TRUE(selection::IsPlainFileName("VGL-5-1ą.exe"_w));
  for (const char* bad : {"", ".", "..", "a\\b.exe", "a/b.exe", "C:b.exe", "a*.exe", "a?.exe", "a<b", "a>b",
                          "a|b", "a\"b", "a\x01"})
    EXPECT_FALSE(selection::IsPlainFileName(bad)) << bad;
}

}  // namespace
