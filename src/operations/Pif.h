#pragma once
// The program information file written beside a DOS installer before it is started: one fixed
// image in which only the window title and the program path change. Qt-free, so that the image
// and its filling can be tested and fuzzed on their own.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/FileSystem.h"
#include "selection/Choices.h"

namespace operations {

inline constexpr std::size_t kPifSize = 967;
inline constexpr std::size_t kPifTitleAt = 2;
inline constexpr std::size_t kPifTitleLength = 30;
inline constexpr std::size_t kPifPathAt = 36;
inline constexpr std::size_t kPifPathLength = 63;

using PifImage = std::array<unsigned char, kPifSize>;

namespace detail {
// One run of non-zero bytes of the image; every byte no run covers is zero.
struct PifBytes {
  std::size_t at;
  std::string_view bytes;
};

using namespace std::string_view_literals;
inline constexpr PifBytes kPifBytes[] = {
    // basic section
    {1, "\x78"sv},  // checksum byte, kept as it is whatever the title and path are
    {32, "\x80\x02"sv},
    {99, "\x10"sv},
    {230, "\x01"sv},
    {232, "\xFF\x19\x50"sv},
    {237, "\x07"sv},
    // extension headers: signature, next header, data offset, data length
    {369, "MICROSOFT PIFEX"sv},
    {385, "\x87\x01"sv},
    {389, "\x71\x01"sv},
    {391, "WINDOWS 386 3.0"sv},
    {407, "\x05\x02\x9D\x01\x68"sv},
    {517, "WINDOWS VMM 4.0"sv},
    {533, "\xFF\xFF\x1B\x02\xAC\x01"sv},
    // "WINDOWS 386 3.0" data
    {413, "\x80\x02"sv},
    {417, "\x64"sv},
    {419, "\x32"sv},
    {421, "\xFF\xFF"sv},
    {425, "\xFF\xFF"sv},
    {429, "\xC2\x1E\x0A\x04"sv},
    {433, "\x1F"sv},
    // "WINDOWS VMM 4.0" data
    {627, "PIFMGR.DLL"sv},
    {709, "\x22"sv},
    {721, "\x32"sv},
    {723, "\x01"sv},
    {735, "\xC1\x0E"sv},
    {739, "\x05"sv},
    {741, "\x19"sv},
    {743, "\x03"sv},
    {745, "\xC8"sv},
    {747, "\xE8\x03\x02"sv},
    {751, "\x0A"sv},
    {753, "\x01"sv},
    {761, "\x0C\x08"sv},
    {767, "\x09"sv},
    {769, "\x05"sv},
    {771, "\x09"sv},
    {773, "Terminal"sv},
    {805, "Lucida Console"sv},
    {839, "\x01"sv},
    {843, "\x50"sv},
    {845, "\x19"sv},
    {847, "\x80\x02\x2C\x01\x8C\x02\x67\x01\x16"sv},
    {859, "\x01"sv},
    {861, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xC6"sv},
    {871, "\xC6"sv},
    {873, "\x52\x03\x2D\x02"sv},
    {965, "\x01"sv},
};

consteval PifImage BuildPifTemplate() {
  PifImage image{};
  for (const PifBytes& run : kPifBytes) {
    if (run.at + run.bytes.size() > kPifSize) throw "a run of the PIF image lies past its end";
    for (std::size_t i = 0; i < run.bytes.size(); ++i) {
      if (image[run.at + i] != 0) throw "two runs of the PIF image overlap";
      image[run.at + i] = static_cast<unsigned char>(run.bytes[i]);
    }
  }
  return image;
}
}  // namespace detail

// The whole content of a PIF file; the title and path fields are rewritten for every file.
inline constexpr PifImage PifTemplate = detail::BuildPifTemplate();

// True when the installer's name and path fit the two fields: a name of 4 to 34 characters (the
// title drops its last four), a path of at most 63 characters whose PIF name differs from it, both
// Windows-1250 text without escapes (NameForm.h).
bool PifFits(const std::string& name, const std::string& path);

// The image for one installer: the template with the title (name less its extension) and the
// path, both upper-cased a to z, padded with spaces and zeros. Whatever it is given, it writes
// nothing outside the two fields (what does not fit is cut; WritePif refuses such input first).
PifImage FillPif(const std::string& name, const std::string& path);

// path with its last three characters replaced by "pif".
std::string PifNameOf(const std::string& path);

// Writes the PIF file of the installer at path (whose file name is name) beside it and sets
// c.PifName. Answers false, writing nothing and leaving c.PifName alone, when they do not fit.
// Creating, writing and closing are not tested here: a failure raises platform::IoError.
bool WritePif(platform::FileSystem& fs, selection::Choices& c, const std::string& name, const std::string& path);

}  // namespace operations
