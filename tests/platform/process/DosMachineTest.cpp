// How a DOS program's run is laid out for the DOS machine: which folders it mounts at which letters
// and what it types, for the 8.3 names that DOS sees.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/DosMachine.h"

using namespace platform;

// IsDosName accepts 8.3 names: one to eight characters, then optionally a dot and one to three
// more, in either case. "12345678.123" sits at both limits. Punctuation such as !, _, ~, - and
// parentheses passes.
TEST(DosNameTest, EightDotThreeOfPlainCharacters) {
  for (const char* yes : {"VEKS", "Veks", "VJC-1-20.exe", "A", "12345678.123", "!JC!", "A_B~1.C", "X.Y", "(1)"})
    EXPECT_TRUE(IsDosName(yes)) << yes;
  // Each of these breaks one rule. "123456789" has nine characters before the dot, "a.1234" has
  // four after it, and "a." and ".a" leave one side empty. "a.b.c" has two dots. The rest hold a
  // space, a non-ASCII letter, a wildcard, or a character the machine's shell treats specially.
  for (const char* no : {"", "123456789", "VJC-10-12.exe", "a.1234", "a.", ".a", "a.b.c", "Long Name",
                         "ma%PATH%", "a>b", "a|b", "a&b", "a;b", "a,b", "a+b", "a=b", "a\"b", "zł.txt",
                         "a b", "a*", "a?"})
    EXPECT_FALSE(IsDosName(no)) << no;
}

