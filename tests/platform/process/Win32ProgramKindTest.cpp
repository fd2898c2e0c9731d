// Telling programs apart on Windows, by the same table as on the POSIX host: there is no execute
// bit, so what the POSIX host would start as a host program is none here.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors/Errors.h"
#include "platform/process/ProgramKind.h"
#include "platform/process/ProgramKindCases.h"
#include "support/Win32Programs.h"

using namespace platform;

namespace {

class Win32ProgramKindTest : public ::testing::TestWithParam<KindCase> {
 protected:
  testsupport::Win32TempFolder folder_;
};

}  // namespace

TEST_P(Win32ProgramKindTest, ByItsBytesAndName) {
  const KindCase& c = GetParam();
  const std::wstring name = testsupport::WideOf(c.name);
  folder_.Write(name, c.bytes);
  ProgramKind kind = ProgramKind::kHost;
  std::string head;
  ASSERT_EQ(KindOfProgram(testsupport::Utf8Of(folder_.Wide(name)), kind, head), 0);
  const ProgramKind expected = c.kind == ProgramKind::kHost ? ProgramKind::kNone : c.kind;
  EXPECT_EQ(static_cast<int>(kind), static_cast<int>(expected));
  EXPECT_EQ(head, c.bytes.substr(0, 512));
}

INSTANTIATE_TEST_SUITE_P(Files, Win32ProgramKindTest, ::testing::ValuesIn(kProgramKinds),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Win32ProgramKindErrorTest, KindOfAMissingFileIsAnError) {
  testsupport::Win32TempFolder folder;
  ProgramKind kind;
  std::string head;
  EXPECT_EQ(KindOfProgram(testsupport::Utf8Of(folder.Wide(L"nie-ma.exe")), kind, head), kFileNotFound);
  EXPECT_EQ(KindOfProgram(testsupport::Utf8Of(folder.Wide(L"brak\\nie-ma.exe")), kind, head), kPathNotFound);
}
