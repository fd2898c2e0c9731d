// A Windows program for the tests that saves as accounting programs do: an export in a folder it
// makes on C: (C:\EXPORT\x.xml), its settings rewritten by a new file renamed over the old
// (C:\vomar.ini), a licence in its profile (%APPDATA%\Vomar\licencja.txt), a work file it makes
// and erases, and C:\STARY.TXT erased when it is there. Into WYNIK.TXT of its current folder it
// writes whether the licence was there when it started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Put(const std::string& path, const char* text) {
  FILE* f = std::fopen(path.c_str(), "wb");  // the bytes as given, no CR added
  if (!f) return false;
  std::fputs(text, f);
  return std::fclose(f) == 0;
}

}  // namespace

int main() {
  const char* appData = std::getenv("APPDATA");
  const std::string licence = std::string(appData ? appData : "C:\\") + "\\Vomar\\licencja.txt";
  const bool hadLicence = GetFileAttributesA(licence.c_str()) != INVALID_FILE_ATTRIBUTES;
  int failed = 0;
  CreateDirectoryA("C:\\EXPORT", nullptr);
  failed += !Put("C:\\EXPORT\\x.xml", "<JPK/>\n");
  failed += !Put("C:\\vomar.tmp", "[Vomar]\nrok=2026\n");
  failed += !MoveFileExA("C:\\vomar.tmp", "C:\\vomar.ini", MOVEFILE_REPLACE_EXISTING);
  failed += !Put("C:\\ROBOCZY.TMP", "roboczy\n");
  failed += !DeleteFileA("C:\\ROBOCZY.TMP");
  DeleteFileA("C:\\STARY.TXT");
  if (!hadLicence) {
    CreateDirectoryA((std::string(appData ? appData : "C:\\") + "\\Vomar").c_str(), nullptr);
    failed += !Put(licence, "licencja 1234\n");
  }
  failed += !Put("WYNIK.TXT", hadLicence ? "licencja byla\n" : "licencja nowa\n");
  return failed;
}
