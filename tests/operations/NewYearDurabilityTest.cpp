// A new year against a power cut and against another window: the folder list is flushed before it
// takes its name and its folder after; the mark is on the disk before the first copy and goes only
// after everything copied is; a failing flush is a failed write. A year another process holds is
// left untouched; one whose holder died is finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "operations/NewYearWindow.h"
#include "operations/UnfinishedMark.h"
#include "platform/errors/Errors.h"
#include "support/OtherHolder.h"

using namespace platform::literals;
using namespace nytest;
using platform::FsCall;

namespace {

const std::string kFolderOfList = std::string(kInst) + "\\#";

class NewYearDurability : public NewYearOnWindow {
 protected:
  void OldYear() {
    Write(kList, kOldList);
    Write(std::string(kOld) + "\\druki\\a.txt", "A");
    Write(std::string(kOld) + "\\k.#gl", "K");
    Write(std::string(kOld) + "\\w.wzo", "W");
  }
  // Where an event is in the record: the first (or last) one that starts with text; -1 if none.
  long First(const std::string& text) const {
    const auto& e = order.events;
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i].rfind(text, 0) == 0) return long(i);
    return -1;
  }
  long Last(const std::string& text) const {
    const auto& e = order.events;
    for (std::size_t i = e.size(); i-- > 0;)
      if (e[i].rfind(text, 0) == 0) return long(i);
    return -1;
  }
  std::string Finishing() const { return "dokańczam otwieranie nowego roku   "_w + kNew; }
  std::string HeldElsewhere() const {
    return P("nowy rok otwiera właśnie inne okno programu - nic nie zmieniam w   "_w + kNew);
  }
};

TEST_F(NewYearDurability, ListIsFlushedBeforeItTakesItsNameAndItsFolderAfter) {
  OldYear();
  Choose("VGL", "VGL", "dane23");
  Go();
  ASSERT_EQ(Logged().back(), P(kSuccess));
  const std::string n(kNewList), l(kList), b(kBak);
  EXPECT_EQ(order.Touching(kFolderOfList),
            (Lines{"hold " + n, "write " + n, "flush " + n, "rename " + l + " -> " + b, "rename " + n + " -> " + l,
                   "flush folder " + kFolderOfList, "close " + n}));
}

TEST_F(NewYearDurability, MarkIsOnTheDiskBeforeTheFirstCopyAndGoesOnlyAfterEverythingCopiedIs) {
  OldYear();
  Choose("VGL", "VGL", "dane23");
  Go();
  ASSERT_EQ(Logged().back(), P(kSuccess));
  const std::string inYear = "write " + std::string(kNew) + "\\";
  const long hold = First("hold " + kMark), markFlushed = First("flush " + kMark),
             markNamed = First("flush folder " + std::string(kNew)), firstCopy = First(inYear),
             lastCopy = Last("close " + std::string(kNew) + "\\"), volume = First("flush volume " + std::string(kNew)),
             erased = First("erase " + kMark), erasureNamed = Last("flush folder " + std::string(kNew));
  ASSERT_GE(hold, 0);
  ASSERT_GE(firstCopy, 0);
  // The year is held before the list is touched.
  EXPECT_LT(hold, First("write " + std::string(kNewList)));
  EXPECT_LT(hold, markFlushed);
  EXPECT_LT(markFlushed, markNamed);
  EXPECT_LT(markNamed, firstCopy);
  EXPECT_LT(lastCopy, volume);
  EXPECT_LT(volume, erased);
  EXPECT_LT(erased, erasureNamed);
  EXPECT_LT(Last(inYear), volume);
  EXPECT_EQ(Snapshot(kNew), kNewYear);
}

// ---- a flush that fails is a failed write ----

struct FailedFlush {
  const char* what;
  FsCall call;
  const char* path;
  std::string listAfter;  // the folder list under its name after the failed run
  bool markAfter;         // the new year still known unfinished
};
void PrintTo(const FailedFlush& f, std::ostream* os) { *os << f.what; }

class NewYearFailedFlush : public NewYearDurability, public ::testing::WithParamInterface<FailedFlush> {};

