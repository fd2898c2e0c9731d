#pragma once
// Test support for starting programs on Windows: a folder of a test's own, the environment for one
// scope, the stand-in program (Win32standin_main.cpp) and what it wrote down, and whether a
// process still runs.

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// Keeps an environment variable at a value (nullptr: unset) for one scope.
class Win32Env {
 public:
  Win32Env(const wchar_t* name, const wchar_t* value);
  Win32Env(const wchar_t* name, const std::wstring& value) : Win32Env(name, value.c_str()) {}
  ~Win32Env();
  Win32Env(const Win32Env&) = delete;
  Win32Env& operator=(const Win32Env&) = delete;

 private:
  std::wstring name_, old_;
  bool had_ = false;
};

// A fresh folder in the temporary folder, removed with everything in it when the test ends.
class Win32TempFolder {
 public:
  Win32TempFolder();
  ~Win32TempFolder();
  const std::wstring& path() const { return path_; }
  // A path in it, as the tool speaks of it (Windows-1250) and as the wide calls take it.
  std::string Tool(const std::wstring& name = L"") const;
  std::wstring Wide(const std::wstring& name) const { return path_ + L"\\" + name; }
  void MakeDir(const std::wstring& name) const;
  void Write(const std::wstring& name, const std::string& bytes) const;
  std::string Read(const std::wstring& name) const;
  bool Exists(const std::wstring& name) const;
  // Copies the stand-in program into the folder under name.
  std::wstring CopyStandIn(const std::wstring& name) const;

 private:
  std::wstring path_;
};

// The stand-in program beside the test programs.
std::wstring StandInProgram();

// What the stand-in wrote down.
struct StandInRecord {
  DWORD pid = 0;
  std::wstring cwd;
  std::wstring line;                // its command line
  std::vector<std::wstring> confs;  // the settings files it was handed
  std::vector<std::string> confTexts;
  bool ended = false;               // it ended by itself
};
// Waits up to ms for the record at log (and, with untilEnded, for its "end") and reads it.
bool ReadRecord(const std::wstring& log, StandInRecord& record, int ms = 20000, bool untilEnded = false);

// A command line as the program it starts takes it apart (CommandLineToArgvW).
std::vector<std::wstring> ArgvOf(const std::wstring& line);

// Whether the process pid runs (waiting up to ms for it to end).
bool ProcessRuns(DWORD pid, int ms = 0);

// The letter at which a DOS run mounts a folder that no drive of its own can show: the highest of
// C to Y that is not a drive of the machine.
char FreeDosLetter();

std::wstring WideOf(const std::string& utf8);
std::string Utf8Of(const std::wstring& wide);

}  // namespace testsupport
