// An installed Windows program for the tests: writes its current folder into WYNIK.TXT there, and
// into C:\Vomar and C:\Nowy when they exist, so that a test sees where it ran and which C: it saw.
#include <windows.h>

#include <cstdio>

namespace {

void Put(const char* path, const char* text) {
  if (FILE* f = std::fopen(path, "w")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

}  // namespace

int main() {
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, folder);
  char line[MAX_PATH + 2];
  std::snprintf(line, sizeof line, "%s\n", folder);
  Put("WYNIK.TXT", line);
  Put("C:\\Vomar\\WYNIK.TXT", line);
  Put("C:\\Nowy\\WYNIK.TXT", line);
  return 0;
}