namespace {

// One expected plan. drives is what the letter lookup handed to PlanDosRun reports; file and
// workDir are DOS paths beside their host twins. mounts, alias and commands are what the plan must
// hold, in order.
struct PlanCase {
  const char* label;
  std::map<char, std::string> drives;
  std::string file, hostFile, workDir, hostWorkDir;
  std::vector<std::pair<char, std::string>> mounts;  // "" for the program's link
  // Empty when the program can be named as it is; otherwise PROGRAM plus the program's own
  // extension, upper-cased, as in "narzedzie programu.com" giving PROGRAM.COM.
  std::string alias;
  std::vector<std::string> commands;
};

// gtest prints a failing parameter with this, so only the label appears instead of every map and
// vector.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.label; }

// New mounts take free letters counting down from Y. When only the working folder is long, it gets
// Y and the run starts there with "cd \". When both folder and program are long, the folder takes
// X and the program's link W. With C to Y all taken, they fall to A and B. A folder on Z is
// mounted again at Y.
const PlanCase kPlans[] = {
    {"program_in_its_store",
     {{'C', "/dyski/c"}, {'D', "/dyski/d"}},
     "C:\\Veks\\VJC-1-20.exe", "/dyski/c/Veks/VJC-1-20.exe", "C:\\Veks", "/dyski/c/Veks",
     {{'C', "/dyski/c"}, {'D', "/dyski/d"}},
     "",
     {"C:", "cd \\VEKS", "C:\\VEKS\\VJC-1-20.EXE", "exit"}},
    {"store_in_the_root",
     {{'E', "/e"}},
     "E:\\vjc.exe", "/e/vjc.exe", "E:\\", "/e",
     {{'E', "/e"}},
     "",
     {"E:", "cd \\", "E:\\VJC.EXE", "exit"}},
    {"working_folder_with_long_names_mounted_by_itself",
     {{'C', "/c"}, {'D', "/d"}},
     "C:\\Pobrane pliki\\VJC.exe", "/c/Pobrane pliki/VJC.exe", "C:\\Pobrane pliki", "/c/Pobrane pliki",
     {{'C', "/c"}, {'D', "/d"}, {'Y', "/c/Pobrane pliki"}},
     "",
     {"Y:", "cd \\", "Y:\\VJC.EXE", "exit"}},
    {"program_elsewhere_by_its_dos_path",
     {{'C', "/c"}, {'D', "/d"}},
     "D:\\KOPIE\\VJC.exe", "/d/KOPIE/VJC.exe", "C:\\Veks", "/c/Veks",
     {{'C', "/c"}, {'D', "/d"}},
     "",
     {"C:", "cd \\VEKS", "D:\\KOPIE\\VJC.EXE", "exit"}},
    {"program_with_a_long_name_through_a_link",
     {{'C', "/c"}},
     "C:\\Veks\\VJC-10-12.exe", "/c/Veks/VJC-10-12.exe", "C:\\Veks", "/c/Veks",
     {{'C', "/c"}, {'Y', ""}},
     "PROGRAM.EXE",
     {"C:", "cd \\VEKS", "Y:\\PROGRAM.EXE", "exit"}},
    {"com_program_keeps_its_kind_through_the_link",
     {{'C', "/c"}},
     "C:\\Pobrane\\narzedzie programu.com", "/c/Pobrane/narzedzie programu.com", "C:\\Veks", "/c/Veks",
     {{'C', "/c"}, {'Y', ""}},
     "PROGRAM.COM",
     {"C:", "cd \\VEKS", "Y:\\PROGRAM.COM", "exit"}},
    {"both_long_take_two_free_letters",
     {{'C', "/c"}, {'Y', "/y"}},
     "C:\\Długa nazwa\\instalator.exe", "/c/Długa nazwa/instalator.exe", "C:\\Długa nazwa", "/c/Długa nazwa",
     {{'C', "/c"}, {'Y', "/y"}, {'X', "/c/Długa nazwa"}, {'W', ""}},
     "PROGRAM.EXE",
     {"X:", "cd \\", "W:\\PROGRAM.EXE", "exit"}},
    {"drive_z_is_the_machines_own",
     {{'C', "/c"}, {'Z', "/"}},
     "Z:\\tmp\\VJC.exe", "/tmp/VJC.exe", "Z:\\tmp", "/tmp",
     {{'C', "/c"}, {'Y', "/tmp"}},
     "",
     {"Y:", "cd \\", "Y:\\VJC.EXE", "exit"}},
    // Names the machine's shell would read as a comment, strip, or take for its own command.
    {"name_the_shell_reads_as_a_comment",
     {{'C', "/c"}},
     "C:\\Veks\\#VJC.exe", "/c/Veks/#VJC.exe", "C:\\Veks", "/c/Veks",
     {{'C', "/c"}},
     "",
     {"C:", "cd \\VEKS", "C:\\VEKS\\#VJC.EXE", "exit"}},
    {"name_of_an_internal_command",
     {{'C', "/c"}},
     "C:\\Veks\\ver.exe", "/c/Veks/ver.exe", "C:\\Veks", "/c/Veks",
     {{'C', "/c"}},
     "",
     {"C:", "cd \\VEKS", "C:\\VEKS\\VER.EXE", "exit"}},
    {"every_letter_taken_leaves_a_and_b",
     {{'C', "/c"}, {'D', "/d"}, {'E', "/e"}, {'F', "/f"}, {'G', "/g"}, {'H', "/h"}, {'I', "/i"}, {'J', "/j"},
      {'K', "/k"}, {'L', "/l"}, {'M', "/m"}, {'N', "/n"}, {'O', "/o"}, {'P', "/p"}, {'Q', "/q"}, {'R', "/r"},
      {'S', "/s"}, {'T', "/t"}, {'U', "/u"}, {'V', "/v"}, {'W', "/w"}, {'X', "/x"}, {'Y', "/y"}},
     "C:\\Pobrane pliki\\VJC-10-20.exe", "/c/Pobrane pliki/VJC-10-20.exe", "C:\\Pobrane pliki", "/c/Pobrane pliki",
     {{'C', "/c"}, {'D', "/d"}, {'E', "/e"}, {'F', "/f"}, {'G', "/g"}, {'H', "/h"}, {'I', "/i"}, {'J', "/j"},
      {'K', "/k"}, {'L', "/l"}, {'M', "/m"}, {'N', "/n"}, {'O', "/o"}, {'P', "/p"}, {'Q', "/q"}, {'R', "/r"},
      {'S', "/s"}, {'T', "/t"}, {'U', "/u"}, {'V', "/v"}, {'W', "/w"}, {'X', "/x"}, {'Y', "/y"},
      {'A', "/c/Pobrane pliki"}, {'B', ""}},
     "PROGRAM.EXE",
     {"A:", "cd \\", "B:\\PROGRAM.EXE", "exit"}},
};

class PlanDosRunTest : public ::testing::TestWithParam<PlanCase> {};

}  // namespace

