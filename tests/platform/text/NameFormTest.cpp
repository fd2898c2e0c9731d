// Names a Windows path cannot hold, carried in the tool's text: each host name has one form, the
// form passes every Windows rule of a path as it is, and it leads back to exactly the host's bytes.
#include <gtest/gtest.h>

#include "platform/drives/WinPath.h"
#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"
#include "platform/text/Wildcard.h"

using namespace platform;

namespace {

// One row per host name: its raw bytes, which may be invalid UTF-8, the escaped code-page text the
// tool holds, and the UTF-8 a log shows for that text.
struct FormCase {
  const char* what;
  std::string host;   // the host's bytes
  std::string form;   // the tool's text
  std::string shown;  // what a log on disk shows (UTF-8)
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class NameFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(NameFormTest, HasOneFormThatLeadsBackToTheHostName) {
  const FormCase& c = GetParam();
  // `ToolNameOfUtf8` and `Utf8OfToolName` must be inverse to the byte, even for host bytes that
  // are not valid UTF-8.
  EXPECT_EQ(ToolNameOfUtf8(c.host), c.form);
  std::string back;
  ASSERT_TRUE(Utf8OfToolName(c.form, back));
  EXPECT_EQ(back, c.host);
  // For bytes that were no valid UTF-8, the shown text holds replacement characters, so only the
  // form, not the log, can lead back to the host name.
  EXPECT_EQ(Cp1250ToUtf8(c.form), c.shown);
}

TEST_P(NameFormTest, PassesThePathRulesUntouched) {
  const FormCase& c = GetParam();
  // The form is tried as a middle element and as the last one. The drive is not an element, so the
  // elements are "d", the form and "f.txt", and the form sits at index 1.
  for (const std::string& path : {"C:\\d\\" + c.form, "C:\\d\\" + c.form + "\\f.txt"}) {
    WinPath wp;
    ASSERT_EQ(ParseWinPath(path, false, wp), 0) << path;
    ASSERT_EQ(wp.elements.size(), path.ends_with("f.txt") ? 3u : 2u);
    EXPECT_EQ(wp.elements[1], c.form);
  }
}

const std::string E = "\x81";  // the escape byte, kept apart from the hexadecimal digits after it

// An escape is E and four capital hexadecimal digits of one UTF-16 unit, so 😀 takes two escapes. A
// byte that is no valid UTF-8 becomes a DC unit holding that byte, as 0xEA gives DCEA. Trailing
// dots and spaces are escaped, while inner ones and a leading dot stay plain. Backslash,
// wildcards, colon, quotes, angle brackets, bar and control characters are always escaped.
INSTANTIATE_TEST_SUITE_P(
    Table, NameFormTest,
    ::testing::Values(
        FormCase{"Plain", "raport.t01", "raport.t01", "raport.t01"},
        FormCase{"Polish", "żółw.txt", "\xBF\xF3\xB3w.txt", "żółw.txt"},
        FormCase{"Cyrillic", "Звіт", E + "0417" + E + "0432" + E + "0456" + E + "0442", "Звіт"},
        FormCase{"PastTheFirstPlane", "a😀.txt", "a" + E + "D83D" + E + "DE00.txt", "a😀.txt"},
        FormCase{"TrailingSpace", "raport.t01 ", "raport.t01" + E + "0020", "raport.t01 "},
        FormCase{"TrailingDots", "wzory..", "wzory" + E + "002E" + E + "002E", "wzory.."},
        FormCase{"TrailingDotAndSpace", "a. ", "a" + E + "002E" + E + "0020", "a. "},
        FormCase{"InnerDotsAndSpacesStay", "a. b.c", "a. b.c", "a. b.c"},
        FormCase{"DotNameStaysHidden", ".x.", ".x" + E + "002E", ".x."},
        FormCase{"DotsAlone", "...", "." + E + "002E" + E + "002E", "..."},
        FormCase{"SpaceAlone", " ", E + "0020", " "},
        FormCase{"Backslash", "..\\VJC-1-20.exe", ".." + E + "005CVJC-1-20.exe", "..\\VJC-1-20.exe"},
        FormCase{"Wildcards", "a*b?.txt", "a" + E + "002Ab" + E + "003F.txt", "a*b?.txt"},
        FormCase{"ColonAndQuotes", "x:\"<>|", "x" + E + "003A" + E + "0022" + E + "003C" + E + "003E" + E + "007C",
                 "x:\"<>|"},
        FormCase{"ControlCharacter", "a\tb", "a" + E + "0009b", "a\tb"},
        FormCase{"Latin2BytesOfAnOldShare", "ksi\xEA\xBF" "ka", "ksi" + E + "DCEA" + E + "DCBFka",
                 "ksi\xEF\xBF\xBD\xEF\xBF\xBDka"},
        FormCase{"OverlongBackslash", "a\xC1\x9C" "b", "a" + E + "DCC1" + E + "DC9Cb", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
        FormCase{"EncodedSurrogate", "\xED\xA0\xBD", E + "DCED" + E + "DCA0" + E + "DCBD",
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        FormCase{"UndefinedInTheCodePage", "a\xC2\x81", "a" + E + "0081", "a\xC2\x81"}),
    [](const auto& info) { return std::string(info.param.what); });

// Text that is no host name's form: it names no host file, whatever its escapes spell.
struct NotANameCase {
  const char* what;
  std::string name;
};

void PrintTo(const NotANameCase& c, std::ostream* os) { *os << c.what; }

class NotANameTest : public ::testing::TestWithParam<NotANameCase> {};

// A refused text must fail both ways: it has no host name, and the path parser rejects it wherever
// it stands in a path.
TEST_P(NotANameTest, IsRefusedByThePathRules) {
  std::string host;
  EXPECT_FALSE(Utf8OfToolName(GetParam().name, host));
  WinPath wp;
  EXPECT_EQ(ParseWinPath("C:\\d\\" + GetParam().name + "\\f.txt", false, wp), kInvalidName);
  EXPECT_EQ(ParseWinPath("C:\\d\\" + GetParam().name, false, wp), kInvalidName);
}

// Refused texts are escapes that spell a slash, a NUL or "..", escapes shorter than four digits or
// with small digits, and a byte the code page leaves undefined. Also refused are a high surrogate
// with no low one, and DC41, whose byte 0x41 would have been written plain and so never becomes an
// escape.
INSTANTIATE_TEST_SUITE_P(
    Table, NotANameTest,
    ::testing::Values(NotANameCase{"Slash", "a" + E + "002F.." + E + "002Fb"}, NotANameCase{"Nul", "a" + E + "0000"},
                      NotANameCase{"DotDotByEscapes", E + "002E" + E + "002E"},
                      NotANameCase{"DotDotByADotAndAnEscape", "." + E + "002E"},
                      NotANameCase{"ShortEscape", "a" + E + "12"}, NotANameCase{"SmallHexDigits", "a" + E + "00e9"},
                      NotANameCase{"UndefinedByte", "a\x83"}, NotANameCase{"LoneHighSurrogate", "a" + E + "D800"},
                      NotANameCase{"LoneLowSurrogateOfNoByte", "a" + E + "DC41"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(NameForm, TextOutsideTheCodePageTravelsAndComesBack) {
  // `Utf8ToCp1250` escapes any character the code page lacks, and escapes a cut UTF-8 sequence
  // byte by byte, as 0xC3 gives DCC3.
  EXPECT_EQ(Utf8ToCp1250("a日z"), "a" + E + "65E5z");
  EXPECT_EQ(Cp1250ToUtf8("a" + E + "65E5z"), "a日z");
  EXPECT_EQ(Utf8ToCp1250("a\xC3z"), "a" + E + "DCC3z");  // a cut sequence
  // What shows is always UTF-8: a byte the code page leaves undefined as "?".
  EXPECT_EQ(Cp1250ToUtf8("a\x83" + E + "12"), "a??12");
}

// Windows counts a path's characters; an escape is one.
TEST(NameForm, PathLengthCountsCharacters) {
  std::string cyrillic120;
  for (int i = 0; i < 120; ++i) cyrillic120 += "Ж";
  const std::string name = Utf8ToCp1250(cyrillic120);
  WinPath wp;
  // "C:\" plus 120 characters, a backslash and 120 more makes 3 + 120 + 1 + 120 = 244 characters.
  // Each escape counts as one character however many bytes it takes.
  EXPECT_EQ(ParseWinPath("C:\\" + name + "\\" + name, false, wp), 0);  // 244 characters, 1,204 bytes
  EXPECT_EQ(WinPathLength(wp), 244u);
  // 244 characters plus a backslash and 15 escapes make 260, which is over the limit.
  EXPECT_EQ(ParseWinPath("C:\\" + name + "\\" + name + "\\" + name.substr(0, 15 * kEscapeSize), false, wp),
            kFilenameExcedRange);  // 260
  std::string cyrillic130 = cyrillic120;
  for (int i = 0; i < 10; ++i) cyrillic130 += "Ж";
  // The whole path is only 133 characters, so this refusal comes from the single name, whose
  // length the trailing comment gives in bytes.
  EXPECT_EQ(ParseWinPath("C:\\" + Utf8ToCp1250(cyrillic130), false, wp), kFilenameExcedRange);  // 260 bytes
}

struct WildCase {
  const char* what;
  std::string pattern;
  std::string name;
  bool matches;
};

void PrintTo(const WildCase& c, std::ostream* os) { *os << c.what; }

class EscapedWildcardTest : public ::testing::TestWithParam<WildCase> {};

// A wildcard matches an escape only as one whole character, never one of its digits.
TEST_P(EscapedWildcardTest, AnEscapeIsOneCharacter) {
  EXPECT_EQ(Wildcard(GetParam().pattern).Matches(GetParam().name), GetParam().matches);
}

// "*0" fails because the last character is the space escape, not a digit. "*.b0?" fails because
// "1" and the escape after it are two characters, and "?" takes one.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapedWildcardTest,
    ::testing::Values(WildCase{"QuestionMarkTakesItWhole", "a?b.txt", "a" + E + "65E5b.txt", true},
                      WildCase{"NoDigitOfItMatches", "*0", "raport.t01" + E + "0020", false},
                      WildCase{"TheSameEscapeMatches", "*" + E + "0020", "raport.t01" + E + "0020", true},
                      WildCase{"ExtensionMask", "*.t*", "raport.t01" + E + "0020", true},
                      WildCase{"NumberedBackupMaskWantsTheDigitLast", "*.b0?", "f.b01" + E + "002E", false},
                      WildCase{"CaseOfPlainLettersStillIgnored", "ZW*", "zw" + E + "0456t", true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
