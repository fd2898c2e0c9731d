#pragma once
// The files whose kind of program the tests of both hosts tell: Windows programs, DOS programs,
// scripts and host programs, by their bytes, their names and an execute bit.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/process/ProgramKind.h"

namespace platform {

// An MZ header of 64 bytes whose relocation table starts at `relocations` and whose offset at 0x3C
// is `at`, then `tail` placed at that offset.
inline std::string Mz(uint32_t at, const std::string& tail, std::size_t size = 0x100, uint16_t relocations = 0x40,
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

inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }

inline const KindCase kProgramKinds[] = {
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

}  // namespace platform
