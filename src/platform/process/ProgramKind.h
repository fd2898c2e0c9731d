#pragma once
// What kind of program a host file is, as the shell's "open" must tell them apart: a Windows
// program goes to wine, a DOS program to the DOS machine, a script to its interpreter.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class ProgramKind {
  kNone,     // nothing that can be started
  kWindows,  // "MZ" or "ZM" whose relocation table starts at 0x40 or later and whose header offset
             // at 0x3C leads to "PE\0\0" or "NE"
  kDos,      // any other "MZ" or "ZM" file (LE and LX programs too), or a file without a signature
             // whose name ends in ".com" or ".exe" (DOS runs it as a .COM image)
  kScript,   // begins with "#!"
  kHost,     // a host program: the execute bit is set
};

// A name (host or Windows) that ends in ".com", in any letter case.
bool HasComExtension(const std::string& name);

// The kind of a program by its first bytes (head, up to 512), the bytes readAt answers at the
// offset that an MZ header names (up to 4, fewer at the end of the file), its name, and whether
// the host lets it run by itself (an execute bit).
ProgramKind KindOfBytes(const std::string& head, const std::function<std::string(uint32_t)>& readAt,
                        const std::string& name, bool executable);

// Reads the start of the host file (and the new header that its MZ header points at). Answers a
// Windows error number when the file cannot be read; head receives the first bytes read.
int KindOfProgram(const std::string& hostPath, ProgramKind& kind, std::string& head);

}  // namespace platform
