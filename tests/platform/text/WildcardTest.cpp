#include <gtest/gtest.h>

#include "platform/text/Cp1250.h"
#include "platform/text/Wildcard.h"
#include "support/CaseName.h"

using namespace platform;
using namespace platform::literals;

struct WildCase {
  const char* pattern;  // UTF-8
  const char* name;     // UTF-8
  bool matches;
};

void PrintTo(const WildCase& c, std::ostream* os) {
  *os << '"' << c.pattern << "\" vs \"" << c.name << "\" " << (c.matches ? "match" : "no match");
}

class WildcardTest : public ::testing::TestWithParam<WildCase> {};

TEST_P(WildcardTest, MatchesAsWindowsDoes) {
  const WildCase& c = GetParam();
  EXPECT_EQ(Wildcard(Utf8ToCp1250(c.pattern)).Matches(Utf8ToCp1250(c.name)), c.matches)
      << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WildcardTest,
    ::testing::Values(
        // "*.*" and "*" take every name, with or without a dot
        WildCase{"*.*", "VJa.exe", true}, WildCase{"*.*", "README", true}, WildCase{"*.*", ".", true},
        WildCase{"*.*", "..", true}, WildCase{"*", "a.b.c", true},
        // "*" runs, "?" exactly one character
        WildCase{"VJC*.exe", "VJC-1-20.exe", true}, WildCase{"VJC*.exe", "VJC.exe", true},
        WildCase{"VJC*.exe", "VJC-1-20.exe.bak", false}, WildCase{"VJC*.exe", "VGL.exe", false},
        WildCase{"*.?JC", "dane.AJC", true}, WildCase{"*.?JC", "dane.JC", false}, WildCase{"*.?JC", "dane.ABJC", false},
        WildCase{"a?c", "abc", true}, WildCase{"a?c", "ac", false}, WildCase{"a*b*c", "aXXbYYc", true},
        WildCase{"a*b*c", "aXXbYY", false}, WildCase{"*c", "abcabc", true},
        // letter case is ignored, Polish letters included
        WildCase{"vja.EXE", "VJa.exe", true}, WildCase{"ŻÓŁW*", "żółwik", true}, WildCase{"ąćęłńóśźż", "ĄĆĘŁŃÓŚŹŻ", true},
        WildCase{"zolw", "żółw", false},
        // trailing "." : names without an extension
        WildCase{"*.", "README", true}, WildCase{"*.", "a.txt", false}, WildCase{"Kosz*.", "Kosz-aa", true},
        WildCase{"abc.", "abc", true}, WildCase{"abc.", "abc.d", false},
        // "X.*" also matches X itself
        WildCase{"X.*", "X", true}, WildCase{"X.*", "x.pif", true}, WildCase{"X.*", "XY", false},
        WildCase{"Faktury.#", "faktury.#", true}, WildCase{"Faktury.#", "Faktury.#1", false},
        // "?" also matches nothing at the end of the name or just before a dot
        WildCase{"??", "a", true}, WildCase{"??", "ab", true}, WildCase{"??", "abc", false},
        WildCase{"*.b0?", "x.b0", true}, WildCase{"*.b0?", "x.b01", true}, WildCase{"*.b0?", "x.b012", false},
        WildCase{"?.?", "a", true}, WildCase{"?.?", "a.b", true}, WildCase{"?.?", "ab", false},
        WildCase{"a??.txt", "a.txt", true}, WildCase{"a?b", "a.b", false}, WildCase{"?", "", true},
        // trailing dots: a name without an extension
        WildCase{"abc..", "abc", true}, WildCase{"abc..", "abc.d", false}, WildCase{"*..", "README", true},
        // every letter of the code page folds
        WildCase{"ČÉ*.TXT", "čéöř.txt", true}, WildCase{"STRAßE", "straße", true}, WildCase{"ŐŰ?", "őűx", true}),
    [](const auto& info) {
      return testsupport::CaseName(std::string(info.param.pattern) + " vs " + info.param.name);
    });
