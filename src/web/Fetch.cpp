#include "web/Fetch.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"
#include "selection/InstallerRecord.h"
#include "selection/QtText.h"
#include "selection/FileName.h"
#include "web/SecureFirst.h"
#include "selection/Sha256.h"

using namespace platform::literals;

namespace web {

namespace {

std::string ProgressText(int64_t bytes, int64_t total) {
  std::string text = " pobieram " + platform::FmtThousands(bytes) + " B";
  if (total >= 0) text += " z " + platform::FmtThousands(total) + " B";
  return text;
}

// The status line follows the download about ten times a second: painting it for every piece
// that arrives cost more than the transfer itself. The last figures always show at the end.
class ProgressLine {
 public:
  explicit ProgressLine(selection::Feedback& log) : log_(log) {}
  void Update(int64_t bytes, int64_t total) {
    bytes_ = bytes;
    total_ = total;
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < std::chrono::milliseconds(100)) return;
    shown_ = now;
    Show();
  }
  void Show() {
    if (bytes_ != shownBytes_ || total_ != shownTotal_) log_.Status(ProgressText(bytes_, total_));
    shownBytes_ = bytes_;
    shownTotal_ = total_;
  }

 private:
  selection::Feedback& log_;
  std::chrono::steady_clock::time_point shown_{};
  int64_t bytes_ = -1, total_ = -1, shownBytes_ = -1, shownTotal_ = -1;
};

// How a download ended: placed under its local name, or why not.
struct Outcome {
  bool held = false;           // another window downloads the same file now: nothing was touched
  bool arrived = false;        // the whole resource reached the temporary file, on the disk
  bool placed = false;         // it took the local name
  bool erasedEarlier = false;  // an earlier file of the local name was replaced or is gone
  std::string keptEarlier;     // where an earlier file stays, when its folder could not be flushed
  int writeError = 0;          // the store took no more: its disk failed, not the site
  int folderError = 0;         // the flush of the folder after the rename failed
  std::string reason;          // empty when the file took its name
  Reached reached;             // over which scheme, and why not over https
  std::unique_ptr<platform::File> hold;  // the temporary file, held while it lives
};

// Streams base + remote into the temporary file and gives it the local name. The temporary file
// is held from its making until the outcome goes, past its renaming: another window downloading the
// same file would empty it under this one, write into it at its own offsets, or step the earlier
// file aside under the same name. It is gone afterwards either way.
Outcome Download(selection::Context& x, const std::string& url, const std::string& folder, const std::string& target,
                 const std::string& part, const std::string& aside, const FetchOptions& options,
                 const WrittenFn& written) {
  Outcome out;
  int err = 0;
  std::unique_ptr<platform::File> file = x.fs.OpenUnshared(part, platform::OpenMode::kCreate, err);
  if (!file) {
    out.held = err == platform::kSharingViolation;
    out.writeError = err;
    out.reason = "nie mogę utworzyć   "_w + part + "   (" + platform::ErrorText(err) + ")";
    return out;
  }

  ProgressLine progress(x.log);
  out.reached = SecureFirst(QUrl(selection::ToQ(url)), [&](const QUrl& address) {
    return Transfer(
        address, *file, options, [&progress](int64_t bytes, int64_t total) { progress.Update(bytes, total); },
        written);
  });
  progress.Show();
  const TransferResult& got = out.reached.got;
  out.reason = out.reached.route == Route::kRefused ? "https: "_w + out.reached.httpsReason : got.reason;
  out.writeError = got.writeError;
  // On the disk before it takes the name: a power cut must not leave a good name on missing bytes.
  if (out.reason.empty()) {
    if (const int e = file->Flush(); e != 0) {
      out.writeError = e;
      out.reason = "błąd zapisu:   "_w + platform::ErrorText(e);
    }
  }
  if (out.reason.empty()) {
    out.arrived = true;
    // Rename never replaces: the earlier copy steps aside under a name of its own and is erased
    // only once the new one has its name, so that a refused rename loses neither. A read-only
    // earlier copy stays where it is, and the rename is refused.
    uint32_t attr = 0;
    bool stepped = false;
    if (x.fs.GetAttributes(target, attr) == 0 && !(attr & platform::kAttrReadOnly)) {
      x.fs.Erase(aside);  // left by a run that ended between the two renames
      stepped = x.fs.Rename(target, aside) == 0;
    }
    err = x.fs.Rename(part, target);
    if (err != 0) {
      out.reason = "nie mogę nazwać   "_w + target + "   (" + platform::ErrorText(err) + ")";
      if (stepped) x.fs.Rename(aside, target);
    } else {
      out.placed = true;
      // The new name on the disk before the earlier copy goes. Where the folder cannot be flushed,
      // a power cut may yet undo the rename: the earlier copy then stays under its aside name.
      if (const int e = x.fs.FlushFolder(folder); e != 0) {
        out.folderError = e;
        if (stepped) out.keptEarlier = aside;
      } else if (stepped) {
        out.erasedEarlier = true;
        x.fs.Erase(aside);
      }
    }
  }
  if (!out.placed) x.fs.Erase(part);
  // The bytes were flushed before the rename: closing can lose nothing now. Held on until the
  // caller has written what goes with the file (its record).
  out.hold = std::move(file);
  return out;
}

// Where an earlier file of the local name waits while the new one takes its name.
std::string AsideName(const std::string& local) { return "~" + local + ".old"; }

bool Present(platform::FileSystem& fs, const std::string& path) {
  uint32_t attr = 0;
  return fs.GetAttributes(path, attr) == 0;
}

}  // namespace