TEST_P(NewYearFailedFlush, EndsTheRunAsAFailedWriteAndTheNextRunFinishes) {
  const FailedFlush& f = GetParam();
  OldYear();
  fs.Fail(f.call, f.path, platform::kWriteFault);
  Choose("VGL", "VGL", "dane23");
  Go();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].contains(QString::fromUtf8(Utf8(platform::ErrorText(platform::kWriteFault)))))
      << reports[0].toStdString();
  EXPECT_EQ(Read(kList), f.listAfter);
  EXPECT_EQ(There(kMark), f.markAfter);
  EXPECT_NE(Logged().back(), P(kSuccess));

  fs.Clear();
  reports.clear();
  Go();
  EXPECT_EQ(Logged().back(), P(kSuccess));
  EXPECT_EQ(Snapshot(kNew), kNewYear);
  EXPECT_EQ(Read(kList), kDoneList);
  EXPECT_EQ(Read(kBak), kOldList);
  EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewYearFailedFlush,
    ::testing::Values(
        // Nothing takes the list's name: the old list stays, and the new year with it goes.
        FailedFlush{"NewList", FsCall::Flush, R"(\#\##)", kOldList, false},
        // After the swap: the list names the new year; the next run makes the folder again.
        FailedFlush{"FolderOfTheList", FsCall::FlushFolder, R"(VGL\#)", kDoneList, false},
        // The copies are not known to be on the disk: the mark stays.
        FailedFlush{"CopiedYear", FsCall::FlushVolume, "dane24", kDoneList, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(NewYearDurability, MarkThatCannotBeFlushedStopsBeforeTheCopies) {
  OldYear();
  fs.Fail(FsCall::Flush, operations::kUnfinishedMark, platform::kWriteFault);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P("nie mogę założyć   "_w + kMark)}));
  EXPECT_EQ(Read(kList), kOldList);
  EXPECT_EQ(First(std::string("write ") + kNew), -1);
}

// ---- another window, as another process ----

class NewYearHeldElsewhere : public NewYearDurability {
 protected:
  // A year another run left half copied: the list rewritten, the folder marked, one file short.
  void HalfDone() {
    OldYear();
    Write(kList, kDoneList);
    Write(kBak, kOldList);
    Write(kMark, "");
    Write(std::string(kNew) + "\\k.#gl", "");
    Write(std::string(kNew) + "\\druki\\a.txt", "A");
  }
};

TEST_F(NewYearHeldElsewhere, YearWhoseHolderDiedIsFinished) {
  HalfDone();
  testsupport::OtherHolder other('D', drives.HostOf("D:\\"), kMark);
  ASSERT_EQ(other.Answer(), "held");
  other.Kill();
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {Finishing(), P(kSuccess)}));
  EXPECT_EQ(Snapshot(kNew), kNewYear);
  EXPECT_EQ(Read(kList), kDoneList);
  EXPECT_EQ(Read(kBak), kOldList);
}

// What another window holds, at each moment it can hold it: this run changes nothing, names why,
// and takes away again the folder and mark it may just have made.
enum class Moment {
  kCopying,           // the year marked and half copied
  kJustStarted,       // the year's folder made, empty, its mark new
  kRewritingList,     // another year of this installation: its new list being written
  kBetweenListNames,  // the same, between the two renames of its swap
};
struct Elsewhere {
  const char* what;
  Moment moment;
};
void PrintTo(const Elsewhere& e, std::ostream* os) { *os << e.what; }

class NewYearElsewhere : public NewYearHeldElsewhere, public ::testing::WithParamInterface<Elsewhere> {};

TEST_P(NewYearElsewhere, IsLeftToTheOtherWindow) {
  const Moment m = GetParam().moment;
  const bool list = m == Moment::kRewritingList || m == Moment::kBetweenListNames;
  if (m == Moment::kCopying) HalfDone();
  else OldYear();
  if (m == Moment::kJustStarted) drives.MakeDirs(Utf8(kNew));
  if (list) Write(kNewList, kDoneList);
  if (m == Moment::kBetweenListNames) {
    ASSERT_EQ(std::rename(Host(kList).c_str(), Host(kBak).c_str()), 0);
  }
  testsupport::OtherHolder other('D', drives.HostOf("D:\\"), list ? std::string(kNewList) : kMark);
  ASSERT_EQ(other.Answer(), "held");
  const Tree before = Snapshot(kInst);
  Choose("VGL", "VGL", "dane23");
  Go();
  const std::string said =
      list ? P("spis folderów   #\\#.#   poprawia właśnie inne okno programu - nic nie zmieniam"_w) : HeldElsewhere();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {said}));
  EXPECT_EQ(Snapshot(kInst), before);
  EXPECT_FALSE(c().Busy);
}

INSTANTIATE_TEST_SUITE_P(Table, NewYearElsewhere,
                         ::testing::Values(Elsewhere{"YearBeingCopied", Moment::kCopying},
                                           Elsewhere{"YearJustStarted", Moment::kJustStarted},
                                           Elsewhere{"ListBeingRewritten", Moment::kRewritingList},
                                           Elsewhere{"ListBetweenItsNames", Moment::kBetweenListNames}),
                         [](const auto& info) { return std::string(info.param.what); });

// While this run copies, another process that tries to hold the year is refused.
TEST_F(NewYearHeldElsewhere, RunHoldsTheYearWhileItCopies) {
  OldYear();
  std::string answer;
  order.onEvent = [&](const std::string& event) {
    if (answer.empty() && event.rfind("write " + std::string(kNew) + "\\", 0) == 0)
      answer = testsupport::OtherHolder('D', drives.HostOf("D:\\"), kMark).Answer();
  };
  Choose("VGL", "VGL", "dane23");
  Go();
  order.onEvent = nullptr;
  EXPECT_EQ(answer, "error 32");
  EXPECT_EQ(Logged().back(), P(kSuccess));
  EXPECT_EQ(Snapshot(kNew), kNewYear);
}

}  // namespace
