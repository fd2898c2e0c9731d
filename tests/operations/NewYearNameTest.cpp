/*
 * Checks the helpers that name a new year's data folder. YearTextsOf turns a time into four-digit,
 * two-digit, previous and next year texts by stepping characters, so the digits can leave 0..9.
 * DeriveNewName takes a bare data folder name and those texts and picks the new name and year.
 * CleanDataDir cuts a list entry down to that bare name, IsFolderName tests a candidate against
 * Windows name rules, and ShortDate writes a date as yy-mm-dd.
 */
#include <gtest/gtest.h>

#include "operations/YearName.h"
#include "platform/text/Cp1250.h"
#include "support/CaseName.h"

using namespace operations;
using namespace platform::literals;

namespace {

// Only the year varies between cases; every other field is held fixed.
platform::LocalTime InYear(int year) { return {year, 12, 31, 23, 59, 58}; }

struct YearTextsCase {
  int year;
  const char* full;
  const char* shortYear;
  const char* prev;
  const char* next;
};
// Prints only the year, so a failing case is named by it.
void PrintTo(const YearTextsCase& c, std::ostream* os) { *os << c.year; }


class YearTextsTest : public ::testing::TestWithParam<YearTextsCase> {};

// Previous and next are each one character step on the last digit, with a borrow or carry into the
// tens: 2000 gives '0'-1 = '/' before '9', and 2099 gives '9'+1 = ':' before '0'.
TEST_P(YearTextsTest, DigitArithmetic) {
  const auto& c = GetParam();
  const auto t = YearTextsOf(InYear(c.year));
  EXPECT_EQ(t.FullYear, c.full);
  EXPECT_EQ(t.ShortYear, c.shortYear);
  EXPECT_EQ(t.PrevYear, c.prev);
  EXPECT_EQ(t.NextYear, c.next);
}

// Past the ends of a century the digits step outside 0..9, as character arithmetic does.
INSTANTIATE_TEST_SUITE_P(Table, YearTextsTest,
                         ::testing::Values(YearTextsCase{2024, "2024", "24", "23", "25"},
                                           YearTextsCase{2029, "2029", "29", "28", "30"},
                                           YearTextsCase{2030, "2030", "30", "29", "31"},
                                           YearTextsCase{2010, "2010", "10", "09", "11"},
                                           YearTextsCase{2000, "2000", "00", "/9", "01"},
                                           YearTextsCase{2099, "2099", "99", "98", ":0"}),
                         [](const auto& info) { return "Year" + std::to_string(info.param.year); });

struct NameCase {
  int year;
  const char* dataDir;
  const char* newName;
  const char* fullYear;
};
// Prints the year and folder name, so a failing row is told apart from others of the same year.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.year << " " << c.dataDir; }


class NewNameTest : public ::testing::TestWithParam<NameCase> {};

// Rules are tried in order: the previous two-digit year anywhere in the name, then the current
// one, then the last byte raised by one. In the last case FullYear ends with that byte, so "firma"
// gives "firmb" and "202b".
TEST_P(NewNameTest, FirstCaseThatApplies) {
  const auto& c = GetParam();
  const auto n = DeriveNewName(c.dataDir, YearTextsOf(InYear(c.year)));
  EXPECT_EQ(n.NewName, c.newName);
  EXPECT_EQ(n.FullYear, c.fullYear);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewNameTest,
    ::testing::Values(
        // previous year in the name
        NameCase{2024, "dane23", "dane24", "2024"}, NameCase{2024, "dane2023", "dane2024", "2024"},
        NameCase{2024, "23", "24", "2024"},
        // the first occurrence only
        NameCase{2024, "23dane23", "24dane23", "2024"},
        // the previous year wins over the current one wherever it stands
        NameCase{2024, "24-23", "24-24", "2024"},
        // current year in the name
        NameCase{2024, "dane24", "dane25", "2025"}, NameCase{2024, "2024", "2025", "2025"},
        // neither: the last character raised in the code page
        NameCase{2024, "rok4", "rok5", "2025"}, NameCase{2024, "firma", "firmb", "202b"},
        NameCase{2024, "rok9", "rok:", "202:"}, NameCase{2024, "firmz", "firm{", "202{"},
        // the turn of a decade
        NameCase{2029, "dane29", "dane30", "2030"}, NameCase{2030, "dane29", "dane30", "2030"},
        NameCase{2029, "dane28", "dane29", "2029"}, NameCase{2030, "dane30", "dane31", "2031"}),
    [](const auto& info) {
      // CaseName turns the year and folder name, which may hold dashes or spaces, into a legal
      // test name.
      return testsupport::CaseName(std::to_string(info.param.year) + " " + info.param.dataDir);
    });

TEST(NewName, PolishLastLetterIsRaisedInTheCodePage) {
  // ą is B9 in Windows-1250; the next byte, BA, is ş.
  const auto n = DeriveNewName("firmą"_w, YearTextsOf(InYear(2024)));
  // FullYear takes the same raised byte as its last character.
  EXPECT_EQ(n.NewName, "firmş"_w);
  EXPECT_EQ(n.FullYear, "202ş"_w);
}

// 0xFF plus one wraps to 0 in a byte, so "a\xFF" becomes "a" and a NUL.
TEST(NewName, LastByteFFWrapsToAControlCharacterThatNoFolderTakes) {
  const auto n = DeriveNewName(std::string("a\xFF"), YearTextsOf(InYear(2024)));
  // Built with an explicit length, because a plain C string literal would end at the NUL.
  EXPECT_EQ(n.NewName, std::string("a\0", 2));
  EXPECT_FALSE(IsFolderName(n.NewName));
}

struct CleanCase {
  const char* in;
  const char* out;
};
void PrintTo(const CleanCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }


class CleanDataDirTest : public ::testing::TestWithParam<CleanCase> {};

// Leading spaces go, then everything from the first space on, so an entry with a trailing
// parenthesised note keeps only its folder name.
TEST_P(CleanDataDirTest, BareName) { EXPECT_EQ(CleanDataDir(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(Table, CleanDataDirTest,
                         ::testing::Values(CleanCase{"dane23", "dane23"}, CleanCase{"   dane23", "dane23"},
                                           CleanCase{"  dane23   (A.DJC 12 B 24-01-02)", "dane23"},
                                           CleanCase{"dane23 x", "dane23"}, CleanCase{"    ", ""},
                                           CleanCase{"", ""}),
                         [](const auto& info) {
                           // Cases that differ only in their spaces: the case number keeps their names apart.
                           return "Case" + std::to_string(info.index) + "_" + testsupport::CaseName(info.param.in);
                         });

TEST(CleanDataDir, EverythingAfterTheFirstSpaceGoesHoweverLong) {
  // 300 trailing characters show that the cut does not depend on length.
  EXPECT_EQ(CleanDataDir("dane23 " + std::string(300, 'x')), "dane23");
}

struct FolderNameCase {
  // A std::string rather than a C string, so a name with an embedded NUL can be tested.
  std::string name;
  bool ok;
};
// PrintToString escapes control bytes, so tab, 0x1F and NUL cases print readably.
void PrintTo(const FolderNameCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.name); }


class IsFolderNameTest : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(IsFolderNameTest, WindowsRules) { EXPECT_EQ(IsFolderName(GetParam().name), GetParam().ok); }

// "firm{" passes but "rok:" fails, so only some names from the raise-the-last-byte rule can become
// folders. Bytes below 0x20 and the reserved marks fail; Polish letters in Windows-1250 pass.
INSTANTIATE_TEST_SUITE_P(
    Table, IsFolderNameTest,
    ::testing::Values(FolderNameCase{"dane24", true}, FolderNameCase{"firm{", true},
                      FolderNameCase{"zażółć"_w, true}, FolderNameCase{"a-b.c", true}, FolderNameCase{"", false},
                      FolderNameCase{"rok:", false}, FolderNameCase{"a\\b", false}, FolderNameCase{"a/b", false},
                      FolderNameCase{"a*", false}, FolderNameCase{"a?", false}, FolderNameCase{"a\"", false},
                      FolderNameCase{"a<", false}, FolderNameCase{"a>", false}, FolderNameCase{"a|", false},
                      FolderNameCase{"a\t", false}, FolderNameCase{"a\x1F", false},
                      FolderNameCase{std::string("a\0", 2), false}),
    [](const auto& info) { return testsupport::CaseName(platform::Cp1250ToUtf8(info.param.name)); });

TEST(ShortDate, TwoDigitsEach) {
  EXPECT_EQ(ShortDate({2024, 3, 5, 0, 0, 0}), "24-03-05");
  EXPECT_EQ(ShortDate({2007, 12, 31, 23, 59, 59}), "07-12-31");
}

}  // namespace
