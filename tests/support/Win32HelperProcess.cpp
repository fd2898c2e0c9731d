#include <windows.h>

#include <stdexcept>

#include "platform/text/Win32Text.h"
#include "support/OtherHolder.h"

namespace testsupport {

struct OtherHolder::Process {
  HANDLE process = nullptr;
  HANDLE in = nullptr;
};

namespace {

// One argument of a command line as the C runtime of the started program takes it apart.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

OtherHolder::OtherHolder(char letter, const std::string& hostRoot, const std::string& winPath)
    : process_(std::make_unique<Process>()) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr, fromChild = nullptr;
  if (!CreatePipe(&childIn, &process_->in, &inherit, 0) || !CreatePipe(&fromChild, &childOut, &inherit, 0))
    throw std::runtime_error("pipe");
  SetHandleInformation(process_->in, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(fromChild, HANDLE_FLAG_INHERIT, 0);
  const std::wstring program = platform::Utf8ToWide(VOMAR_HOLD_PROGRAM);
  // The Windows path is Windows-1250 as the tool's own paths are; the holder reads it back so.
  std::wstring line = Quoted(program) + L" " + Quoted(std::wstring(1, wchar_t(letter))) + L" " +
                      Quoted(platform::Utf8ToWide(hostRoot)) + L" " + Quoted(platform::Cp1250ToWide(winPath));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = childIn;
  start.hStdOutput = childOut;
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  const BOOL started =
      CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info);
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (!started) {
    CloseHandle(fromChild);
    throw std::runtime_error("cannot start " VOMAR_HOLD_PROGRAM);
  }
  CloseHandle(info.hThread);
  process_->process = info.hProcess;
  char ch;
  DWORD got = 0;
  while (ReadFile(fromChild, &ch, 1, &got, nullptr) && got == 1 && ch != '\n')
    if (ch != '\r') answer_ += ch;
  CloseHandle(fromChild);
}

OtherHolder::~OtherHolder() {
  if (process_->in) CloseHandle(process_->in);
  if (process_->process) {
    WaitForSingleObject(process_->process, INFINITE);
    CloseHandle(process_->process);
  }
}

void OtherHolder::Kill() {
  if (!process_->process) return;
  TerminateProcess(process_->process, 9);
  WaitForSingleObject(process_->process, INFINITE);
  CloseHandle(process_->process);
  process_->process = nullptr;
}

}  // namespace testsupport
