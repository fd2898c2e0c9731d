// The installer download for timing and for its peak memory:
//   bench_download transfer URL TARGET      the transfer alone (web::Transfer) into TARGET
//   bench_download fetch BASE REMOTE LOCAL  the installer step of the window (web::Fetch): a
//                                           temporary file in the store, the rename, the SHA-256
//   bench_download page BASE REMOTE LOCAL   the same as the window fetches its version page: all
//                                           of it but the SHA-256
// TARGET is a Windows path on the drives of VOMAR_DRIVES; fetch works on the real window, shown
// offscreen, whose start finds the store (a folder Veks on one of the drives C to H).

#include <QApplication>
#include <QLineEdit>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <string>

#include "Headless.h"
#include "ShownWindow.h"
#include "main/TFin.h"
#include "platform/drives/DriveMap.h"
#include "platform/files/PosixFileSystem.h"
#include "selection/QtText.h"
#include "web/Fetch.h"
#include "web/Transfer.h"

namespace {

int TransferOnly(const char* url, const char* target) {
  platform::PosixFileSystem fs(platform::DriveMap::FromEnvironment());
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(target, platform::OpenMode::kCreate, err);
  if (!file) {
    std::fprintf(stderr, "cannot create %s: error %d\n", target, err);
    return 1;
  }
  const web::TransferResult got = web::Transfer(QUrl(QString::fromUtf8(url)), *file, {}, {});
  err = file->Close();
  if (!got.ok || err != 0) {
    std::fprintf(stderr, "failed: %s (close: error %d)\n", got.reason.c_str(), err);
    return 1;
  }
  std::printf("%lld bytes\n", static_cast<long long>(got.bytes));
  return 0;
}

int WindowFetch(const char* base, const char* remote, const char* local, web::FetchKind kind) {
  bench::ShownWindow shown;
  TFin& fin = shown.fin;
  if (fin.choices().StoreDir.empty()) {
    std::fprintf(stderr, "no installer store on the drives of VOMAR_DRIVES\n");
    return 1;
  }
  if (web::Fetch(fin.ctx(), base, remote, local, "bench", kind) != web::Fetched::kInPlace) {
    std::fprintf(stderr, "failed:%s\n", selection::FromQ(fin.Status->text()).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool transfer = argc == 4 && std::strcmp(argv[1], "transfer") == 0;
  const bool fetch = argc == 5 && std::strcmp(argv[1], "fetch") == 0;
  const bool page = argc == 5 && std::strcmp(argv[1], "page") == 0;
  if (!transfer && !fetch && !page) {
    std::fprintf(stderr, "usage: bench_download transfer URL TARGET | fetch|page BASE REMOTE LOCAL\n");
    return 2;
  }
  if (transfer) {
    QCoreApplication app(argc, argv);
    return TransferOnly(argv[2], argv[3]);
  }
  bench::Headless();
  QApplication app(argc, argv);
  return WindowFetch(argv[2], argv[3], argv[4], fetch ? web::FetchKind::kInstaller : web::FetchKind::kPage);
}
