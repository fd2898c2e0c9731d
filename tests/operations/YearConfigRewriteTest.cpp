/*
 * Checks the yearly rewrite of a folder list. Each line with a comma directly before the old
 * folder name, matched ignoring case of a to z only, keeps its place and gets a twin before it:
 * the text up to that comma plus the new name. With vgl, an "8,<new name>" line also follows it.
 * HoldsNewYear tells whether a list already has those twins, so a second run adds nothing. Table
 * rows name themselves through CaseName and PrintTo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/YearConfig.h"
#include "platform/text/Cp1250.h"
#include "support/CaseName.h"

using namespace operations;
using namespace platform::literals;
using Lines = std::vector<std::string>;

namespace {

struct RewriteCase {
  const char* what;
  Lines in;
  // vgl asks for the extra "8," line after each matched line.
  bool vgl;
  Lines out;
};
// gtest prints this label for a failing parameter instead of a dump of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.what; }


class YearConfigRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(YearConfigRewriteTest, DataDane23NewDane24) {
  const auto& c = GetParam();
  // Every row rewrites old name "dane23" into "dane24".
  EXPECT_EQ(RewriteYearConfig(c.in, "dane23", "dane24", c.vgl), c.out) << c.what;
}

// Example: "1,DANE23" matches "dane23" after its first comma, so "1,dane24" is inserted before it,
// plus "8,dane24" after it when vgl is set. In "7,x,dane23,y,..." the first match is after "7,x",
// so the twin is "7,x,dane24" and the rest is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, YearConfigRewriteTest,
    ::testing::Values(
        RewriteCase{"worked example", {"1,DANE23", "2,INNE"}, false, {"1,dane24", "1,DANE23", "2,INNE"}},
        RewriteCase{"worked example, VGL", {"1,DANE23", "2,INNE"}, true,
                    {"1,dane24", "1,DANE23", "8,dane24", "2,INNE"}},
        RewriteCase{"other letter case", {"1,Dane23"}, false, {"1,dane24", "1,Dane23"}},
        RewriteCase{"no comma before the name", {"1 DANE23", "dane23"}, false, {"1 DANE23", "dane23"}},
        RewriteCase{"a longer name that begins with the old one", {"3,DANE235"}, false, {"3,dane24", "3,DANE235"}},
        RewriteCase{"the first comma match; the rest of the line dropped from the twin",
                    {"7,x,dane23,y,DANE23;opis"}, false, {"7,x,dane24", "7,x,dane23,y,DANE23;opis"}},
        RewriteCase{"an empty file reads as one empty line", {""}, true, {""}},
        RewriteCase{"Polish letters are not folded", {"1,DANE23Ą"_w, "1,DANĄ23"_w}, false,
                    {"1,dane24", "1,DANE23Ą"_w, "1,DANĄ23"_w}},
        RewriteCase{"every matching line, each with its twin", {"1,dane23", "2,x", "3,DANE23"}, true,
                    {"1,dane24", "1,dane23", "8,dane24", "2,x", "3,dane24", "3,DANE23", "8,dane24"}}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST(YearConfigRewrite, PolishNameMatchesOnlyInItsOwnCaseOfPolishLetters) {
  // Only a to z are upper-cased for the comparison.
  const YearConfigRewrite r("księgi23"_w, "księgi24"_w, false);
  // "księgi23" upper-cased with a to z only is "KSIęGI23". The line spelt that way matches, while
  // "KSIĘGI23" with a capital Ę does not and gets no twin.
  EXPECT_EQ(r.Lines("1,KSIęGI23"_w), (Lines{"1,księgi24"_w, "1,KSIęGI23"_w}));
  EXPECT_EQ(r.Lines("1,KSIĘGI23"_w), (Lines{"1,KSIĘGI23"_w}));
}


// ---- a list an earlier run already rewrote ----

struct HoldsCase {
  const char* what;
  Lines list;
  bool vgl;
  // The expected answer of HoldsNewYear for the list.
  bool holds;
};
void PrintTo(const HoldsCase& c, std::ostream* os) { *os << c.what; }

class YearConfigHoldsTest : public ::testing::TestWithParam<HoldsCase> {};

TEST_P(YearConfigHoldsTest, DataDane23NewDane24) {
  const auto& c = GetParam();
  EXPECT_EQ(YearConfigRewrite("dane23", "dane24", c.vgl).HoldsNewYear(c.list), c.holds) << c.what;
}

// A list holds the new year only when each line naming the old folder has its twin with the same
// prefix directly before it, and with vgl its "8," line after. Capitals in the twin are accepted.
// A list with no such line does not hold.
INSTANTIATE_TEST_SUITE_P(
    Table, YearConfigHoldsTest,
    ::testing::Values(
        HoldsCase{"the list as it was", {"1,DANE23", "2,INNE"}, false, false},
        HoldsCase{"rewritten", {"1,dane24", "1,DANE23", "2,INNE"}, false, true},
        HoldsCase{"rewritten, VGL", {"1,dane24", "1,DANE23", "8,dane24", "2,INNE"}, true, true},
        HoldsCase{"rewritten for another program, VGL lacks its 8 entry", {"1,dane24", "1,DANE23", "2,INNE"}, true,
                  false},
        HoldsCase{"written in capitals since", {"1,DANE24", "1,DANE23", "8,DANE24"}, true, true},
        HoldsCase{"one of two lines still without its twin", {"1,dane24", "1,DANE23", "3,DANE23"}, false, false},
        HoldsCase{"the twin elsewhere than just before", {"1,dane24", "2,INNE", "1,DANE23"}, false, false},
        HoldsCase{"the twin for another prefix", {"2,dane24", "1,DANE23"}, false, false},
        HoldsCase{"no line names the old folder", {"1,dane24", "2,INNE"}, false, false},
        HoldsCase{"an empty list", {""}, true, false}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// Whatever the list, its rewrite holds the new year exactly when a line names the old folder, so
// that a second run never adds a line again; also for names with a comma, whose twins name the
// old folder themselves.
TEST(YearConfigHolds, EveryRewriteHoldsItsNewYear) {
  struct Case {
    std::string dataDir, newName;
    Lines list;
  };
  for (const Case& c : {Case{"dane23", "dane24", {"1,DANE23", "2,INNE", "3,dane23"}},
                        Case{"a,a", "a,b", {"1,a,a", "2,A,A,a,a", "x"}},
                        Case{"a", "b", {",a,a", ",a"}},
                        Case{"dane23", "dane24", {"1,dane24", "1,DANE23"}}})
    for (bool vgl : {false, true}) {
      // Built with the same folder names and vgl as the rewrite, so check and rewrite apply the
      // same matching.
      const YearConfigRewrite r(c.dataDir, c.newName, vgl);
      EXPECT_TRUE(r.HoldsNewYear(RewriteYearConfig(c.list, c.dataDir, c.newName, vgl))) << c.dataDir << vgl;
    }
}

}  // namespace
