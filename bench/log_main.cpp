// The activity log on the real window, shown offscreen: one framed heading, then LINES log lines
// in its section, each selecting the newest line, then the heading, and pumping; with a FOLDER,
// each line is also kept in the day's file there, as the tool keeps it. Times the first and the
// last WINDOW lines within the one run (a steady clock) and prints both and their ratio.
//   bench_log [LINES [WINDOW [FOLDER]]]      (default 100000 10000, no file)

#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Headless.h"
#include "ShownWindow.h"
#include "main/TFin.h"
#include "platform/text/Cp1250.h"
#include "platform/log/LogFile.h"

using namespace platform::literals;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::atol(argv[1]) : 100'000;
  const long window = argc > 2 ? std::atol(argv[2]) : 10'000;
  if (argc > 4 || window <= 0 || lines < 2 * window || lines % window != 0) {
    std::fprintf(stderr, "usage: bench_log [LINES [WINDOW [FOLDER]]]   (LINES a multiple of WINDOW, at least two)\n");
    return 2;
  }
  bench::Headless();
  QApplication app(argc, argv);
  platform::SystemClock fileClock;
  std::unique_ptr<platform::LogFile> disk;
  if (argc > 3) disk = std::make_unique<platform::LogFile>(argv[3], fileClock, "bench_log");
  bench::ShownWindow shown(disk.get());
  TFin& fin = shown.fin;

  selection::Feedback& log = fin.ctx().log;
  const QString status = fin.Status->text();
  log.LogHeading("kopiowanie", 1);
  // Every block of WINDOW lines is timed; the first and the last are the figure, the others show
  // the course in between.
  std::vector<double> blocks;
  Clock::time_point mark = Clock::now();
  for (long i = 0; i < lines; ++i) {
    if (i > 0 && i % window == 0) {
      const Clock::time_point now = Clock::now();
      blocks.push_back(Seconds(now - mark));
      mark = now;
    }
    log.Log("kopiuję   C:\\Vomar\\VJC\\!JC!\\Dane"_w + std::to_string(i % 100) + "\\plik" + std::to_string(i) + ".dat");
  }
  blocks.push_back(Seconds(Clock::now() - mark));
  const double first = blocks.front(), last = blocks.back();
  std::printf("first %ld lines: %.3f s, last %ld lines: %.3f s, ratio %.3f\n", window, first, window, last, last / first);
  std::printf("blocks of %ld lines (s):", window);
  for (double b : blocks) std::printf(" %.2f", b);
  std::printf("\n");
  // A file that failed is told in the status line; the figure would then be one without a file.
  if (fin.Status->text() != status) {
    std::fprintf(stderr, "%s\n", qPrintable(fin.Status->text()));
    return 1;
  }
  return 0;
}
