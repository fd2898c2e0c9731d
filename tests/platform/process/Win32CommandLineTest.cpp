// Command lines on Windows: every argument the tool hands a program comes back whole from the
// program's own reading of its command line (CommandLineToArgvW, as the C runtime reads it).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/process/Win32CommandLine.h"
#include "support/Win32Programs.h"

using namespace platform;

namespace {

struct ArgumentCase {
  const char* label;
  std::wstring argument;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.label; }

const ArgumentCase kArguments[] = {
    {"plain", L"--start"},
    {"empty", L""},
    {"path_with_spaces", L"C:\\Program Files\\Vomar\\VJC.exe"},
    {"folder_ending_in_a_backslash", L"C:\\Pobrane pliki\\"},
    {"root", L"C:\\"},
    {"quote_inside", L"powiedz \"tak\""},
    {"backslashes_before_a_quote", L"a\\\\\"b"},
    {"tab", L"a\tb"},
    {"polish_letters", L"E:\\Księgowość\\Zażółć.bat"},
};

class Win32CommandLineTest : public ::testing::TestWithParam<ArgumentCase> {};

}  // namespace

TEST_P(Win32CommandLineTest, ComesBackWhole) {
  const std::wstring& argument = GetParam().argument;
  EXPECT_EQ(testsupport::ArgvOf(CommandLineOf({L"C:\\program.exe", argument, L"-noconsole"})),
            (std::vector<std::wstring>{L"C:\\program.exe", argument, L"-noconsole"}))
      << testsupport::Utf8Of(QuoteArgument(argument));
}

INSTANTIATE_TEST_SUITE_P(Arguments, Win32CommandLineTest, ::testing::ValuesIn(kArguments),
                         [](const auto& info) { return std::string(info.param.label); });
