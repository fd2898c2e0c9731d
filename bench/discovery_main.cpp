// Installation discovery over a whole drive on the real window, shown offscreen.
//   VOMAR_DRIVES='T=/tmp/vomar-walk-tree' bench_discovery T PROGRAM 'LINE'
//   bench_discovery --window-only      the window alone, for its share of the figure
// Prints the lines of Fol; fails unless Fol holds exactly LINE (as UTF-8).

#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "Headless.h"
#include "ShownWindow.h"
#include "main/TFin.h"
#include "selection/Catalogue.h"
#include "selection/Discovery.h"

int main(int argc, char** argv) {
  const bool windowOnly = argc == 2 && std::strcmp(argv[1], "--window-only") == 0;
  if (!windowOnly && (argc != 4 || std::strlen(argv[1]) != 1 || argv[1][0] < 'C' || argv[1][0] > 'Z')) {
    std::fprintf(stderr, "usage: bench_discovery DRIVE-LETTER PROGRAM LINE | --window-only\n");
    return 2;
  }
  bench::Headless();
  QApplication app(argc, argv);
  bench::ShownWindow shown;
  TFin& fin = shown.fin;
  if (windowOnly) return 0;

  selection::Choices& c = fin.choices();
  c.Prog = argv[2];
  c.MarkerMatch.clear();
  for (std::string_view key : selection::kNameKeys) selection::DeriveNames(c, key);
  c.Disk = argv[1];
  selection::FindInstallations(fin.ctx(), 0);

  for (int i = 0; i < fin.Fol->count(); ++i) std::printf("%s\n", fin.Fol->item(i)->text().toUtf8().constData());
  if (fin.Fol->count() != 1 || fin.Fol->item(0)->text() != QString::fromUtf8(argv[3])) {
    std::fprintf(stderr, "unexpected result: Fol is to hold the one line '%s'\n", argv[3]);
    return 1;
  }
  return 0;
}
