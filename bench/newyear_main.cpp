// One new year on the real window (offscreen), from "wykonaj" to its last line: the VGL
// installation D:\Vomar\VGL with its folder list and the data folder dane23, copied into the new
// year's folder with every flush the operation makes.
//   VOMAR_DRIVES='D=...' bench_newyear [--window-only]
// Prints the run's log; fails unless it ends in success. With --window-only it makes and shows the
// window and ends there: the start that bench/newyear.sh takes off, since its row times the new year
// from "wykonaj" on.

#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "Headless.h"
#include "ShownWindow.h"
#include "operations/NewYear.h"
#include "platform/text/Cp1250.h"
#include "selection/QtText.h"

int main(int argc, char** argv) {
  bench::Headless();
  QApplication app(argc, argv);
  bench::ShownWindow shown;
  TFin& fin = shown.fin;
  if (argc > 1 && std::strcmp(argv[1], "--window-only") == 0) return 0;

  fin.SelectMode(2);
  selection::Choices& c = fin.choices();
  c.Prog = "VGL";
  c.MainCode = "VGL";
  c.Disk = "D";
  c.InstDir = "D:\\Vomar\\VGL";
  c.DataDir = "dane23";
  const int before = fin.Rap->count();
  operations::OpenNewYear(fin.ctx());

  bool success = false;
  for (int i = before; i < fin.Rap->count(); ++i) {
    const std::string line = selection::FromQ(fin.Rap->item(i)->text());
    std::printf("%s\n", platform::Cp1250ToUtf8(line).c_str());
    success = success || line == platform::Utf8ToCp1250("  ###   otwarcie nowego roku zakończone sukcesem   ###");
  }
  return success ? 0 : 1;
}
