#pragma once
// The real window over temporary drives C and D, its file system wrapped in the fault decorator and
// its clock steered by the test; "wykonaj" pressed, and the log lines that the press added.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QLineEdit>
#include <string>
#include <vector>

#include "main/TFin.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "selection/QtText.h"
#include "support/FakeClock.h"
#include "support/OrderRecorder.h"
#include "support/TempDrives.h"

namespace optest {

using Lines = std::vector<std::string>;

class OperationWindow : public ::testing::Test {
 protected:
  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem posix{drives.Map()};
  testsupport::OrderRecorder order{posix};  // what reached the disk, in order
  platform::FaultyFileSystem fs{order};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  TFin fin{fs, clock, shell};
  int logBefore = 0;

  selection::Choices& c() { return fin.choices(); }

  void Go() {
    logBefore = fin.Rap->count();
    fin.GoClick();
  }
  // The log lines the last Go added, without the two leading spaces of each.
  Lines Logged() const {
    Lines out;
    for (int i = logBefore; i < fin.Rap->count(); ++i)
      out.push_back(selection::FromQ(fin.Rap->item(i)->text()).substr(2));
    return out;
  }
  std::string StatusText() const { return selection::FromQ(fin.Status->text()); }
};

}  // namespace optest