std::string PartName(const std::string& local) { return "~" + local + ".part"; }

Fetched Fetch(selection::Context& x, const std::string& base, const std::string& remote, const std::string& local,
              const std::string& note, FetchKind kind, const FetchOptions& options) {
  x.log.Log("pobieram   "_w + remote + "   ( " + note + " )");
  // The local name comes from the site's page in part: it must name a file in the store, no more.
  if (!selection::IsPlainFileName(local)) {
    x.log.Log("niedozwolona nazwa pliku   "_w + local);
    return Fetched::kFailed;
  }

  const std::string& store = x.c.StoreDir;
  const std::string target = store + "\\" + local;
  // An installer is hashed as its bytes reach the file rather than read again afterwards. A thread
  // of its own for the hash measured no faster: with a local server both cores are busy anyway.
  std::unique_ptr<selection::Sha256> hash;
  WrittenFn written;
  if (kind == FetchKind::kInstaller) {
    hash = std::make_unique<selection::Sha256>();
    written = [&hash](const QByteArray& piece) { hash->Add(piece.constData(), piece.size()); };
  }
  Outcome got = Download(x, base + remote, store, target, store + "\\" + PartName(local),
                         store + "\\" + AsideName(local), options, written);
  if (got.held) {
    x.log.LogPrompt("plik   "_w + local + "   pobiera właśnie inne okno - nic nie zmieniam w   "_w + store);
    return Fetched::kHeld;
  }
  LogRoute(x, got.reached, "pobrania"_w);
  if (got.placed) {
    x.log.Log("i zapisuję jako   "_w + target);
    if (hash) {
      selection::InstallerRecord record;
      record.sha256 = hash->HexDigest();
      record.size = got.reached.got.bytes;
      record.source = selection::FromQ(got.reached.address.toString());
      record.time = platform::FmtLocalTime(x.clock.Now());
      x.log.Log("SHA-256:   " + record.sha256);
      // Without its record the installer would later be taken for one put in by hand: told, as the
      // office then has no check of it.
      if (const int err = selection::WriteInstallerRecord(x.fs, target, record); err != 0)
        x.log.Log("nie mogę zapisać   "_w + selection::RecordPath(target) + "   (" + platform::ErrorText(err) + ")");
    }
    if (got.folderError != 0) {
      const std::string text = "błąd zapisu folderu   "_w + store + "   (" + platform::ErrorText(got.folderError) +
                               ")   - zanik zasilania może cofnąć nazwę   "_w + local;
      x.log.Log(text);
      x.log.Status(" " + text);
      if (!got.keptEarlier.empty()) x.log.Log("poprzedni plik zostaje jako   "_w + got.keptEarlier);
    }
    // Another window may download this file again from now on.
    got.hold->Close();
    return Fetched::kInPlace;
  }

  const std::string& reason = got.reason;
  x.log.Status(" nie pobrano   "_w + remote + "   (" + reason + ")");
  // The operator must look for the fault where it is: the store's disk, or the site.
  if (got.writeError != 0)
    x.log.Log("błąd zapisu   "_w + local + "   w folderze   " + store + "   (" + platform::ErrorText(got.writeError) +
              ")");
  else if (got.arrived)
    x.log.Log("plik   "_w + remote + "   pobrany, ale nie mogę go zapisać jako   "_w + target);
  else
    x.log.Log("plik   "_w + remote + "   nie jest dostępny na   "_w + base);
  std::string word;
  if (got.erasedEarlier || (kind == FetchKind::kPage && x.fs.Erase(target) == 0))
    word = "skasowano stary"_w;
  else
    word = Present(x.fs, target) ? "zostawiono poprzedni"_w : "nie było"_w;
  x.log.Log("w folderze   "_w + store + "   " + word + "   " + local);
  return got.reached.route == Route::kRefused ? Fetched::kRefused : Fetched::kFailed;
}

}  // namespace web
