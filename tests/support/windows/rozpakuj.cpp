// A self-extracting installer of the DOS program VJC as a Windows program, for the tests: unpacks
// the program folder !JC! and the batch file JC.bat into VJC in its current folder (the store),
// the marker Helpy\z.z last, as the maker's installers do.
#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

bool Put(const char* path, const char* text) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fputs(text, f);
  return std::fclose(f) == 0;
}

}  // namespace

int main() {
  for (const char* folder : {"VJC", "VJC\\!JC!", "VJC\\!JC!\\Wzory", "VJC\\!JC!\\Helpy"}) CreateDirectoryA(folder, nullptr);
  const bool ok = Put("VJC\\!JC!\\program.dat", "VJC 1-20") && Put("VJC\\!JC!\\Wzory\\wzor.txt", "wzor") &&
                  Put("VJC\\JC.bat", "@echo off\r\n") && Put("VJC\\!JC!\\Helpy\\z.z", "");
  return ok ? 0 : 1;
}
