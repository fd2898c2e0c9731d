#include "support/Win32Programs.h"

#include <shellapi.h>

#include <cstdio>

#include "platform/process/Win32DosBox.h"

namespace testsupport {

namespace {

// A trailing newline yields no empty last line, while an empty line between two newlines is kept:
// "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return lines;
}

std::string ReadWide(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(h);
  return text;
}

}  // namespace

std::wstring WideOf(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8Of(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n, nullptr, nullptr);
  return s;
}

Win32Env::Win32Env(const wchar_t* name, const wchar_t* value) : name_(name) {
  wchar_t buf[32768];
  // A result of 0 (unset or empty) or of the buffer size or more (value too long) counts as no old
  // value, so the destructor then removes the variable.
  const DWORD n = GetEnvironmentVariableW(name, buf, 32768);
  had_ = n > 0 && n < 32768;
  if (had_) old_.assign(buf, n);
  SetEnvironmentVariableW(name, value);
}

Win32Env::~Win32Env() { SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr); }

Win32TempFolder::Win32TempFolder() {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  // The counter is shared by all folders of the process, so each try gets a new name; the loop
  // ends only once a folder is created.
  static unsigned counter = 0;
  for (;;) {
    path_ = std::wstring(temp) + L"vomar-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

Win32TempFolder::~Win32TempFolder() { platform::RemoveFolderTree(Utf8Of(path_)); }

std::string Win32TempFolder::Tool(const std::wstring& name) const {
  const std::wstring wide = name.empty() ? path_ : Wide(name);
  // Converts to code page 1250, the tool's encoding as the header names it; with an empty name the
  // folder's own path is converted.
  const int n = WideCharToMultiByte(1250, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(1250, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n, nullptr, nullptr);
  return s;
}

void Win32TempFolder::MakeDir(const std::wstring& name) const { CreateDirectoryW(Wide(name).c_str(), nullptr); }

void Win32TempFolder::Write(const std::wstring& name, const std::string& bytes) const {
  HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

std::string Win32TempFolder::Read(const std::wstring& name) const { return ReadWide(Wide(name)); }

bool Win32TempFolder::Exists(const std::wstring& name) const {
  return GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring Win32TempFolder::CopyStandIn(const std::wstring& name) const {
  CopyFileW(StandInProgram().c_str(), Wide(name).c_str(), FALSE);
  return Wide(name);
}

std::wstring StandInProgram() {
  std::wstring path = WideOf(VOMAR_STANDIN_PROGRAM);
  for (wchar_t& ch : path)
    if (ch == L'/') ch = L'\\';
  return path;
}

bool ReadRecord(const std::wstring& log, StandInRecord& record, int ms, bool untilEnded) {
  std::string text;
  // Polls every 20 ms. The record counts as complete once it holds "line=" and, with untilEnded,
  // "end"; with ms of 0 the log is read once.
  for (int waited = 0;; waited += 20) {
    text = ReadWide(log);
    const bool complete = text.find("line=") != std::string::npos && (!untilEnded || text.find("end\n") != std::string::npos);
    if (complete) break;
    if (waited >= ms) return false;
    Sleep(20);
  }
  record = {};
  for (const std::string& line : Lines(text)) {
    if (line.rfind("pid=", 0) == 0) record.pid = static_cast<DWORD>(std::stoul(line.substr(4)));
    if (line.rfind("cwd=", 0) == 0) record.cwd = WideOf(line.substr(4));
    if (line.rfind("line=", 0) == 0) record.line = WideOf(line.substr(5));
    if (line.rfind("conf=", 0) == 0) {
      record.confs.push_back(WideOf(line.substr(5)));
      record.confTexts.push_back(ReadWide(log + L"." + std::to_wstring(record.confs.size()) + L".conf"));
    }
    if (line == "end") record.ended = true;
  }
  return true;
}

char FreeDosLetter() {
  const DWORD drives = GetLogicalDrives();
  // Scans downwards, so the highest free letter wins; with C to Y all taken it returns 'A'.
  for (char l = 'Y'; l >= 'C'; --l)
    if (!(drives & (1u << (l - 'A')))) return l;
  return 'A';
}

std::vector<std::wstring> ArgvOf(const std::wstring& line) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &argc);
  std::vector<std::wstring> args(argv, argv + (argv ? argc : 0));
  if (argv) LocalFree(argv);
  return args;
}

bool ProcessRuns(DWORD pid, int ms) {
  HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!p) return false;
  // WAIT_TIMEOUT means the process has not ended; a process that cannot be opened, for instance
  // one already gone, counts as not running.
  const bool runs = WaitForSingleObject(p, static_cast<DWORD>(ms)) == WAIT_TIMEOUT;
  CloseHandle(p);
  return runs;
}

}  // namespace testsupport
