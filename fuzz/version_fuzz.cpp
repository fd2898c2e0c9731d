// The version line of the downloaded version page: whatever the page holds, the version text is
// either empty or a short piece that can only stand inside one file name in the store.
#include "FuzzSupport.h"
#include "selection/FileName.h"
#include "selection/Version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string prog = in.Take(3);
  const std::string line = in.Rest();

  const bool isLine = selection::IsVersionLine(line, prog);
  FUZZ_CHECK(isLine == (line.find(prog + "</a>") != std::string::npos));
  const std::string v = selection::VersionText(line, prog);
  if (v.empty()) return 0;
  FUZZ_CHECK(isLine);
  // "-" + at least two characters of which the second became the separator; four at most.
  FUZZ_CHECK(v.size() >= 3 && v.size() <= 5);
  FUZZ_CHECK(v[0] == '-' && v[2] == '-');
  FUZZ_CHECK(v.find(' ') == std::string::npos);
  FUZZ_CHECK(v.find('o') == std::string::npos);
  // The local name of the installer is one plain element: nothing climbs out of the store.
  FUZZ_CHECK(selection::IsPlainFileName(prog + v + ".exe") || !selection::IsPlainFileName(prog + ".exe"));
  for (char c : v) FUZZ_CHECK(selection::FileNameChar(c));
  return 0;
}
