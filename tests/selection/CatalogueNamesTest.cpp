// Names derived from every catalogue item, without a window.
#include <gtest/gtest.h>

#include "ProgramNames.h"
#include "selection/Catalogue.h"

namespace {

using selection::Choices;

using Names = seltest::ProgramNames;
const auto& kNames = seltest::kProgramNames;

void Derive(Choices& c, const std::string& item) {
  c.MarkerMatch.clear();
  c.ProgItem = item;
  c.Prog = item.substr(0, 3);
  for (std::string_view key : selection::kNameKeys) selection::DeriveNames(c, key);
}

void ExpectNames(const Choices& c, const Names& n) {
  EXPECT_EQ(c.Prog, n.code);
  EXPECT_EQ(c.MainCode, n.mainCode);
  EXPECT_EQ(c.AltName, n.exeName);
  EXPECT_EQ(c.ExeName, n.exeName);
  EXPECT_EQ(c.Stem, n.stem);
  EXPECT_EQ(c.Marker, n.marker);
  EXPECT_EQ(c.MarkerMatch, n.marker);
  EXPECT_EQ(c.DataMask, n.dataMask);
}

TEST(CatalogueNames, EveryItemDerivesItsNames) {
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(kNames[i].code);
    Choices c;
    Derive(c, selection::CatalogueItems()[i]);
    ExpectNames(c, kNames[i]);
  }
}

// Every pair of items, one chosen after the other: nothing of the first choice remains.
TEST(CatalogueNames, AChoiceAfterAnotherRewritesEveryName) {
  for (std::size_t first = 0; first < 10; ++first)
    for (std::size_t second = 0; second < 10; ++second) {
      SCOPED_TRACE(std::string(kNames[first].code) + " then " + kNames[second].code);
      Choices c;
      Derive(c, selection::CatalogueItems()[first]);
      Derive(c, selection::CatalogueItems()[second]);
      ExpectNames(c, kNames[second]);
    }
}

TEST(CatalogueNames, ItemTextsStartWithTheirCode) {
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(selection::CatalogueItems()[i].substr(0, 3), kNames[i].code);
  EXPECT_EQ(selection::CatalogueItems()[6].substr(0, 4), "VDU ");  // one space only, still VDU
}

// A code that matches no key leaves the names of the last key tried and keeps the earlier
// executable and mask.
TEST(CatalogueNames, ACodeWithoutKeyLeavesTheLastKeysNames) {
  Choices c;
  Derive(c, selection::CatalogueItems()[4]);
  Derive(c, "XYZ   none");
  EXPECT_EQ(c.MarkerMatch, "");
  EXPECT_EQ(c.AltName, "VQi");
  EXPECT_EQ(c.Stem, "QE");
  EXPECT_EQ(c.Marker, "!QE!");
  EXPECT_EQ(c.MainCode, "VQE");
  EXPECT_EQ(c.ExeName, "VJa.exe");
  EXPECT_EQ(c.DataMask, "*.?JC");
}

TEST(CatalogueNames, KeysAreComparedWithLetterCase) {
  Choices c;
  Derive(c, "VJc   lower case");  // neither VJC nor VJa
  EXPECT_EQ(c.MarkerMatch, "");
  Derive(c, "Vgi   lower case");
  EXPECT_EQ(c.MarkerMatch, "");
}

TEST(CatalogueNames, AMatchStopsTheLaterKeys) {
  Choices c;
  c.Prog = "VJC";
  c.MarkerMatch = "!XX!";  // as if an earlier key had matched
  c.MainCode = "kept";
  selection::DeriveNames(c, "JaC");
  EXPECT_EQ(c.MainCode, "kept");
  EXPECT_EQ(c.MarkerMatch, "!XX!");
}

}  // namespace
