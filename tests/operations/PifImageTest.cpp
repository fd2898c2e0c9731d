// The PIF image and its filling, without any file system.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "operations/Pif.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;
using operations::FillPif;
using operations::PifFits;
using operations::PifImage;
using operations::PifTemplate;

namespace {

// The title field is bytes 2 to 31 (30 bytes) and the path field is bytes 36 to 98 (63 bytes);
// FillPif may write only these.
bool InTitle(std::size_t i) { return i >= 2 && i <= 31; }
bool InPath(std::size_t i) { return i >= 36 && i <= 98; }

// Returns length bytes from at; the callers keep at + length within the image.
std::string Field(const PifImage& image, std::size_t at, std::size_t length) {
  return std::string(image.begin() + at, image.begin() + at + length);
}

// Reads a little-endian 16-bit word, so bytes 0x87, 0x01 at 385 give 0x0187 = 391, the next header
// of the first section.
unsigned Word(const PifImage& image, std::size_t at) { return image[at] | (image[at + 1] << 8); }

// The non-zero bytes of the file layout, written out as the layout's tables give them.
struct Run {
  std::size_t at;
  std::vector<uint8_t> bytes;
};
// The bytes of s without its terminating zero.
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::char_traits<char>::length(s)); }

// Each run sets bytes from its offset, and every byte that no run covers must be zero.
const std::vector<Run> kLayout = {
    {1, {0x78}},
    {32, {0x80, 0x02}},
    {99, {0x10}},
    {230, {0x01}},
    {232, {0xFF, 0x19, 0x50}},
    {237, {0x07}},
    {369, Text("MICROSOFT PIFEX")},
    {385, {0x87, 0x01}},
    {389, {0x71, 0x01}},
    {391, Text("WINDOWS 386 3.0")},
    {407, {0x05, 0x02, 0x9D, 0x01, 0x68}},
    {413, {0x80, 0x02}},
    {417, {0x64}},
    {419, {0x32}},
    {421, {0xFF, 0xFF}},
    {425, {0xFF, 0xFF}},
    {429, {0xC2, 0x1E, 0x0A, 0x04}},
    {433, {0x1F}},
    {517, Text("WINDOWS VMM 4.0")},
    {533, {0xFF, 0xFF, 0x1B, 0x02, 0xAC, 0x01}},
    {627, Text("PIFMGR.DLL")},
    {709, {0x22}},
    {721, {0x32}},
    {723, {0x01}},
    {735, {0xC1, 0x0E}},
    {739, {0x05}},
    {741, {0x19}},
    {743, {0x03}},
    {745, {0xC8}},
    {747, {0xE8, 0x03, 0x02}},
    {751, {0x0A}},
    {753, {0x01}},
    {761, {0x0C, 0x08}},
    {767, {0x09}},
    {769, {0x05}},
    {771, {0x09}},
    {773, Text("Terminal")},
    {805, Text("Lucida Console")},
    {839, {0x01}},
    {843, {0x50}},
    {845, {0x19}},
    {847, {0x80, 0x02, 0x2C, 0x01, 0x8C, 0x02, 0x67, 0x01, 0x16}},
    {859, {0x01}},
    {861, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC6}},
    {871, {0xC6}},
    {873, {0x52, 0x03, 0x2D, 0x02}},
    {965, {0x01}},
};

// Every byte of an image outside the title and path fields equals the layout.
void ExpectLayoutOutsideFields(const PifImage& image) {
  // Starts from kPifSize zeros and lays each run over them.
  std::vector<int> expected(operations::kPifSize, 0);
  for (const Run& run : kLayout)
    for (std::size_t i = 0; i < run.bytes.size(); ++i) expected[run.at + i] = run.bytes[i];
  for (std::size_t i = 0; i < image.size(); ++i) {
    // The two fields change with the input, so they are skipped here.
    if (InTitle(i) || InPath(i)) continue;
    // ASSERT stops at the first differing offset and names it.
    ASSERT_EQ(image[i], expected[i]) << "offset " << i;
  }
}

}  // namespace

