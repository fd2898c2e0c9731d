#include "platform/process/Win32Shell.h"

#include <algorithm>

#include "platform/errors/Errors.h"
#include "platform/process/Display.h"
#include "platform/process/ProgramKind.h"
#include "platform/process/ProgramOutput.h"
#include "platform/process/Win32DosBox.h"
#include "platform/process/Win32ProgramPaths.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

// The last bytes of a file, "" when it cannot be read.
std::string Tail(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size = {};
  std::string tail;
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    const LONGLONG want = std::min<LONGLONG>(size.QuadPart, 4096);
    LARGE_INTEGER at;
    at.QuadPart = size.QuadPart - want;
    tail.resize(static_cast<std::size_t>(want));
    DWORD got = 0;
    if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !ReadFile(h, tail.data(), static_cast<DWORD>(want), &got, nullptr))
      got = 0;
    tail.resize(got);
  }
  CloseHandle(h);
  return tail;
}

// Bytes in the machine's ANSI code page, as a program of the narrow API writes them.
std::wstring AnsiToWide(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// The DOS machine's last message: DOSBox for Windows writes to stdout.txt in its working folder,
// a build that keeps its standard output writes to what it was handed.
std::string MachineMessage(const std::string& runFolder) {
  if (runFolder.empty()) return {};
  const std::wstring folder = Utf8ToWide(runFolder);
  for (const wchar_t* name : {L"\\stdout.txt", L"\\dosbox.txt"}) {
    const std::string line = LastOutputLine(Tail(folder + name));
    if (!line.empty()) return WideToCp1250(AnsiToWide(line));
  }
  return {};
}

}  // namespace

Win32Shell::~Win32Shell() {
  // What still runs ends with its job; the run folders go once the machines are gone.
  for (Started& s : started_) s.program.End();
  for (Started& s : started_) RemoveFolderTree(s.runFolder);
  RemoveFolderTree(lastRun_);
}

int Win32Shell::Open(const std::string& file, const std::string& workDir) {
  ForgetEnded();
  last_ = 0;
  RemoveFolderTree(lastRun_);
  lastRun_.clear();
  lastMessage_.clear();

  std::string host, hostFolder;
  if (int err = ProgramHostPaths(fs_, file, workDir, host, hostFolder)) return err;
  const std::wstring path = Utf8ToWide(host);
  const std::wstring folder = Utf8ToWide(hostFolder);

  ProgramKind kind;
  std::string head;
  if (int err = KindOfProgram(host, kind, head)) return err;
  JobStart start;
  // Shown minimised, without taking the focus from the window.
  start.show = SW_SHOWMINNOACTIVE;
  Started s;
  s.seen = HasDisplay();
  HANDLE output = nullptr;
  switch (kind) {
    case ProgramKind::kWindows:
      start.argv = {path};
      start.folder = folder;
      break;
    case ProgramKind::kDos: {
      DosRun run;
      const int err = PrepareDosRun(fs_, file, host, workDir, hostFolder, run);
      s.runFolder = run.folder;
      if (err) {
        RemoveFolderTree(s.runFolder);
        return err;
      }
      for (const std::string& a : run.argv) start.argv.push_back(Utf8ToWide(a));
      start.folder = Utf8ToWide(run.folder);  // the machine's own files stay out of the store
      start.noConsole = true;
      output = CreateFileW((start.folder + L"\\dosbox.txt").c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      if (output == INVALID_HANDLE_VALUE) {
        const int e = static_cast<int>(GetLastError());
        RemoveFolderTree(s.runFolder);
        return e;
      }
      start.output = output;
      s.seen = run.shown;
      break;
    }
    default:
      // Scripts and host programs are no Windows things; anything else is no program.
      return kBadExeFormat;
  }
  const int err = s.program.Start(start);
  if (output) CloseHandle(output);
  if (err) {
    RemoveFolderTree(s.runFolder);
    return err;
  }
  s.id = last_ = ++next_;
  lastRun_ = s.runFolder;
  started_.push_back(std::move(s));
  return kOk;
}

void Win32Shell::Forget(Started& s) {
  // The run folder of the program started last stays for its message until the next start.
  if (s.runFolder != lastRun_) RemoveFolderTree(s.runFolder);
  s.program = JobProgram();
}

void Win32Shell::End(std::vector<Started>::iterator first, std::vector<Started>::iterator last) {
  for (auto it = first; it != last; ++it) it->program.End();
  if (std::any_of(first, last, [this](const Started& s) { return s.id == last_; })) {
    lastMessage_ = MachineMessage(lastRun_);
    RemoveFolderTree(lastRun_);
    lastRun_.clear();
  }
  for (auto it = first; it != last; ++it) Forget(*it);
  started_.erase(first, last);
}

void Win32Shell::EndStarted() { End(started_.begin(), started_.end()); }

void Win32Shell::EndUnseen() {
  ForgetEnded();
  End(std::stable_partition(started_.begin(), started_.end(), [](const Started& s) { return s.seen; }),
      started_.end());
}

bool Win32Shell::Running() {
  ForgetEnded();
  return std::any_of(started_.begin(), started_.end(), [this](const Started& s) { return s.id == last_; });
}

std::string Win32Shell::LastMessage() { return lastRun_.empty() ? lastMessage_ : MachineMessage(lastRun_); }

void Win32Shell::ForgetEnded() {
  for (auto it = started_.begin(); it != started_.end();) {
    if (!it->program.Running()) {
      Forget(*it);
      it = started_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
