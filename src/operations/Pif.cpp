/*
 * Checks whether an installer's file name and path fit the fixed title and path fields of the PIF
 * image, fills a copy of PifTemplate with them, and writes the result beside the installer.
 * WritePif runs PifFits before FillPif, so FillPif's cutting of long input is not reached there.
 */
#include "operations/Pif.h"

#include <algorithm>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/NameForm.h"

namespace operations {

namespace {
constexpr std::size_t kExtensionLength = 4;  // ".exe"
}  // namespace

bool PifFits(const std::string& name, const std::string& path) {
  // The fields hold Windows-1250 text: a name or path with characters beyond it has no place there.
  if (platform::HasEscapes(name) || platform::HasEscapes(path)) return false;
  // The size test comes first so the subtraction cannot wrap: "SETUP.EXE" leaves a title of 5 and
  // fits, while a 35-character name leaves 31 and is refused.
  if (name.size() < kExtensionLength || name.size() - kExtensionLength > kPifTitleLength) return false;
  // PifNameOf needs three characters to replace: "C:\A.EXE" gives "C:\A.pif".
  if (path.size() < 3 || path.size() > kPifPathLength) return false;
  // A path already ending in "pif" would have the installer overwritten by its own PIF file.
  return !platform::SameNameNoCase(PifNameOf(path), path);
}

PifImage FillPif(const std::string& name, const std::string& path) {
  PifImage image = PifTemplate;
  auto title = image.begin() + kPifTitleAt;
  auto program = image.begin() + kPifPathAt;
  // Spaces pad the title and zeros end the path, whatever lengths are copied below.
  std::fill(title, title + kPifTitleLength, ' ');
  std::fill(program, program + kPifPathLength, 0);

  // "INSTALL.EXE" gives the title "INSTALL"; a name under four characters gives an empty title.
  const std::string stem = name.size() >= kExtensionLength ? name.substr(0, name.size() - kExtensionLength) : "";
  const std::string upperTitle = platform::UpperAZ(stem);
  const std::string upperPath = platform::UpperAZ(path);
  std::copy_n(upperTitle.begin(), std::min(upperTitle.size(), kPifTitleLength), title);
  std::copy_n(upperPath.begin(), std::min(upperPath.size(), kPifPathLength), program);
  return image;
}

std::string PifNameOf(const std::string& path) {
  // A path under three characters is dropped whole, leaving just "pif".
  return path.substr(0, path.size() < 3 ? 0 : path.size() - 3) + "pif";
}

bool WritePif(platform::FileSystem& fs, selection::Choices& c, const std::string& name, const std::string& path) {
  if (!PifFits(name, path)) return false;
  const PifImage image = FillPif(name, path);
  // Set before the file is opened, so it names the file even when creating it throws.
  c.PifName = PifNameOf(path);

  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(c.PifName, platform::OpenMode::kCreate, err);
  // No error number but no file either is reported as a general failure.
  if (err != 0 || !file) throw platform::IoError(err != 0 ? err : platform::kGenFailure);
  std::size_t written = 0;
  err = file->Write(reinterpret_cast<const char*>(image.data()), image.size(), written);
  // A write that reports success but stores fewer bytes counts as a full disk.
  if (err == 0 && written != image.size()) err = platform::kDiskFull;
  if (err != 0) throw platform::IoError(err);
  err = file->Close();
  if (err != 0) throw platform::IoError(err);
  return true;
}

}  // namespace operations
