// The new accounting year on the real window, over the host file system behaving as Windows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "operations/NewYearWindow.h"
#include "platform/errors/Errors.h"
#include "selection/QtText.h"
#include "support/CaseName.h"

using namespace platform::literals;
using namespace nytest;
using platform::FsCall;

namespace {

// ---- what each program's new year starts from ----

struct ProgramCase {
  // The name shown on screen and in the heading, e.g. "VGi".
  const char* prog;
  // The code whose rules the run follows; in the tables VGi runs by VGQ and VQi by VQE.
  const char* mainCode;
  Tree old;       // the old year's folder
  Tree expected;  // the new year's folder afterwards
  // The log lines expected after the four heading lines.
  Lines prompts;
};
// Lets gtest print the case as its program name in failure messages.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.prog; }


// Subfolders shared by every program case; "<dir>" marks a folder entry, which the test below
// makes with MakeDirs instead of writing.
const Tree kSubfolders = {{"druki", "<dir>"},         {"druki/a.txt", "A"},   {"druki/sub", "<dir>"},
                          {"druki/sub/b.txt", "BB"},  {"form", "<dir>"},      {"form/f.frm", "F"},
                          {"prawa", "<dir>"},         {"prawa/p.x", "P"},     {"setup", "<dir>"},
                          {"setup/s.ini", "S"}};

// Joins two trees; the tables only join trees whose paths do not overlap.
Tree Merge(Tree a, const Tree& b) {
  a.insert(b.begin(), b.end());
  return a;
}
// Drops every entry whose path starts with prefix, so "form" removes both the folder and
// form/f.frm.
Tree Without(Tree a, const std::string& prefix) {
  std::erase_if(a, [&](const auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
  return a;
}

// Files the VGL run must copy; the kVglOthers files sit beside them in the old year and must stay
// behind, e.g. bo-2024.dgl goes while bo-2023.dgl stays.
const Tree kVglFiles = {{"k.#gl", "1"},  {"!gl!.01", "2"},     {"!gl!.1a", "3"},  {"bo-2024.dgl", "4"},
                        {"x.t01", "5"},  {"w.wzo", "6"}};
const Tree kVglOthers = {{"dane.dgl", "n"}, {"bo-2023.dgl", "n"}, {"!gl!.2a", "n"}, {"k.#gq", "n"}};

const Tree kVgqFiles = {{"k.#gq", "1"}, {"!gq!.07", "2"}, {"!gq!.1", "3"}, {"p.pgq", "4"}, {"w.wzo", "5"}};
// x.t01 and k.#gl, which VGL copies, must stay behind under VGQ.
const Tree kVgqOthers = {{"x.t01", "n"}, {"bo-2024.dgl", "n"}, {"k.#gl", "n"}, {"dane.dgq", "n"}};

// Of the .tjc files only mag1.tjc and zle.tjc go; inne.tjc in kVjcOthers stays.
const Tree kVjcFiles = {{"k.#jc", "1"}, {"!jc!.0", "2"},   {"!jc!.12", "3"}, {"x.dos", "4"},  {"y.odb", "5"},
                        {"z.rjc", "6"}, {"mag1.tjc", "7"}, {"zle.tjc", "8"}, {"q.yjc", "9"},  {"r.brr", "10"},
                        {"w.wzo", "11"}};
const Tree kVjcOthers = {{"inne.tjc", "n"}, {"dane.djc", "n"}, {"faktury.b01", "n"}};

// Runs the one test below once for each ProgramCase, on a fresh window fixture.
class NewYearPrograms : public NewYearOnWindow, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(NewYearPrograms, CopiesItsListIntoTheNewFolderAndLeavesTheOldOneAlone) {
  const auto& p = GetParam();
  // Builds the old year from the case's tree: folders for "<dir>" entries, files for the rest.
  for (const auto& [rel, bytes] : p.old)
    if (bytes == "<dir>")
      drives.MakeDirs(Utf8(kOld) + "\\" + rel);
    else
      Write(std::string(kOld) + "\\" + rel, bytes);
  // VJC checks the date of its opening balance against the clock, so bo.djc is dated on the
  // fixture's day, 2024-01-05.
  if (std::string(p.mainCode) == "VJC") SetLocalTime(std::string(kOld) + "\\bo.djc", {2024, 1, 5, 7, 0, 0});
  Write(kList, "1,DANE23\r\n2,INNE\r\n");
  // Taken before the run to prove the old year is only read.
  const Tree oldBefore = Snapshot(kOld);

  Choose(p.prog, p.mainCode, "dane23");
  Go();

  EXPECT_EQ(Snapshot(kNew), p.expected);
  EXPECT_EQ(Snapshot(kOld), oldBefore);
  EXPECT_EQ(Logged(), Plus(Heading(p.prog), p.prompts));
  // The backup holds the list exactly as it was before the run.
  EXPECT_EQ(Read(kBak), "1,DANE23\r\n2,INNE\r\n");
  // No temporary list is left behind.
  EXPECT_FALSE(There(kNewList));
  EXPECT_FALSE(c().Busy);
  EXPECT_TRUE(reports.empty());
}


// Test names come from prog, so VGi and VGQ are separate instances although both follow the VGQ
// rules.
INSTANTIATE_TEST_SUITE_P(
    Table, NewYearPrograms,
    ::testing::Values(
        ProgramCase{"VGL", "VGL", Merge(Merge(kSubfolders, kVglFiles), kVglOthers), Merge(kSubfolders, kVglFiles),
                    {P(kSuccess)}},
        ProgramCase{"VGQ", "VGQ", Merge(Merge(kSubfolders, kVgqFiles), kVgqOthers), Merge(kSubfolders, kVgqFiles),
                    {P("bilans otwarcia robimy w VGQ w starym roku"_w),
                     P("w opcji \" IH - szybki bilans otwarcia \""_w), P(kSuccess)}},
        // VGi is chosen by its own name and handled as VGQ.
        ProgramCase{"VGi", "VGQ", Merge(Merge(kSubfolders, kVgqFiles), kVgqOthers), Merge(kSubfolders, kVgqFiles),
                    {P("bilans otwarcia robimy w VGQ w starym roku"_w),
                     P("w opcji \" IH - szybki bilans otwarcia \""_w), P(kSuccess)}},
        // VJC has no form folder; its opening balance becomes the working file.
        ProgramCase{"VJC", "VJC", Merge(Merge(Merge(kSubfolders, kVjcFiles), kVjcOthers), {{"bo.djc", "BO"}}),
                    Merge(Merge(Without(kSubfolders, "form"), kVjcFiles),
                          {{"roboczy.djc", "BO"}, {"Faktury.#", "dane23\\*"}}),
                    {P(kSuccess)}}),
    [](const auto& info) { return std::string(info.param.prog); });

// Each line matching dane23 in any letter case gets a "dane24" line with its own number just
// before it, and for VGL an "8,dane24" line just after; 3,Dane235 gets that pair too, while 2,INNE
// stays as it is.
TEST_F(NewYearOnWindow, FolderListGetsTheNewFolderBeforeTheOldAndVglItsEntry8) {
  Write(kList, "1,DANE23\r\n2,INNE\r\n3,Dane235\r\n");
  drives.MakeDirs(Utf8(kOld));
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Read(kList), "1,dane24\r\n1,DANE23\r\n8,dane24\r\n2,INNE\r\n3,dane24\r\n3,Dane235\r\n8,dane24\r\n");
}

// ---- how the folder list file is read ----

struct ListCase {
  const char* what;
  // The list's bytes before the run; out is what the run must write back.
  std::string in;
  std::string out;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }


class NewYearListBytes : public NewYearOnWindow, public ::testing::WithParamInterface<ListCase> {};

// Runs VGQ over each list from the table and compares the rewritten list and its backup byte for
// byte.
TEST_P(NewYearListBytes, LinesAreReadByTheTextRulesAndWrittenWithCrLf) {
  Write(kList, GetParam().in);
  drives.MakeDirs(Utf8(kOld));
  Choose("VGQ", "VGQ", "dane23");
  Go();
  EXPECT_EQ(Read(kList), GetParam().out) << GetParam().what;
  // The backup keeps the original bytes, odd line ends and 1A included, even though the list is
  // rewritten with CR LF.
  EXPECT_EQ(Read(kBak), GetParam().in) << GetParam().what;
  EXPECT_TRUE(There(kNew)) << GetParam().what;
}

const std::string kTwoLinesOut = "1,dane24\r\n1,DANE23\r\n2,INNE\r\n";

// CR, LF or CR LF each end a line, a 1A byte ends the text and drops what follows, an empty file
// reads as one empty line and is written back as a lone CR LF, and a list with no match comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, NewYearListBytes,
    ::testing::Values(ListCase{"CR LF", "1,DANE23\r\n2,INNE\r\n", kTwoLinesOut},
                      ListCase{"CR only", "1,DANE23\r2,INNE\r", kTwoLinesOut},
                      ListCase{"LF only", "1,DANE23\n2,INNE\n", kTwoLinesOut},
                      ListCase{"no end on the last line", "1,DANE23\r\n2,INNE", kTwoLinesOut},
                      ListCase{"1A ends the file", std::string("1,DANE23\r\n2,INNE\r\n\x1A") + "3,DANE23\r\n",
                               kTwoLinesOut},
                      ListCase{"1A right after a line", "1,DANE23\r\n2,INNE\x1A\r\n", kTwoLinesOut},
                      ListCase{"an empty line inside", "1,A\r\n\r\n2,DANE23\r\n", "1,A\r\n\r\n2,dane24\r\n2,DANE23\r\n"},
                      ListCase{"an empty file gives one empty line", "", "\r\n"},
                      ListCase{"no line names the folder", "1,INNE\r\n", "1,INNE\r\n"}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// ---- stops ----

TEST_F(NewYearOnWindow, SecondRunFindsTheNewFolderAndLeavesTheListAsTheFirstRunMadeIt) {
  Write(kList, "1,DANE23\r\n");
  Write(std::string(kOld) + "\\w.wzo", "W");
  Choose("VGL", "VGL", "dane23");
  // The first run makes dane24 and records the resulting list, backup and folder.
  Go();
  const std::string list = Read(kList);
  const std::string bak = Read(kBak);
  const Tree made = Snapshot(kNew);

  // The second run finds dane24 and stops right after the heading, changing none of them.
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P("już istnieje   "_w + kNew)}));
  EXPECT_EQ(Read(kList), list);
  EXPECT_EQ(Read(kBak), bak);
  EXPECT_EQ(Snapshot(kNew), made);
  EXPECT_FALSE(There(kNewList));
}