// The lookup returns an empty string for an unmapped letter, so an empty host path means the
// letter is free.
TEST_P(PlanDosRunTest, MountsAndCommands) {
  const PlanCase& c = GetParam();
  const DosPlan plan = PlanDosRun(c.file, c.hostFile, c.workDir, c.hostWorkDir, [&c](char l) {
    auto it = c.drives.find(l);
    return it == c.drives.end() ? std::string() : it->second;
  });
  EXPECT_EQ(plan.mounts, c.mounts);
  EXPECT_EQ(plan.alias, c.alias);
  // aliasHost names the real program file exactly when an alias is used, and is empty otherwise.
  EXPECT_EQ(plan.aliasHost, c.alias.empty() ? std::string() : c.hostFile);
  EXPECT_EQ(plan.commands, c.commands);
}

// Labels become test names, so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, PlanDosRunTest, ::testing::ValuesIn(kPlans),
                         [](const auto& info) { return std::string(info.param.label); });

// Each mount line points into the run folder: a drive at its lower-case letter there, the
// program's link (empty host path) at "program". The typed commands follow "@echo off" in the
// autoexec section, one per line.
TEST(DosSettingsTest, MountsLinksOfTheRunFolderAndEndsTheMachine) {
  DosPlan plan;
  plan.mounts = {{'C', "/dyski/c"}, {'Y', ""}};
  plan.commands = {"C:", "cd \\VEKS", "Y:\\PROGRAM.EXE", "exit"};
  const std::string s = DosSettings(plan, "/tmp/vomar-dos-abc");
  EXPECT_NE(s.find("cycles=max\n"), std::string::npos);
  EXPECT_NE(s.find("nosound=true\n"), std::string::npos);
  // No host path of the drives is typed inside the machine: only the run folder's links.
  EXPECT_EQ(s.find("/dyski"), std::string::npos);
  EXPECT_NE(s.find("[autoexec]\n@echo off\nmount c /tmp/vomar-dos-abc/c\nmount y /tmp/vomar-dos-abc/program\n"
                   "C:\ncd \\VEKS\nY:\\PROGRAM.EXE\nexit\n"),
            std::string::npos)
      << s;
}

// A batch file is called (DOS never comes back from one that is merely named, and the machine
// would stay open), after the lines the run adds; only a batch file is.
TEST(PlanDosRunExtrasTest, LinesBeforeTheProgramAndBatchFilesCalled) {
  struct Case {
    const char* label;
    std::string file, hostFile;
    std::string alias;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {"batch_in_its_folder", "E:\\Vomar\\VJC\\JC.bat", "/e/Vomar/VJC/JC.bat", "",
       {"E:", "cd \\VOMAR\\VJC", "keyb pl 852", "echo ok", "call E:\\VOMAR\\VJC\\JC.BAT", "exit"}},
      {"batch_with_a_long_name_through_a_link", "E:\\Vomar\\VJC\\Start programu.BAT",
       "/e/Vomar/VJC/Start programu.BAT", "PROGRAM.BAT",
       {"E:", "cd \\VOMAR\\VJC", "keyb pl 852", "echo ok", "call Y:\\PROGRAM.BAT", "exit"}},
      {"dos_program_not_called", "E:\\Vomar\\VJC\\VJA.EXE", "/e/Vomar/VJC/VJA.EXE", "",
       {"E:", "cd \\VOMAR\\VJC", "keyb pl 852", "echo ok", "E:\\VOMAR\\VJC\\VJA.EXE", "exit"}},
  };
  // The first member lists lines the run types after changing to the working folder and before the
  // program, as each expected command list shows.
  const DosExtras extras{{"keyb pl 852", "echo ok"}, ""};
  for (const Case& c : cases) {
    // Only E is mapped. "Start programu.BAT" is no 8.3 name, so it is reached as PROGRAM.BAT at Y,
    // the first free letter down from Y.
    const DosPlan plan = PlanDosRun(c.file, c.hostFile, "E:\\Vomar\\VJC", "/e/Vomar/VJC",
                                    [](char l) { return l == 'E' ? std::string("/e") : std::string(); }, extras);
    EXPECT_EQ(plan.alias, c.alias) << c.label;
    EXPECT_EQ(plan.commands, c.commands) << c.label;
  }
}