TEST(PifTemplate, HoldsTheLayoutAndZeroEverywhereElse) {
  // 967 is where the last section's data ends: 539 + 428.
  EXPECT_EQ(PifTemplate.size(), 967u);
  ExpectLayoutOutsideFields(PifTemplate);
}

// Follows the header chain from 369 through each next word, checking the signatures and that the
// sections' data fills the file without gaps.
TEST(PifTemplate, HeadersChainThreeSectionsThatFillTheFile) {
  struct Header {
    std::size_t at;
    const char* signature;
    unsigned next, dataAt, dataLength;
  };
  const Header headers[] = {
      {369, "MICROSOFT PIFEX", 391, 0, 369},
      {391, "WINDOWS 386 3.0", 517, 413, 104},
      {517, "WINDOWS VMM 4.0", 0xFFFF, 539, 428},
  };
  std::size_t at = 369;
  for (const Header& h : headers) {
    SCOPED_TRACE(h.signature);
    ASSERT_EQ(at, h.at);
    std::string signature = Field(PifTemplate, at, 16);
    EXPECT_EQ(signature, std::string(h.signature) + std::string(16 - std::strlen(h.signature), '\0'));
    EXPECT_EQ(Word(PifTemplate, at + 16), h.next);
    EXPECT_EQ(Word(PifTemplate, at + 18), h.dataAt);
    EXPECT_EQ(Word(PifTemplate, at + 20), h.dataLength);
    // The basic section ends where the first header begins; every other section's data follows
    // its 22-byte header and ends where the next header begins, the last one at the file's end.
    const std::size_t end = h.dataAt + h.dataLength;
    // A data offset of 0 marks the first header's section, which starts the file and ends at 369,
    // where that header begins.
    if (h.dataAt == 0) {
      EXPECT_EQ(end, at);
    } else {
      // For the second header, 391 + 22 = 413 and 413 + 104 = 517, which is where the third header
      // begins.
      EXPECT_EQ(h.dataAt, at + 22);
      EXPECT_EQ(end, h.next == 0xFFFF ? operations::kPifSize : h.next);
    }
    // After the third header the next word is 0xFFFF, which ends the chain.
    at = Word(PifTemplate, at + 16);
  }
  EXPECT_EQ(at, 0xFFFFu);
}

// The title is the name without its last four characters, upper-cased and padded with spaces to 30
// bytes (8 + 22); the path is upper-cased and padded with zeros to 63 bytes (20 + 43).
TEST(FillPif, ExampleInstallerGivesPaddedUpperCaseFields) {
  PifImage image = FillPif("vjc-1-20.exe", "C:\\Veks\\vjc-1-20.exe");
  EXPECT_EQ(Field(image, 2, 30), "VJC-1-20" + std::string(22, ' '));
  EXPECT_EQ(Field(image, 36, 63), "C:\\VEKS\\VJC-1-20.EXE" + std::string(43, '\0'));
  EXPECT_EQ(image[1], 0x78);
  ExpectLayoutOutsideFields(image);
}

// Only a to z are raised, so the Polish letters keep their form, and the w of the title becomes W.
TEST(FillPif, UpperCasesOnlyAtoZ) {
  PifImage image = FillPif("wąż-ł1.exe"_w, "C:\\Veks\\wąż-ł1.exe"_w);
  const std::string title = "Wąż-ł1"_w, path = "C:\\VEKS\\Wąż-ł1.EXE"_w;
  // Comparing one byte past the text checks that the padding starts right there.
  EXPECT_EQ(Field(image, 2, title.size() + 1), title + " ");
  EXPECT_EQ(Field(image, 36, path.size() + 1), path + '\0');
}

// A name of only ".exe" leaves an empty title, all 30 spaces.
TEST(FillPif, FourCharacterNameLeavesTheTitleBlank) {
  PifImage image = FillPif(".exe", "C:\\.exe");
  EXPECT_EQ(Field(image, 2, 30), std::string(30, ' '));
  EXPECT_EQ(Field(image, 36, 8), std::string("C:\\.EXE") + '\0');
}

