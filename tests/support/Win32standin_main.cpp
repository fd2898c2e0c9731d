// A stand-in for what the tool starts on Windows, DOSBox for Windows or a Windows program alike: it
// writes down what it was handed and does what its environment asks.
//   VOMAR_STANDIN_LOG    the record: "pid=", "cwd=", "line=" (its command line), "conf=" for each
//                        settings file named after -conf, whose text it copies to LOG.<n>.conf;
//                        "end" when it ends by itself
//   VOMAR_STANDIN_SAY    a line it writes to stdout.txt in its working folder, as DOSBox for
//                        Windows does with -noconsole, and to its standard output
//   VOMAR_STANDIN_WAIT   a file it waits for (up to a minute) before it ends
//   VOMAR_STANDIN_CHILD  the record of a child it starts first (a copy of itself that waits for
//                        the same file), so that a test can see the child ended with it
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring Env(const wchar_t* name) {
  wchar_t buf[4096];
  const DWORD n = GetEnvironmentVariableW(name, buf, 4096);
  return n > 0 && n < 4096 ? std::wstring(buf, n) : std::wstring();
}

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

void Append(const std::wstring& file, const std::string& text) {
  HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD n = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
  CloseHandle(h);
}

bool Exists(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main() {
  const std::wstring log = Env(L"VOMAR_STANDIN_LOG");
  const std::wstring child = Env(L"VOMAR_STANDIN_CHILD");
  if (!child.empty()) {
    // The child writes to its own record and starts no child of its own.
    SetEnvironmentVariableW(L"VOMAR_STANDIN_LOG", child.c_str());
    SetEnvironmentVariableW(L"VOMAR_STANDIN_CHILD", nullptr);
    SetEnvironmentVariableW(L"VOMAR_STANDIN_SAY", nullptr);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring line = L"standin";
    if (CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
    SetEnvironmentVariableW(L"VOMAR_STANDIN_LOG", log.c_str());
  }

  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  std::string record = "pid=" + std::to_string(GetCurrentProcessId()) + "\ncwd=" + Utf8(cwd) +
                       "\nline=" + Utf8(GetCommandLineW()) + "\n";
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int confs = 0;
  for (int i = 1; argv && i + 1 < argc; ++i) {
    if (std::wstring(argv[i]) != L"-conf") continue;
    record += "conf=" + Utf8(argv[i + 1]) + "\n";
    HANDLE in = CreateFileW(argv[i + 1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string text;
    if (in != INVALID_HANDLE_VALUE) {
      char buf[4096];
      DWORD n = 0;
      while (ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
      CloseHandle(in);
    }
    Append(log + L"." + std::to_wstring(++confs) + L".conf", text);
  }
  if (argv) LocalFree(argv);
  if (!log.empty()) Append(log, record);

  const std::wstring say = Env(L"VOMAR_STANDIN_SAY");
  if (!say.empty()) {
    const std::string line = Utf8(say) + "\r\n";
    Append(L"stdout.txt", line);
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &n, nullptr);
  }
  const std::wstring wait = Env(L"VOMAR_STANDIN_WAIT");
  for (int i = 0; !wait.empty() && !Exists(wait) && i < 600; ++i) Sleep(100);
  if (!log.empty()) Append(log, "end\n");
  return 0;
}
