/*
 * A gtest fixture that builds the window type Fin over a POSIX file system and shell mapped onto
 * drives C and D, plus a fake clock, then shows it and waits until it is exposed. U converts UTF-8
 * literals, and Lines collects a list's texts in row order.
 */
#pragma once
// A real window on temporary drives, shown offscreen; the general error report goes to `reports`.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "main/ErrorReport.h"
#include "main/TFin.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "selection/ModePanel.h"
#include "selection/RadioGroup.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

inline QStringList Lines(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

template <class Fin = TFin>
class WindowFixtureOf : public ::testing::Test {
 protected:
  void SetUp() override {
    SetErrorReportHook([this](const QString& text) { reports.push_back(text); });
    fin = std::make_unique<Fin>(fs, clock, shell);
    fin->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fin.get()));
  }
  void TearDown() override {
    // The window is destroyed while the hook is still set, so reports raised during its
    // destruction are still collected.
    fin.reset();
    SetErrorReportHook({});
  }

  selection::Choices& c() { return fin->choices(); }
  // A spot of the client area where no control lies: between Esc and Status.
  static QPoint EmptySpot() { return {300, 375}; }

  // Declaration order matters: fs and shell are built from drives.Map(), and shell also takes fs,
  // so both must come after what they use.
  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem fs{drives.Map()};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  std::vector<QString> reports;
  std::unique_ptr<Fin> fin;
};

using WindowFixture = WindowFixtureOf<>;
