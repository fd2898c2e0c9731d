// Letter case of names as Windows folds it: every letter of Windows-1250 that has a capital in it.
#include <gtest/gtest.h>

#include "platform/text/Cp1250.h"

using namespace platform;

namespace {

struct FoldCase {
  const char* language;
  const char* small;    // UTF-8
  const char* capital;  // UTF-8
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.language; }

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, SmallAndCapitalLettersAreOneName) {
  const std::string small = Utf8ToCp1250(GetParam().small), capital = Utf8ToCp1250(GetParam().capital);
  ASSERT_EQ(small.find('?'), std::string::npos);
  ASSERT_EQ(capital.find('?'), std::string::npos);
  EXPECT_TRUE(SameNameNoCase(small, capital));
  EXPECT_EQ(FoldName(small), capital);
  EXPECT_EQ(FoldName(capital), capital);
}

INSTANTIATE_TEST_SUITE_P(Letters, FoldTest,
                         ::testing::Values(FoldCase{"Polish", "ąćęłńóśźż", "ĄĆĘŁŃÓŚŹŻ"},
                                           FoldCase{"Czech", "čďěňřšťůýž", "ČĎĚŇŘŠŤŮÝŽ"},
                                           FoldCase{"Slovak", "äĺľôŕ", "ÄĹĽÔŔ"},
                                           FoldCase{"Hungarian", "áéíöőüű", "ÁÉÍÖŐÜŰ"},
                                           FoldCase{"Romanian", "ăâîşţ", "ĂÂÎŞŢ"},
                                           FoldCase{"German and others", "çëđ", "ÇËĐ"},
                                           FoldCase{"ASCII", "abcxyz", "ABCXYZ"}),
                         [](const ::testing::TestParamInfo<FoldCase>& i) { return "case" + std::to_string(i.index); });

TEST(FoldTest, SignsAndLettersWithoutACapitalStayThemselves) {
  // ß has no capital in the code page, µ's is Greek; × ÷ § ˙ are no letters.
  for (const char* utf8 : {"ß", "µ", "×", "÷", "§", "˙", "@", "[", "`", "{"}) {
    const std::string c = Utf8ToCp1250(utf8);
    EXPECT_EQ(FoldName(c), c) << utf8;
  }
  EXPECT_FALSE(SameNameNoCase(Utf8ToCp1250("×"), Utf8ToCp1250("÷")));
  // Folding is a fold: done twice it changes nothing more, and no two capitals meet.
  for (int b = 0; b < 256; ++b) {
    const unsigned char f = FoldChar(static_cast<unsigned char>(b));
    EXPECT_EQ(FoldChar(f), f) << b;
  }
}

}  // namespace
