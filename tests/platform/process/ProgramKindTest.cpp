// Telling programs apart by their first bytes: Windows programs go to wine, DOS programs to the DOS
// machine, scripts to their interpreter.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/files/FileSystemFixture.h"
#include "platform/process/ProgramKind.h"

using namespace platform;

namespace {

// An MZ header of 64 bytes whose relocation table starts at `relocations` and whose offset at 0x3C
// is `at`, then `tail` placed at that offset.
std::string Mz(uint32_t at, const std::string& tail, std::size_t size = 0x100, uint16_t relocations = 0x40,
               const char* signature = "MZ") {
  std::string b(std::max<std::size_t>(size, at + tail.size()), '\0');
  b[0] = signature[0];
  b[1] = signature[1];
  std::memcpy(&b[0x18], &relocations, 2);
  std::memcpy(&b[0x3C], &at, 4);
  b.replace(at, tail.size(), tail);
  return b;
}

struct KindCase {
  const char* label;
  std::string name;
  std::string bytes;
  bool executable;
  ProgramKind kind;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }

const KindCase kKinds[] = {
    {"pe", "a.exe", Mz(0x80, std::string("PE\0\0", 4)), false, ProgramKind::kWindows},
    {"ne", "a.exe", Mz(0x80, "NE"), false, ProgramKind::kWindows},
    {"zm_pe", "a.exe", Mz(0x80, std::string("PE\0\0", 4), 0x100, 0x40, "ZM"), false, ProgramKind::kWindows},
    {"pe_far_beyond_first_block", "a.exe", Mz(0x2000, std::string("PE\0\0", 4)), false, ProgramKind::kWindows},
    // DOS-extender programs run through their DOS stub.
    {"le", "a.exe", Mz(0x80, "LE"), false, ProgramKind::kDos},
    {"lx", "a.exe", Mz(0x80, "LX"), false, ProgramKind::kDos},
    // An old DOS program's bytes at 0x3C are its own: they are no offset when the relocation table
    // starts before 0x40.
    {"pe_behind_relocations_at_0x1c", "a.exe", Mz(0x80, std::string("PE\0\0", 4), 0x100, 0x1C), false, ProgramKind::kDos},
    {"ne_behind_relocations_at_0x3e", "a.exe", Mz(0x80, "NE", 0x100, 0x3E), false, ProgramKind::kDos},
    {"zm", "a.exe", Mz(0, "ZM", 0x100, 0x1C, "ZM"), false, ProgramKind::kDos},
    {"pe_without_zero_bytes", "a.exe", Mz(0x80, "PEXX"), false, ProgramKind::kDos},
    {"offset_past_the_end", "a.exe", Mz(0x5000, "", 0x100), false, ProgramKind::kDos},
    {"offset_zero", "a.exe", Mz(0, "MZ"), false, ProgramKind::kDos},
    {"short_mz", "a.exe", std::string("MZ\x90\0\3\0\0\0", 8), false, ProgramKind::kDos},
    {"mz_with_execute_bit", "a.exe", Mz(0, "MZ"), true, ProgramKind::kDos},
    {"com_file", "PROG.COM", "\xb4\x4c\xcd\x21", false, ProgramKind::kDos},
    {"com_lower_case_with_execute_bit", "prog.com", "\xb4\x4c\xcd\x21", true, ProgramKind::kDos},
    {"com_image_named_exe", "Prog.Exe", "\xb4\x4c\xcd\x21", false, ProgramKind::kDos},
    {"elf_named_com", "prog.com", "\x7f" "ELF\2\1\1", true, ProgramKind::kHost},
    {"elf_named_exe", "prog.exe", "\x7f" "ELF\2\1\1", true, ProgramKind::kHost},
    {"empty_com", "prog.com", "", false, ProgramKind::kNone},
    {"empty_exe", "prog.exe", "", false, ProgramKind::kNone},
    {"script", "s.exe", "#!/bin/sh\n", false, ProgramKind::kScript},
    {"executable_host_program", "prog", "\x7f" "ELF\2\1\1", true, ProgramKind::kHost},
    {"text", "opis.txt", "to nie jest program", false, ProgramKind::kNone},
    {"com_in_the_middle_of_the_name", "a.com.txt", "\xb4\x4c\xcd\x21", false, ProgramKind::kNone},
};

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

INSTANTIATE_TEST_SUITE_P(Files, ProgramKindTest, ::testing::ValuesIn(kKinds),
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
