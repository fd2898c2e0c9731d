#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "fileops/FileOps.h"
#include "fileops/SameFile.h"
#include "fileops/Transfer.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"

using namespace platform::literals;

namespace fileops {

namespace {

// Files past this size get a progress text while their blocks are copied.
constexpr uint64_t kProgressFrom = 10'000'000;
// A call of the host's copy that stops short of the end ends at a multiple of this: the kernel
// copies whole pages after it, where a copy going on from an odd offset costs it a third more.
constexpr uint64_t kRunAlign = 1 << 20;

bool Delete(platform::FileSystem& fs, Reporter& r, const std::string& source) {
  if (!Exists(fs, source)) {
    r.Status(" nie ma "_w + source);
    return true;
  }
  if (fs.Erase(source) != 0) {
    r.Status(" nie mogę skasować "_w + source);
    return false;
  }
  r.Status(" skasowany "_w + source);
  return true;
}

void ShowProgress(platform::FileSystem& fs, Reporter& r, const std::string& source, const std::string& target) {
  int err = 0;
  auto search = fs.Find(source, platform::kFilterAny, err);
  platform::DirEntry entry;
  if (!search || !search->Next(entry)) return;
  r.Status(" plik "_w + target + " " + platform::FmtThousands(static_cast<int64_t>(entry.size)) + " B ... ");
}

void CopyBlocks(platform::FileSystem& fs, Reporter& r, platform::File& in, platform::File& out,
                const std::string& source, const std::string& target) {
  auto buffer = std::make_unique_for_overwrite<char[]>(kBlockSize);
  uint64_t copied = 0;
  bool progressShown = false;
  for (;;) {
    // Where the host copies between the files itself, one call may move the rest of the file; the
    // buffer carries one block otherwise. Until the progress text is up no call goes further than
    // the whole MiB after the byte that earns it, so that the text comes before the bulk of the file.
    std::size_t want = std::numeric_limits<std::size_t>::max();
    if (!progressShown) {
      const uint64_t end = copied + std::max<uint64_t>(kProgressFrom + 1 - copied, kBlockSize);
      want = static_cast<std::size_t>((end + kRunAlign - 1) / kRunAlign * kRunAlign - copied);
    }
    std::size_t got = 0;
    if (int err = in.CopyBlock(out, want, buffer.get(), kBlockSize, got); err != 0) throw platform::IoError(err);
    if (got == 0) return;
    copied += got;
    if (!progressShown && copied > kProgressFrom) {
      ShowProgress(fs, r, source, target);
      progressShown = true;
    }
  }
}

// Whether the target is there: for an exact name, only under exactly its spelling, so that the file
// of a name that differs only in letter case is left as it is.
int LookUpTarget(platform::FileSystem& fs, const std::string& target, detail::Name name) {
  if (name == detail::Name::kAsWindows) {
    uint32_t attr = 0;
    return fs.GetAttributes(target, attr);
  }
  platform::DirEntry e;
  return detail::FindExactly(fs, target, e);
}

void CloseOrRaise(platform::File& file) {
  if (int err = file.Close(); err != 0) throw platform::IoError(err);
}

}  // namespace

bool Exists(platform::FileSystem& fs, const std::string& path) {
  int err = 0;
  return fs.Find(path, platform::kFilterAny, err) != nullptr;
}

int detail::FindExactly(platform::FileSystem& fs, const std::string& path, platform::DirEntry& entry) {
  int err = 0;
  auto search = fs.Find(path, platform::kFilterAny, err);
  if (!search || !search->Next(entry)) return err != 0 ? err : platform::kFileNotFound;
  return entry.name == LastName(path) ? 0 : platform::kFileNotFound;
}

bool XferFile(platform::FileSystem& fs, Reporter& r, int kind, const std::string& source, const std::string& target) {
  return detail::Transfer(fs, r, kind, source, target, detail::Target::kMayExist);
}

bool detail::Transfer(platform::FileSystem& fs, Reporter& r, int kind, const std::string& source,
                      const std::string& target, Target where, Name name) {
  if (kind == kDelete) return Delete(fs, r, source);
  const bool move = kind == kMove;

  // Read and write access, so that a read-only source is refused as Windows refuses it.
  int err = 0;
  std::unique_ptr<platform::File> in = fs.Open(source, platform::OpenMode::kReadWrite, err);
  if (!in || err != 0) {
    r.Status(" nie mogę odczytać "_w + source);
    return false;
  }
  // Only a target that is there can be the source itself, or need its protection cleared; asking
  // once spares a new target (the usual case in a tree copy) two lookups of a missing name.
  const int targetErr = where == Target::kInNewFolder ? platform::kFileNotFound : LookUpTarget(fs, target, name);
  if (targetErr != platform::kFileNotFound && targetErr != platform::kPathNotFound) {
    // Creating the target would empty the very file about to be read.
    if (SameFile(fs, source, target)) {
      r.Status((move ? " nie mogę przenieść pliku na niego samego "_w
                     : " nie mogę skopiować pliku na niego samego "_w) +
               source);
      return false;
    }
    // Clears read-only, hidden and system so that a protected target can be replaced.
    fs.SetAttributes(target, platform::kAttrArchive);
  }
  const auto create = name == Name::kExact ? platform::OpenMode::kCreateExact : platform::OpenMode::kCreate;
  std::unique_ptr<platform::File> out = fs.Open(target, create, err);
  if (!out || err != 0) {
    r.Status(" nie mogę założyć "_w + target);
    return false;
  }

  // A raised error destroys both handles, which closes them; the partial target stays.
  CopyBlocks(fs, r, *in, *out, source, target);
  CloseOrRaise(*in);
  CloseOrRaise(*out);

  if (move) {
    r.Status(" przeniosłem "_w + source + " do " + target);
    if (int e = fs.Erase(source); e != 0) throw platform::IoError(e);
  } else {
    r.Status(" skopiowałem "_w + source + " do " + target);
  }
  return true;
}

}  // namespace fileops
