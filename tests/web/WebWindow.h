#pragma once
// The real window over temporary drives (C with the store C:\Veks, and D), with a file system
// that a test can make fail, and the tests' own HTTP server as the maker's site.

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/TFin.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/log/LogFile.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "support/FakeClock.h"
#include "support/OrderRecorder.h"
#include "support/TempDrives.h"
#include "web/TestServer.h"

namespace webtest {

class WebWindowTest : public ::testing::Test {
 protected:
  WebWindowTest();
  ~WebWindowTest() override;

  selection::Choices& c() { return fin->choices(); }
  selection::Context& x() { return fin->ctx(); }

  // Chooses the catalogue item of a program code in Vxx, as the operator's click does.
  void ChooseProgram(const std::string& code);
  // The log lines (Windows-1250) from line number `from` on.
  std::vector<std::string> LogFrom(int from) const;
  int LogCount() const;
  // The names in the store folder's host folder, sorted.
  std::vector<std::string> StoreFiles() const;
  // What the log kept on disk holds so far (UTF-8).
  std::string DiskLogText() const;

  // XDG_STATE_HOME of this test: a fresh folder, so that no site is remembered from another test.
  std::string stateFolder_;
  std::optional<std::string> savedState_;

  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem posix{drives.Map()};
  testsupport::OrderRecorder order{posix};  // what reached the disk, in order
  platform::FaultyFileSystem fs{order};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  TestServer server;
  std::unique_ptr<platform::LogFile> diskLog;  // in the test's state folder
  std::unique_ptr<TFin> fin;
};

// A log line as the window shows it: two spaces and the text.
inline std::string L(const std::string& text) { return "  " + text; }

// A page of lines ending in CR LF.
QByteArray PageOf(const std::vector<std::string>& lines);

}  // namespace webtest