// A folder holding a file but no unfinished mark counts as an existing year, even though the list
// has no dane24 line.
TEST_F(NewYearOnWindow, FolderWithFilesButNoMarkStopsEvenWhenTheListDoesNotNameIt) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  Write(std::string(kNew) + "\\dane.dgq", "ktoś tu pracuje");
  Choose("VGQ", "VGQ", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGQ"), {P("już istnieje   "_w + kNew)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  // The file already in dane24 stays, and nothing is added beside it.
  EXPECT_EQ(Snapshot(kNew), (Tree{{"dane.dgq", "ktoś tu pracuje"}}));
}

// A plain file called dane24 stops the run just as a folder would, and the list stays as it was.
TEST_F(NewYearOnWindow, FileOfTheNewFolderNameStopsBeforeTheListNamesIt) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  Write(kNew, "plik");
  Choose("VGQ", "VGQ", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGQ"), {P("już istnieje   "_w + kNew)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
}

TEST_F(NewYearOnWindow, MissingFolderListStopsWithItsName) {
  drives.MakeDirs(Utf8(kOld));
  Write(kBak, "stara kopia");
  Choose("VGQ", "VGQ", "dane23");
  Go();
  // The message carries the list's full path.
  EXPECT_EQ(Logged(), Plus(Heading("VGQ"), {P("nie mogę otworzyć   "_w + kList)}));
  // The backup goes only when the list is there: without the list it may be the only copy left.
  EXPECT_EQ(Read(kBak), "stara kopia");
  EXPECT_FALSE(There(kNew));
}

