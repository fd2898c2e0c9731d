#include "support/StandInWine.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

std::string PeProgramBytes() {
  std::string pe(0x90, '\0');
  pe[0] = 'M', pe[1] = 'Z', pe[0x18] = '\x40', pe[0x3C] = '\x80';
  pe.replace(0x80, 4, std::string("PE\0\0", 4));
  return pe;
}

std::string MakeStandInWine(const std::string& folder, const std::string& report) {
  std::filesystem::create_directories(folder);
  const std::string wine = folder + "/wine";
  {
    std::ofstream out(wine, std::ios::binary);
    // The sleep shows whether the caller waits for the program.
    out << "#!/bin/sh\nsleep 0.3\nout='" << report << "'\n"
        << "{ printf '%s\\n' \"$1\"; pwd; printf '%s\\n' \"$WINEPREFIX\"\n"
        << "  for l in \"$WINEPREFIX\"/dosdevices/?:; do [ -L \"$l\" ] && printf '%s=%s\\n' \"${l##*/}\" "
           "\"$(readlink \"$l\")\"; done; } > \"$out.part\"\n"
        << "mv \"$out.part\" \"$out\"\n";
  }
  std::filesystem::permissions(wine, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  return folder;
}

}  // namespace testsupport
