/*
 * The Windows side of HelperProcess starts the program with anonymous pipes as its standard input
 * and output and reads its first line as the answer. The writing end of the child's input stays
 * open until Wait or the destructor closes it. Wait answers the exit code; Kill terminates the
 * process and drops its handle.
 */
#include <windows.h>

#include <stdexcept>

#include "platform/text/Win32Text.h"
#include "support/HelperProcess.h"

namespace testsupport {

struct HelperProcess::Process {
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

HelperProcess::HelperProcess(const std::string& program, const std::vector<std::string>& args)
    : process_(std::make_unique<Process>()) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr, fromChild = nullptr;
  // Both pipes are made inheritable, then the parent's own ends are made not inheritable, so the
  // child holds only its ends.
  if (!CreatePipe(&childIn, &process_->in, &inherit, 0) || !CreatePipe(&fromChild, &childOut, &inherit, 0))
    throw std::runtime_error("pipe");
  SetHandleInformation(process_->in, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(fromChild, HANDLE_FLAG_INHERIT, 0);
  const std::wstring wideProgram = platform::Utf8ToWide(program);
  std::wstring line = Quoted(wideProgram);
  for (const std::string& a : args) line += L" " + Quoted(platform::Utf8ToWide(a));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = childIn;
  start.hStdOutput = childOut;
  // The child's standard error is the caller's.
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  const BOOL started =
      CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info);
  // With the child's ends closed here, ReadFile stops once the child closes its output or exits.
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (!started) {
    CloseHandle(fromChild);
    throw std::runtime_error("cannot start " + program);
  }
  CloseHandle(info.hThread);
  process_->process = info.hProcess;
  char ch;
  DWORD got = 0;
  while (ReadFile(fromChild, &ch, 1, &got, nullptr) && got == 1 && ch != '\n')
    if (ch != '\r') answer_ += ch;
  CloseHandle(fromChild);
}

HelperProcess::~HelperProcess() { Wait(); }

int HelperProcess::Wait() {
  if (process_->in) CloseHandle(process_->in);
  process_->in = nullptr;
  if (!process_->process) return -1;
  WaitForSingleObject(process_->process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process_->process, &code);
  CloseHandle(process_->process);
  process_->process = nullptr;
  // After Kill the handle is gone and Wait answers -1.
  return static_cast<int>(code);
}

void HelperProcess::Kill() {
  if (!process_->process) return;
  TerminateProcess(process_->process, 9);
  WaitForSingleObject(process_->process, INFINITE);
  CloseHandle(process_->process);
  process_->process = nullptr;
}

}  // namespace testsupport