// An opening balance dated 2024-01-04 16:40, the day before the clock's date, stops VJC; both
// dates are shown as YY-MM-DD, and the upper-case BO.DJC is still found.
TEST_F(NewYearOnWindow, OpeningBalanceOfYesterdayStopsVjcWithBothDates) {
  Write(kList, "1,DANE23\r\n");
  Write(kBak, "stara kopia");
  Write(std::string(kOld) + "\\BO.DJC", "BO");
  SetLocalTime(std::string(kOld) + "\\BO.DJC", {2024, 1, 4, 16, 40, 0});
  Choose("VJC", "VJC", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VJC"), {P("Data pliku   "_w + kOld + "\\BO.DJC"),
                                            P("jest   24-01-04   ###   a dziś mamy   24-01-05"_w)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  // The stop comes before the list is backed up, so the old backup is left as it was.
  EXPECT_EQ(Read(kBak), "stara kopia");
  EXPECT_FALSE(There(kNew));
}

// Without any bo.djc, VJC stops and names the option that creates it.
TEST_F(NewYearOnWindow, OpeningBalanceMissingStopsVjcWithTheOptionToUse) {
  Write(kList, "1,DANE23\r\n");
  Write(kBak, "stara kopia");
  drives.MakeDirs(Utf8(kOld));
  Choose("VJC", "VJC", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VJC"), {P("musisz najpierw w starym roku użyć w VJC opcji"_w),
                                            P("\" MO - tworzenie BO ze stanów magazynowych \""_w)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_EQ(Read(kBak), "stara kopia");
  EXPECT_FALSE(There(kNew));
}

// A file dated 00:00 on the clock's day passes although the clock reads 09:15, so the check is by
// calendar day; the mixed-case Bo.Djc is found too.
TEST_F(NewYearOnWindow, OpeningBalanceOfTodayLetsVjcGoOnInAnyLetterCase) {
  Write(kList, "1,DANE23\r\n");
  Write(std::string(kOld) + "\\Bo.Djc", "BO");
  SetLocalTime(std::string(kOld) + "\\Bo.Djc", {2024, 1, 5, 0, 0, 0});
  Choose("VJC", "VJC", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VJC"), {P(kSuccess)}));
  EXPECT_EQ(Read(std::string(kNew) + "\\roboczy.djc"), "BO");
  // Faktury.# holds the old folder's name followed by \*.
  EXPECT_EQ(Read(std::string(kNew) + "\\Faktury.#"), "dane23\\*");
}

struct OtherProgram {
  const char* prog;
  const char* mainCode;
};
void PrintTo(const OtherProgram& c, std::ostream* os) { *os << c.prog; }


class NewYearOtherPrograms : public NewYearOnWindow, public ::testing::WithParamInterface<OtherProgram> {};

// For programs outside the new-year table the run writes only the heading and a status line, and
// changes no file.
TEST_P(NewYearOtherPrograms, OnlyTheStatusLineChanges) {
  Write(kList, "1,DANE23\r\n");
  Write(kBak, "stara kopia");
  Write(std::string(kOld) + "\\w.wzo", "W");
  Choose(GetParam().prog, GetParam().mainCode, "dane23");
  Go();
  EXPECT_EQ(Logged(), Heading(GetParam().prog));
  EXPECT_EQ(StatusText(), " w poniedziałek ..."_w);
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_EQ(Read(kBak), "stara kopia");
  EXPECT_FALSE(There(kNew));
  EXPECT_FALSE(c().Busy);
}

// VQi appears under its own name but follows VQE.
INSTANTIATE_TEST_SUITE_P(Table, NewYearOtherPrograms,
                         ::testing::Values(OtherProgram{"VNP", "VNP"}, OtherProgram{"VDY", "VDY"},
                                           OtherProgram{"VDU", "VDU"}, OtherProgram{"VLM", "VLM"},
                                           OtherProgram{"VBN", "VBN"}, OtherProgram{"VQi", "VQE"}),
                         [](const auto& info) { return std::string(info.param.prog); });

// "-" as the data folder counts as no choice, so the log holds only the request to choose and no
// heading.
TEST_F(NewYearOnWindow, MissingChoiceStopsBeforeTheHeading) {
  Choose("VGL", "VGL", "-");
  Go();
  EXPECT_EQ(Logged(), Lines{P("wybierz folder z plikami bazy danych   VGL"_w)});
}

// An entry as the list shows it, padded and with a size note in brackets, is cut down to the bare
// folder name, and that name is written back into the choices.
TEST_F(NewYearOnWindow, DataFolderNameIsCleanedAndKeptClean) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  Choose("VGL", "VGL", "   dane23   (k.#gl 1 B)");
  Go();
  EXPECT_EQ(c().DataDir, "dane23");
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P(kSuccess)}));
  EXPECT_EQ(Read(kList), "1,dane24\r\n1,DANE23\r\n8,dane24\r\n");
}

