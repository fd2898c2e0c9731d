// Every form of user.DOSATTRIB that Samba reads and writes, read and written without losing what
// Samba stored.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/SambaBlobs.h"
#include "platform/files/DosAttribFormat.h"
#include "platform/files/FileSystem.h"

using namespace platform;

namespace {

// Takes an explicit length so the embedded zero bytes in the cases below are kept; a plain literal
// would end at the first one.
std::string Bytes(const char* s, std::size_t n) { return std::string(s, n); }

// A head of version 3 or 4 (written by older Samba 4 releases) followed by further fields.
std::string OldBlob(uint16_t version, uint32_t flags, uint32_t attr) {
  // Starts from the version 5 hidden-file blob and overwrites bytes 2 and 4 with the low byte of
  // version, so everything after the head keeps the layout of kSambaHiddenFile.
  std::string b = kSambaHiddenFile;
  b[2] = static_cast<char>(version);
  b[4] = static_cast<char>(version);
  for (int i = 0; i < 4; ++i) {
    // Flags and attribute word are written little-endian, lowest byte first: attr 0x27 gives 27 00
    // 00 00 at kSambaWordAt.
    b[kSambaFlagsAt + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
    b[kSambaWordAt + i] = static_cast<char>((attr >> (8 * i)) & 0xFF);
  }
  // Sixteen bytes past the end of the version 5 form, so the encoder test can check that a longer
  // blob keeps its size and its tail.
  return b + std::string(16, '\x7f');
}

struct ParseCase {
  const char* what;
  std::string value;
  bool valid;
  uint32_t attr;
};

// Lets a failing parameterized case print its what text instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class ParseDosAttribTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDosAttribTest, ReadsWhatSambaReads) {
  const ParseCase& c = GetParam();
  StoredAttrib got = ParseDosAttrib(c.value);
  EXPECT_EQ(got.valid, c.valid);
  // A rejected value's attr is not checked, so the 0 in those cases is never compared.
  if (c.valid) {
    EXPECT_EQ(got.attr, c.attr);
  }
}

// Names come from the index because what holds spaces and commas, which gtest names may not
// contain. One trailing zero byte is accepted but two are not, more than eight hex digits are
// rejected, and versions 1 and 2 are read by their leading text alone.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseDosAttribTest,
    ::testing::Values(
        ParseCase{"bare text", "0x22", true, 0x22}, ParseCase{"bare text, capital X", "0X2", true, 0x2},
        ParseCase{"bare hex without 0x", "23", true, 0x23},
        ParseCase{"bare text and one zero byte", Bytes("0x21\0", 5), true, 0x21},
        ParseCase{"two zero bytes are rejected", Bytes("0x21\0\0", 6), false, 0},
        ParseCase{"empty", "", false, 0}, ParseCase{"0x alone", "0x", false, 0},
        ParseCase{"not hex", "0xzz", false, 0}, ParseCase{"more than a word", "0x123456789", false, 0},
        ParseCase{"Samba 4.17, hidden file", kSambaHiddenFile, true, 0x22},
        ParseCase{"Samba 4.17, hidden folder", kSambaHiddenFolder, true, 0x12},
        ParseCase{"version 5 cut before its word", kSambaHiddenFile.substr(0, 14), false, 0},
        ParseCase{"version 5 without the valid bit", SambaBlob(0x23).replace(kSambaFlagsAt, 1, "\x10"), false, 0},
        ParseCase{"version 4", OldBlob(4, 1, 0x27), true, 0x27},
        ParseCase{"version 3", OldBlob(3, 1, 0x01), true, 0x01},
        ParseCase{"version 6 is unknown", OldBlob(6, 1, 0x27), false, 0},
        ParseCase{"version 1 by its text", Bytes("0x26\0\0\x01\0\x01\0\0\0\x99\0\0\0", 16), true, 0x26},
        ParseCase{"version 2 by its text", Bytes("0x3\0\x02\0\x02\0\x11\0\0\0\x99\0\0\0", 14), true, 0x3},
        ParseCase{"version 1 with a bad text", Bytes("0xq\0\x01\0\x01\0", 8), false, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return "case" + std::to_string(i.index); });

TEST(EncodeDosAttribTest, WithoutAValueWritesTheWholeSetAsText) {
  // Read-only 0x01, hidden 0x02 and archive 0x20 give 0x23; system 0x04 and folder 0x10 give 0x14.
  EXPECT_EQ(EncodeDosAttrib("", false, kAttrReadOnly | kAttrHidden | kAttrArchive), "0x23");
  EXPECT_EQ(EncodeDosAttrib("", false, kAttrSystem | kAttrDirectory), "0x14");
  // Nothing set is still stored, so that nothing Samba reads falls back to its defaults.
  EXPECT_EQ(EncodeDosAttrib("", false, 0), "0x0");
  // Bits the layer does not keep (here the reparse point) are not invented.
  EXPECT_EQ(EncodeDosAttrib("", false, kAttrArchive | kAttrReparse), "0x20");
}

TEST(EncodeDosAttribTest, TextAndOldBlobsBecomeTextKeepingForeignBits) {
  // Only the bits in 0x37 are replaced: 0x2022 & ~0x37 is 0x2000, and read-only adds 0x01.
  EXPECT_EQ(EncodeDosAttrib("0x2022", true, kAttrReadOnly), "0x2001");
  EXPECT_EQ(EncodeDosAttrib(Bytes("0x26\0\0\x01\0\x01\0", 10), true, kAttrArchive), "0x20");
  // A value Samba rejects is replaced.
  EXPECT_EQ(EncodeDosAttrib(Bytes("0x21\0\0", 6), true, kAttrHidden), "0x2");
}

TEST(EncodeDosAttribTest, SambaBlobKeepsEverythingButItsAttributeWord) {
  // For each blob the flags gain bit 0 and the word's 0x37 bits become 0x05. When bit 0 was clear
  // the old word counts as 0, so OldBlob(3, 0x10, 0xFFFF) ends with word 0x05 and flags 0x11,
  // while SambaBlob(0x2022) ends with word 0x2005.
  for (const std::string& before : {kSambaHiddenFile, SambaBlob(0x2022), OldBlob(3, 0x10, 0xFFFF), OldBlob(4, 1, 0)}) {
    const std::string after = EncodeDosAttrib(before, true, kAttrReadOnly | kAttrSystem);
    ASSERT_EQ(after.size(), before.size());
    const uint32_t oldFlags = SambaWord(before, kSambaFlagsAt);
    const uint32_t oldWord = (oldFlags & 1) ? SambaWord(before) : 0;
    EXPECT_EQ(SambaWord(after, kSambaFlagsAt), oldFlags | 1);
    EXPECT_EQ(SambaWord(after), (oldWord & ~0x37u) | 0x05u);
    EXPECT_EQ(after.substr(0, kSambaFlagsAt), before.substr(0, kSambaFlagsAt));
    EXPECT_EQ(after.substr(kSambaCreateTimeAt), before.substr(kSambaCreateTimeAt));
    EXPECT_EQ(ParseDosAttrib(after).attr & 0x37u, 0x05u);
  }
}

}  // namespace
