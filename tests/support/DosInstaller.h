#pragma once
// Real DOS installers for the tests: the stand-in self-extractor (demo/dos/installer.asm, assembled
// by the build) with the 16 bytes at its end that say what it unpacks.

#include <string>

namespace testsupport {

struct DosPayload {
  std::string code;     // three characters: the unpack folder
  std::string stem;     // two characters: the program folder !stem! and the batch file stem.BAT
  std::string version;  // at most five characters
  bool marker = true;   // false: never writes HELPY\Z.Z, runs on for ~3 s, then writes LATE.TXT
  char otherDrive = 0;  // a letter: also writes <letter>:\SFXTEST.TXT by that absolute path
  bool waitsForKey = false;  // with the marker: then waits for a key, which no test ever gives
};

std::string DosInstallerBytes(const DosPayload& payload);

}  // namespace testsupport