// ---- mends ----

TEST_F(NewYearOnWindow, EmptyDataFolderNameIsRefusedBeforeAnythingHappens) {
  // A blank name is refused like "-": the list is untouched and Busy is cleared.
  Write(kList, "1,DANE23\r\n");
  Choose("VGL", "VGL", "    ");
  Go();
  EXPECT_EQ(Logged(), Lines{P("wybierz folder z plikami bazy danych   VGL"_w)});
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_FALSE(c().Busy);
}

// As dane23 gives dane24, the new name is the old one with its last character raised by one, so
// rok9 gives rok:, a name no folder can have; the run stops before the backup or temporary list
// are made.
TEST_F(NewYearOnWindow, NewNameNoFolderCanHaveIsRefusedBeforeTheListIsTouched) {
  Write(kList, "1,ROK9\r\n");
  Write(kBak, "stara kopia");
  drives.MakeDirs(Utf8(kInst) + "\\rok9");
  Choose("VGL", "VGL", "rok9");
  Go();
  EXPECT_EQ(Logged(), (Lines{"", "@@@   otwieram nowy rok w programie   VGL   @@@"_w, "stary rok:   "_w + kInst + "\\rok9",
                             "nowy rok:   "_w + kInst + "\\rok:",
                             P("nowy folder nie może mieć nazwy   rok:   - zmień nazwę folderu   rok9"_w)}));
  EXPECT_EQ(Read(kList), "1,ROK9\r\n");
  EXPECT_EQ(Read(kBak), "stara kopia");
  EXPECT_FALSE(There(kNewList));
}

