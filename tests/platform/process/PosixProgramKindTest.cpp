// Telling programs apart by their first bytes: Windows programs go to wine, DOS programs to the DOS
// machine, scripts to their interpreter.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/files/FileSystemFixture.h"
#include "platform/process/ProgramKind.h"
#include "platform/process/ProgramKindCases.h"

using namespace platform;

namespace {

class ProgramKindTest : public FileSystemTest, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

TEST_P(ProgramKindTest, ByItsBytesAndName) {
  const KindCase& c = GetParam();
  drives_.WriteFile("C:\\" + c.name, c.bytes);
  const std::string host = Host("C:\\" + c.name);
  ASSERT_EQ(chmod(host.c_str(), c.executable ? 0755 : 0644), 0);
  ProgramKind kind = ProgramKind::kHost;
  std::string head;
  ASSERT_EQ(KindOfProgram(host, kind, head), 0);
  EXPECT_EQ(static_cast<int>(kind), static_cast<int>(c.kind));
  EXPECT_EQ(head, c.bytes.substr(0, 512));
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramKindTest, ::testing::ValuesIn(kProgramKinds),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileSystemTest, KindOfAMissingFileIsAnError) {
  ProgramKind kind;
  std::string head;
  EXPECT_EQ(KindOfProgram(Host("C:\\nie-ma.exe"), kind, head), kFileNotFound);
}

// A pipe under an installer's name is no program, and is told at once rather than read for ever.
TEST_F(FileSystemTest, KindOfAPipeIsAnErrorAtOnce) {
  const std::string host = Host("C:\\VJC-1-20.exe");
  ASSERT_EQ(mkfifo(host.c_str(), 0755), 0);
  ProgramKind kind;
  std::string head;
  EXPECT_EQ(KindOfProgram(host, kind, head), kCantAccessFile);
}
