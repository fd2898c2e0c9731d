#include "platform/process/ProgramKind.h"

#include <cstdint>
#include <cstring>

#include "platform/text/Cp1250.h"

namespace platform {

namespace {

// A Windows program carries a second header after its DOS stub. Its offset at 0x3C means that only
// when the relocation table starts at 0x40 or later: in an older DOS program those bytes are code
// or data. LE and LX programs (DOS extenders) run as DOS programs through their stub, as Windows
// runs them; only PE and NE programs are Windows programs.
bool HasWindowsHeader(const std::string& head, const std::function<std::string(uint32_t)>& readAt) {
  if (head.size() < 0x40) return false;
  uint16_t relocations = 0;
  std::memcpy(&relocations, head.data() + 0x18, 2);  // little-endian on every host we build for
  if (relocations < 0x40) return false;
  uint32_t offset = 0;
  std::memcpy(&offset, head.data() + 0x3C, 4);
  const std::string sig = readAt(offset);
  if (sig.size() < 2) return false;
  if (sig.size() >= 4 && std::memcmp(sig.data(), "PE\0\0", 4) == 0) return true;
  return std::memcmp(sig.data(), "NE", 2) == 0;
}

bool HasExtension(const std::string& name, const char* ext) {
  return name.size() >= 4 && UpperAZ(name.substr(name.size() - 4)) == ext;
}

}  // namespace

bool HasComExtension(const std::string& name) { return HasExtension(name, ".COM"); }

ProgramKind KindOfBytes(const std::string& head, const std::function<std::string(uint32_t)>& readAt,
                        const std::string& name, bool executable) {
  if (head.size() >= 2 && (head.compare(0, 2, "MZ") == 0 || head.compare(0, 2, "ZM") == 0))
    return HasWindowsHeader(head, readAt) ? ProgramKind::kWindows : ProgramKind::kDos;
  if (head.size() >= 2 && head[0] == '#' && head[1] == '!') return ProgramKind::kScript;
  // DOS loads a file without a signature as a .COM image, whatever its name; also with an execute
  // bit, as every file on a FAT disk has.
  if (!head.empty() && (HasComExtension(name) || HasExtension(name, ".EXE")) && head.compare(0, 4, "\x7f" "ELF") != 0)
    return ProgramKind::kDos;
  return executable ? ProgramKind::kHost : ProgramKind::kNone;
}

}  // namespace platform