// The fault decorator fails each Open of a path containing \#\## with access denied, so the
// temporary list cannot be created; the list stays and no dane24 is left behind.
TEST_F(NewYearOnWindow, NewListThatCannotBeCreatedIsReportedAndTheListStays) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  fs.Fail(FsCall::Open, R"(\#\##)", platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P("nie mogę utworzyć   "_w + kNewList)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_FALSE(There(kNew));
  EXPECT_FALSE(c().Busy);
}

// The temporary list cannot be renamed to #\#.#; the list's earlier rename to #\#.BAK is undone,
// so the list is back under its name and no backup remains.
TEST_F(NewYearOnWindow, RefusedSecondRenameGivesTheOldListItsNameBack) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  fs.Fail(FsCall::Rename, R"(\#\##)", platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P("nie mogę poprawić   #\\#.#"_w)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_FALSE(There(kBak));
  EXPECT_FALSE(There(kNew));
}

// With that undo refused as well, the list exists only as #\#.BAK, and the log says so before the
// stop message.
TEST_F(NewYearOnWindow, ListLeftOnlyAsItsBackupIsSaidSo) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  fs.Fail(FsCall::Rename, R"(\#\##)", platform::kAccessDenied);
  fs.Fail(FsCall::Rename, R"(\#\#.BAK)", platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {"", ">>> spis folderów został tylko w kopii   "_w + kBak + " <<<", "",
                                            P("nie mogę poprawić   #\\#.#"_w)}));
  EXPECT_EQ(Read(kBak), "1,DANE23\r\n");
}

// An old backup that cannot be erased blocks the first rename, so the list and that backup both
// stay as they were.
TEST_F(NewYearOnWindow, RefusedFirstRenameLeavesTheListAsItWas) {
  Write(kList, "1,DANE23\r\n");
  Write(kBak, "zostaje");
  drives.MakeDirs(Utf8(kOld));
  fs.Fail(FsCall::Erase, R"(\#\#.BAK)", platform::kAccessDenied);  // an old backup that will not go
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P("nie mogę poprawić   #\\#.#"_w)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_EQ(Read(kBak), "zostaje");
  EXPECT_FALSE(There(kNew));
}

