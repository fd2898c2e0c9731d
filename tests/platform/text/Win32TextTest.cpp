// The Win32 host's names in the tool's form: each name Windows lists leads back to exactly itself,
// and an escape that Windows would read as another name leads nowhere.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors/Errors.h"
#include "platform/text/Win32Text.h"
#include "support/CaseName.h"

using namespace platform;

namespace {

struct NameCase {
  const char* what;
  std::wstring listed;  // as Windows lists it
  std::string form;     // as the tool carries it
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class Win32NameForm : public ::testing::TestWithParam<NameCase> {};

TEST_P(Win32NameForm, ListedNameAndItsFormLeadToEachOther) {
  const NameCase& c = GetParam();
  EXPECT_EQ(ToolNameOfWide(c.listed), c.form);
  std::wstring back;
  ASSERT_EQ(WideOfToolPath("C:\\d\\" + c.form, back), kOk);
  EXPECT_EQ(back, L"C:\\d\\" + c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Win32NameForm,
    ::testing::Values(NameCase{"polish letters stay text", L"Ksi\u0119gowo\u015b\u0107", "Ksi\xEAgowo\x9C\xE6"},
                      NameCase{"a letter beyond the code page", L"a\u65E5b.txt", "a\x81" "65E5b.txt"},
                      NameCase{"a letter past U+FFFF", L"x\U0001F600", "x\x81" "D83D\x81" "DE00"},
                      NameCase{"an unpaired surrogate", std::wstring(L"a") + wchar_t(0xDC41), "a\x81" "DC41"}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// Windows strips a trailing dot and takes "?" as a wildcard: such an escape would name another file.
TEST(Win32NameForm, EscapesWindowsWouldReadAsAnotherNameAreRefused) {
  for (const char* path : {"C:\\d\\raport\x81" "002E", "C:\\d\\a\x81" "003Fb", "C:\\d\\a\x81" "003A", "C:\\d\\\x81" "0009",
                           "C:\\d\\a\x81" "zz"}) {
    std::wstring wide;
    EXPECT_EQ(WideOfToolPath(path, wide), kInvalidName) << path;
  }
}

}  // namespace
