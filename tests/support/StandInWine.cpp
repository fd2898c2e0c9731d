/*
 * Writes shell scripts named wine and wineserver into a folder, and builds the smallest bytes of a
 * Windows program. The wine script writes its report to a .part file and then moves it into place.
 * A test waiting for the report therefore never reads half of one.
 */
#include "support/StandInWine.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

void WriteScript(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, before the mode is set.
  std::ofstream(path, std::ios::binary) << text;
  using std::filesystem::perms;
  // Mode 0755: the owner may write, everyone may read and run.
  std::filesystem::permissions(path, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                         perms::others_exec);
}

}  // namespace

std::string PeProgramBytes() {
  // 0x90 zero bytes, then the MZ mark, the header offset at 0x3C holding 0x80, and at 0x80 the PE
  // signature that offset names.
  std::string pe(0x90, '\0');
  pe[0] = 'M', pe[1] = 'Z', pe[0x18] = '\x40', pe[0x3C] = '\x80';
  pe.replace(0x80, 4, std::string("PE\0\0", 4));
  return pe;
}

std::string MakeStandInWine(const std::string& folder, const std::string& report) {
  std::filesystem::create_directories(folder);
  // The sleep shows whether the caller waits for the program.
  WriteScript(folder + "/wine",
              "#!/bin/sh\nout='" + report + "'\n"
              "if [ \"$1\" = wineboot ]; then\n"
              "  printf '%s\\n' \"$WINEPREFIX\" >> \"$out.boots\"\n"
              "  while [ -e '" + folder + "/hang' ]; do sleep 1; done\n"
              "  [ -e '" + folder + "/fail' ] && { echo 'wineboot: brak miejsca' >&2; exit 3; }\n"
              "  mkdir -p \"$WINEPREFIX/drive_c/windows\" && : > \"$WINEPREFIX/system.reg\"\n"
              "  exit 0\n"
              "fi\n"
              "s=0.3; [ -f \"$1.sleep\" ] && s=$(cat \"$1.sleep\")\nsleep \"$s\"\n"
              "{ printf '%s\\n' \"$1\"; pwd; printf '%s\\n' \"$WINEPREFIX\"\n"
              "  for l in \"$WINEPREFIX\"/dosdevices/?:; do [ -L \"$l\" ] && printf '%s=%s\\n' \"${l##*/}\" "
              "\"$(readlink \"$l\")\"; done; } > \"$out.part\"\n"
              "mv \"$out.part\" \"$out\"\n");
  // wineserver records only -k calls and always exits with 0.
  WriteScript(folder + "/wineserver",
              "#!/bin/sh\n[ \"$1\" = -k ] && printf '%s\\n' \"$WINEPREFIX\" >> '" + report + ".kills'\nexit 0\n");
  return folder;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
