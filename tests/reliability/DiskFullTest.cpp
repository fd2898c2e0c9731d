// A disk that fills up while the tool copies: the error report says so, nothing of the source is
// lost, and the operator gets the controls back.
#include <gtest/gtest.h>

#include "NewYearFixture.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "selection/QtText.h"

using namespace platform::literals;
using platform::FsCall;

namespace reltest {
namespace {

class DiskFull : public NewYearWindow {};

TEST_F(DiskFull, DuringTheNewYearCopyTheReportShowsAndTheOldYearStays) {
  Write(List(), "1,DANE23\r\n");
  Write(Old() + R"(\druki\wzory.txt)", std::string(120'000, 'w'));  // more than two blocks
  Write(Old() + R"(\k.#gl)", "K");
  const Tree oldYear = Snapshot(Old());
  // The first block into the new year goes; the second finds the disk full.
  fs.Fail(FsCall::Write, R"(\dane24\)", platform::kDiskFull, 1);
  ChooseNewYear();
  const Lines log = Go();

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(selection::FromQ(reports[0]).rfind(platform::IoError(platform::kDiskFull).what(), 0), 0u)
      << reports[0].toStdString();
  EXPECT_FALSE(Finished(log));  // the run ended where the disk filled
  EXPECT_EQ(Snapshot(Old()), oldYear);
  EXPECT_EQ(Read(List()), "1,dane24\r\n1,DANE23\r\n8,dane24\r\n");
  EXPECT_TRUE(ControlsBack());
}

}  // namespace
}  // namespace reltest