// 30 + 4 characters fill the title exactly and 3 + 56 + 4 = 63 fill the path, with the layout
// bytes at 32 and 99 untouched.
TEST(FillPif, FullFieldsReachTheirLastByteAndNoFurther) {
  const std::string name = std::string(30, 'a') + ".exe";
  const std::string path = "C:\\" + std::string(56, 'b') + ".exe";
  ASSERT_EQ(path.size(), 63u);
  PifImage image = FillPif(name, path);
  EXPECT_EQ(Field(image, 2, 30), std::string(30, 'A'));
  EXPECT_EQ(Field(image, 36, 63), "C:\\" + std::string(56, 'B') + ".EXE");
  ExpectLayoutOutsideFields(image);
}

TEST(FillPif, ASecondFillKeepsNothingOfAFirst) {
  // The template is never changed by a fill, so a short installer after a long one is clean.
  FillPif(std::string(30, 'x') + ".exe", "C:\\" + std::string(60, 'y'));
  // The first fill's result is thrown away; the second must show none of its bytes.
  PifImage image = FillPif("V.exe", "C:\\V.exe");
  EXPECT_EQ(Field(image, 2, 30), "V" + std::string(29, ' '));
  EXPECT_EQ(Field(image, 36, 63), "C:\\V.EXE" + std::string(55, '\0'));
}

TEST(FillPif, AnyInputChangesNothingOutsideTheTwoFields) {
  // The fixed seed makes the 2000 rounds repeatable; lengths up to 119 exceed both fields, and
  // every byte value can occur.
  std::mt19937 random(1250);
  for (int round = 0; round < 2000; ++round) {
    std::string name(random() % 120, '\0'), path(random() % 120, '\0');
    for (char& ch : name) ch = static_cast<char>(random());
    for (char& ch : path) ch = static_cast<char>(random());
    PifImage image = FillPif(name, path);
    ExpectLayoutOutsideFields(image);
    // Stops at the first failing round so that one broken offset does not repeat 2000 times.
    if (HasFatalFailure()) return;
  }
}

// From the table: the name needs at least four characters and at most 30 before them, the path at
// most 63 characters (3 + 56 + 4 fits, one more does not), and a name ending in pif in either case
// is refused.
TEST(PifFits, RefusesNamesAndPathsTheFieldsCannotHold) {
  const std::string store = "C:\\Veks\\";
  struct Case {
    std::string name, path;
    bool fits;
  } cases[] = {
      {"VJC-1-20.exe", store + "VJC-1-20.exe", true},
      {".exe", store + ".exe", true},
      {"exe", store + "exe", false},
      {"", store, false},
      {std::string(30, 'V') + ".exe", "C:\\" + std::string(34, 'V') + ".exe" , true},
      {std::string(31, 'V') + ".exe", store + "V.exe", false},
      {"V.exe", "C:\\" + std::string(56, 'V') + ".exe", true},
      {"V.exe", "C:\\" + std::string(57, 'V') + ".exe", false},
      // its PIF name would be the installer itself
      {"VJC.PIF", store + "VJC.PIF", false},
      {"VJC.pif", store + "VJC.pif", false},
      // a character the fields' code page lacks, in the name or on the way to it
      {"VJC-\x81" "0416.exe", store + "VJC-\x81" "0416.exe", false},
      {"VJC-1-20.exe", "C:\\\x81" "0416\\VJC-1-20.exe", false},
  };
  // Prints both name and path when a case fails.
  for (const Case& c : cases) EXPECT_EQ(PifFits(c.name, c.path), c.fits) << c.name << " / " << c.path;
}

// The last three characters become lower-case "pif", and the rest keeps its case.
TEST(PifNameOf, ReplacesTheLastThreeCharactersKeepingCase) {
  EXPECT_EQ(operations::PifNameOf("C:\\Veks\\vjc-1-20.exe"), "C:\\Veks\\vjc-1-20.pif");
  EXPECT_EQ(operations::PifNameOf("C:\\Veks\\VJC-1-20.EXE"), "C:\\Veks\\VJC-1-20.pif");
}
