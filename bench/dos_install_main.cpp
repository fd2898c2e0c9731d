// One installation of a DOS program on the real window (offscreen), from "wykonaj" to its last
// line: the store C:\Veks holds VJC-1-20.exe, a real DOS installer that runs in DOSBox, and the
// program goes to D:\Vomar\VJC.
//   VOMAR_DRIVES='C=...;D=...' bench_dos_install
// Prints the install's log; fails unless it ends in success.

#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <string>

#include "Headless.h"
#include "ShownWindow.h"
#include "operations/InstallProgram.h"
#include "platform/text/Cp1250.h"
#include "selection/Catalogue.h"
#include "selection/QtText.h"

int main(int argc, char** argv) {
  bench::Headless();
  QApplication app(argc, argv);
  bench::ShownWindow shown;
  TFin& fin = shown.fin;

  selection::Choices& c = fin.choices();
  c.Prog = "VJC";
  c.MarkerMatch.clear();
  for (std::string_view key : selection::kNameKeys) selection::DeriveNames(c, key);
  c.Disk = "D";
  c.StoreDir = "C:\\Veks";
  c.Installer = "VJC-1-20.exe";
  c.InstDir = "D:\\Vomar\\VJC";
  const int before = fin.Rap->count();
  operations::InstallProgram(fin.ctx());

  bool success = false;
  for (int i = before; i < fin.Rap->count(); ++i) {
    const std::string line = selection::FromQ(fin.Rap->item(i)->text());
    std::printf("%s\n", platform::Cp1250ToUtf8(line).c_str());
    success = success || line == platform::Utf8ToCp1250("  instalacja zakończona sukcesem");
  }
  return success ? 0 : 1;
}
