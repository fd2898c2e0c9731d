#include "web/Fetch.h"

#include <QCryptographicHash>
#include <vector>

#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "selection/QtText.h"
#include "web/FileName.h"

using namespace platform::literals;

namespace web {

namespace {

std::string ProgressText(int64_t bytes, int64_t total) {
  std::string text = " pobieram " + platform::FmtThousands(bytes) + " B";
  if (total >= 0) text += " z " + platform::FmtThousands(total) + " B";
  return text;
}

// Streams base + remote into the temporary file and gives it the local name. Empty on success,
// otherwise why not; the temporary file is gone either way.
std::string Download(selection::Context& x, const std::string& url, const std::string& target,
                     const std::string& part, const FetchOptions& options) {
  int err = 0;
  std::unique_ptr<platform::File> file = x.fs.Open(part, platform::OpenMode::kCreate, err);
  if (!file) return "nie mogę utworzyć   "_w + part + "   (" + platform::ErrorText(err) + ")";

  const TransferResult got = Transfer(QUrl(selection::ToQ(url)), *file, options,
                                      [&x](int64_t bytes, int64_t total) { x.log.Status(ProgressText(bytes, total)); });
  std::string reason = got.reason;
  err = file->Close();
  file.reset();
  if (reason.empty() && err != 0) reason = "błąd zapisu:   "_w + platform::ErrorText(err);
  if (reason.empty()) {
    // Rename never replaces: the earlier copy goes first. Should it refuse to go (read-only),
    // the rename fails and the earlier copy stays as it was.
    x.fs.Erase(target);
    err = x.fs.Rename(part, target);
    if (err != 0) reason = "nie mogę nazwać   "_w + target + "   (" + platform::ErrorText(err) + ")";
  }
  if (!reason.empty()) x.fs.Erase(part);
  return reason;
}

}  // namespace

std::string PartName(const std::string& local) { return "~" + local + ".part"; }

bool Fetch(selection::Context& x, const std::string& base, const std::string& remote, const std::string& local,
           const std::string& note, FetchKind kind, const FetchOptions& options) {
  x.log.Log("pobieram   "_w + remote + "   ( " + note + " )");
  // The local name comes from the site's page in part: it must name a file in the store, no more.
  if (!IsPlainFileName(local)) {
    x.log.Log("niedozwolona nazwa pliku   "_w + local);
    return false;
  }

  const std::string& store = x.c.StoreDir;
  const std::string target = store + "\\" + local;
  const std::string reason = Download(x, base + remote, target, store + "\\" + PartName(local), options);
  if (reason.empty()) {
    x.log.Log("i zapisuję jako   "_w + target);
    if (kind == FetchKind::kInstaller) x.log.Log("SHA-256:   " + FileSha256(x.fs, target));
    return true;
  }

  x.log.Status(" nie pobrano   "_w + remote + "   (" + reason + ")");
  x.log.Log("plik   "_w + remote + "   nie jest dostępny na   "_w + base);
  std::string word;
  if (kind == FetchKind::kPage) {
    word = x.fs.Erase(target) == 0 ? "skasowano stary"_w : "nie było"_w;
  } else {
    uint32_t attr = 0;
    word = x.fs.GetAttributes(target, attr) == 0 ? "zostawiono poprzedni"_w : "nie było"_w;
  }
  x.log.Log("w folderze   "_w + store + "   " + word + "   " + local);
  return false;
}

std::string FileSha256(platform::FileSystem& fs, const std::string& path) {
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(path, platform::OpenMode::kRead, err);
  if (!file) throw platform::IoError(err);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  std::vector<char> block(64 * 1024);
  for (;;) {
    std::size_t got = 0;
    err = file->Read(block.data(), block.size(), got);
    if (err != 0) throw platform::IoError(err);
    hash.addData(QByteArrayView(block.data(), static_cast<qsizetype>(got)));
    if (got < block.size()) break;
  }
  err = file->Close();
  if (err != 0) throw platform::IoError(err);
  return hash.result().toHex().toStdString();
}

}  // namespace web
