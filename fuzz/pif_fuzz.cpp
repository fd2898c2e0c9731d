// The PIF file written beside a DOS installer: whatever name and path it is given, the image is
// the 967 bytes of the template with only the title and path fields changed, and the file is
// written whole, beside the installer, or not at all.
#include <algorithm>

#include "FuzzSupport.h"
#include "operations/Pif.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"

namespace {

// A file system that only creates files, into memory; everything else is refused.
class CreatingFs : public platform::FileSystem {
 public:
  class Created : public platform::File {
   public:
    explicit Created(std::string& bytes) : bytes_(bytes) {}
    int Read(char*, std::size_t, std::size_t& got) override {
      got = 0;
      return platform::kAccessDenied;
    }
    int Write(const char* data, std::size_t size, std::size_t& written) override {
      bytes_.append(data, size);
      written = size;
      return 0;
    }
    int Close() override { return 0; }

   private:
    std::string& bytes_;
  };

  std::unique_ptr<platform::DirSearch> Find(const std::string&, uint32_t, int& err) override {
    err = platform::kFileNotFound;
    return nullptr;
  }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::OpenMode mode, int& err) override {
    ++opened;
    FUZZ_CHECK(mode == platform::OpenMode::kCreate);
    createdPath = path;
    bytes.clear();
    err = 0;
    return std::make_unique<Created>(bytes);
  }
  int MakeDir(const std::string&) override { return platform::kAccessDenied; }
  int RemoveDir(const std::string&) override { return platform::kAccessDenied; }
  int Erase(const std::string&) override { return platform::kAccessDenied; }
  int Rename(const std::string&, const std::string&) override { return platform::kAccessDenied; }
  int GetAttributes(const std::string&, uint32_t&) override { return platform::kFileNotFound; }
  int SetAttributes(const std::string&, uint32_t) override { return platform::kAccessDenied; }
  int HostPath(const std::string&, std::string&) override { return platform::kFileNotFound; }
  int GetFolderId(const std::string&, platform::FolderId&) override { return platform::kFileNotFound; }

  int opened = 0;
  std::string createdPath;
  std::string bytes;
};

bool InField(std::size_t i, std::size_t at, std::size_t length) { return i >= at && i < at + length; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace operations;
  fuzz::Input in(data, size);
  const std::string name = in.Until('\0');
  const std::string path = in.Rest();

  const PifImage image = FillPif(name, path);
  static_assert(sizeof(PifImage) == 967);
  const std::string stem = name.size() >= 4 ? name.substr(0, name.size() - 4) : "";
  std::string title = platform::UpperAZ(stem).substr(0, kPifTitleLength);
  title.resize(kPifTitleLength, ' ');
  std::string program = platform::UpperAZ(path).substr(0, kPifPathLength);
  program.resize(kPifPathLength, '\0');
  for (std::size_t i = 0; i < kPifSize; ++i) {
    if (InField(i, kPifTitleAt, kPifTitleLength))
      FUZZ_CHECK(image[i] == static_cast<unsigned char>(title[i - kPifTitleAt]));
    else if (InField(i, kPifPathAt, kPifPathLength))
      FUZZ_CHECK(image[i] == static_cast<unsigned char>(program[i - kPifPathAt]));
    else
      FUZZ_CHECK(image[i] == PifTemplate[i]);
  }

  const std::string pifName = PifNameOf(path);
  FUZZ_CHECK(pifName.size() == std::max<std::size_t>(path.size(), 3));
  FUZZ_CHECK(pifName.compare(pifName.size() - 3, 3, "pif") == 0);

  // Written only when both texts fit whole, and then beside the installer, never over it.
  CreatingFs fs;
  selection::Choices c;
  c.PifName = "-";
  bool written = false;
  try {
    written = WritePif(fs, c, name, path);
  } catch (const platform::IoError&) {
    FUZZ_CHECK(false);  // this file system never fails a create or a write
  }
  FUZZ_CHECK(written == PifFits(name, path));
  if (!written) {
    FUZZ_CHECK(fs.opened == 0);
    FUZZ_CHECK(c.PifName == "-");
    return 0;
  }
  FUZZ_CHECK(fs.opened == 1);
  FUZZ_CHECK(fs.createdPath == pifName && c.PifName == pifName);
  FUZZ_CHECK(!platform::SameNameNoCase(pifName, path));
  FUZZ_CHECK(fs.bytes.size() == kPifSize);
  FUZZ_CHECK(std::equal(image.begin(), image.end(), fs.bytes.begin(),
                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
  // Nothing was cut: the whole path and the whole title stand in their fields.
  FUZZ_CHECK(path.size() <= kPifPathLength && stem.size() <= kPifTitleLength);
  return 0;
}
