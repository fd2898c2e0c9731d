#pragma once
// The real window over temporary drives C and D, for the fault and hostile-input tests: the POSIX
// file system behind a decorator that fails chosen calls, a fake clock, the general error report
// caught by its hook, and helpers that read the log and compare whole folder trees.

#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/TFin.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"

namespace reltest {

using Lines = std::vector<std::string>;
// Relative host path -> bytes, or "<dir>" for a folder.
using testsupport::Tree;

// Catches the texts of the general error report while it lives, so that no modal box waits.
struct ReportCatcher {
  ReportCatcher();
  ~ReportCatcher();
  std::vector<QString> texts;
};

class ReliabilityWindow : public ::testing::Test {
 protected:
  ReliabilityWindow();
  ~ReliabilityWindow() override;

  // A fresh window over the same drives, as after a restart of the program; `over` is the file
  // system it works on (the plain one by default).
  void Restart(platform::FileSystem* over = nullptr);

  selection::Choices& c() { return fin->choices(); }
  // "wykonaj" in the current mode; answers the log lines it wrote (Windows-1250, without the two
  // leading spaces).
  Lines Go();
  Lines LogFrom(int from) const;
  std::string StatusText() const;
  // The operator controls are all usable again.
  bool ControlsBack() const;

  // Host files and folders by Windows path (UTF-8 test text).
  void Write(const std::string& win, const std::string& bytes) const { drives.WriteFile(win, bytes); }
  std::string Read(const std::string& win) const { return drives.ReadFile(win); }
  bool There(const std::string& win) const { return drives.PathExists(win); }
  void MakeDirs(const std::string& win) const { drives.MakeDirs(win); }
  Tree Snapshot(const std::string& win) const { return drives.Snapshot(win); }

  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem posix{drives.Map()};
  platform::FaultyFileSystem fs{posix};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  ReportCatcher caught;
  std::vector<QString>& reports = caught.texts;
  std::unique_ptr<TFin> fin;
};

// Windows-1250 core text as UTF-8 and back, for readable test text.
std::string U8(const std::string& cp1250);
std::string W(const std::string& utf8);

}  // namespace reltest
