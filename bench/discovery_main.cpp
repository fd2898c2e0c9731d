// Installation discovery over a whole drive on the real window, shown offscreen: VJC chosen, so
// that on a drive without any installation or marker folder both passes walk the whole drive.
//   VOMAR_DRIVES='T=/tmp/vomar-walk-tree' bench_discovery T
//   bench_discovery --window-only      the window alone, for its share of the figure
// Prints the lines of Fol; fails unless the drive gave the one default suggestion.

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
#include "selection/QtText.h"

int main(int argc, char** argv) {
  const bool windowOnly = argc == 2 && std::strcmp(argv[1], "--window-only") == 0;
  if (argc != 2 || (!windowOnly && (std::strlen(argv[1]) != 1 || argv[1][0] < 'C' || argv[1][0] > 'Z'))) {
    std::fprintf(stderr, "usage: bench_discovery DRIVE-LETTER | --window-only\n");
    return 2;
  }
  bench::Headless();
  QApplication app(argc, argv);
  bench::ShownWindow shown;
  TFin& fin = shown.fin;
  if (windowOnly) return 0;

  selection::Choices& c = fin.choices();
  c.Prog = "VJC";
  c.MarkerMatch.clear();
  for (std::string_view key : selection::kNameKeys) selection::DeriveNames(c, key);
  c.Disk = argv[1];
  selection::FindInstallations(fin.ctx(), 0);

  for (int i = 0; i < fin.Fol->count(); ++i) std::printf("%s\n", selection::FromQ(fin.Fol->item(i)->text()).c_str());
  const std::string expected = " " + c.Disk + ":\\Vomar\\VJC - tu programu jeszcze nie ma";
  if (fin.Fol->count() != 1 || selection::FromQ(fin.Fol->item(0)->text()) != expected) {
    std::fprintf(stderr, "unexpected result: the drive is to hold no installation and no marker folder\n");
    return 1;
  }
  return 0;
}