// The folder is made and held before the list is touched: the list never names a folder that
// could not be made.
TEST_F(NewYearOnWindow, NewFolderThatCannotBeMadeIsReportedBeforeTheListNamesIt) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  // MakeDir of dane24 fails, and the list is never rewritten.
  fs.Fail(FsCall::MakeDir, R"(\dane24)", platform::kAccessDenied);
  Choose("VGQ", "VGQ", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGQ"), {P("nie mogę założyć   "_w + kNew)}));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
}

TEST_F(NewYearOnWindow, FailedCopiesAreNamedAndTheEndSaysSoWhileTheRestIsCopied) {
  Write(kList, "1,DANE23\r\n");
  Write(std::string(kOld) + "\\druki\\a.txt", "A");
  Write(std::string(kOld) + "\\druki\\b.txt", "B");
  Write(std::string(kOld) + "\\k.#gl", "K");
  Write(std::string(kOld) + "\\bo-2024.dgl", "BO");
  Write(std::string(kOld) + "\\w.wzo", "W");
  fs.Fail(FsCall::Open, R"(dane23\druki\)", platform::kSharingViolation);
  fs.Fail(FsCall::Open, R"(dane24\bo-2024.dgl)", platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  const std::string oldS(kOld), newS(kNew);
  const Lines logged = Logged();
  // 4 heading lines, then two failures of 3 lines each (blank, message, blank), then the closing
  // line: 11 in all, with the messages at 5 and 8 and the end at 10.
  ASSERT_EQ(logged.size(), 4u + 3u + 3u + 1u);
  // Which file of druki the walk meets first is the host's order.
  EXPECT_TRUE(logged[5] == ">>> nie mogę skopiować   "_w + oldS + "\\druki   do   " + newS +
                               "\\druki   - nie mogę odczytać "_w + oldS + "\\druki\\a.txt <<<" ||
              logged[5] == ">>> nie mogę skopiować   "_w + oldS + "\\druki   do   " + newS +
                               "\\druki   - nie mogę odczytać "_w + oldS + "\\druki\\b.txt <<<")
      << Utf8(logged[5]);
  EXPECT_EQ(logged[8], ">>> nie mogę skopiować   "_w + oldS + "\\bo-2024.dgl   do   " + newS +
                           "\\bo-2024.dgl   - nie mogę założyć "_w + newS + "\\bo-2024.dgl <<<");
  EXPECT_EQ(logged[10], P(kWithErrors));
  EXPECT_EQ(Read(newS + "\\k.#gl"), "K");
  EXPECT_EQ(Read(newS + "\\w.wzo"), "W");
  // The copy failures do not keep the list from gaining its new entries.
  EXPECT_EQ(Read(kList), "1,dane24\r\n1,DANE23\r\n8,dane24\r\n");
}

// An empty old year is still a success, and the four subfolders are made anyway.
TEST_F(NewYearOnWindow, NothingToCopyIsNoFailure) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P(kSuccess)}));
  // Each subfolder is made even when the old year had none.
  EXPECT_EQ(Snapshot(kNew), (Tree{{"druki", "<dir>"}, {"form", "<dir>"}, {"prawa", "<dir>"}, {"setup", "<dir>"}}));
}

// A disk-full Write on the temporary list goes to the error report hook once; the log shows only
// the heading, and the list and the new folder are untouched.
TEST_F(NewYearOnWindow, FailedWriteOfTheNewListEndsTheRunWithTheErrorReport) {
  Write(kList, "1,DANE23\r\n");
  drives.MakeDirs(Utf8(kOld));
  fs.Fail(FsCall::Write, R"(\#\##)", platform::kDiskFull);
  Choose("VGL", "VGL", "dane23");
  Go();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Logged(), Heading("VGL"));
  EXPECT_EQ(Read(kList), "1,DANE23\r\n");
  EXPECT_FALSE(There(kNew));
}

}  // namespace
