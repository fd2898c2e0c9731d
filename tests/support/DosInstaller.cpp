/*
 * Appends the 16-byte trailer to the assembled self-extractor: code (3), stem (2), version padded
 * with zero bytes to 5, a mode letter (N without marker, K waiting for a key, M otherwise), the
 * other drive letter, then "VSFX".
 */
#include "DosInstaller.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::string DosInstallerBytes(const DosPayload& p) {
  std::ifstream in(VOMAR_DOS_INSTALLER, std::ios::binary);
  if (!in) throw std::runtime_error("no assembled DOS installer at " VOMAR_DOS_INSTALLER);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (p.code.size() != 3 || p.stem.size() != 2 || p.version.size() > 5)
    throw std::invalid_argument("DosPayload: code of 3, stem of 2, version of at most 5 characters");
  bytes += p.code + p.stem + p.version + std::string(5 - p.version.size(), '\0');
  bytes += !p.marker ? 'N' : p.waitsForKey ? 'K' : 'M';
  bytes += p.otherDrive;
  bytes += "VSFX";
  return bytes;
}

}  // namespace testsupport
