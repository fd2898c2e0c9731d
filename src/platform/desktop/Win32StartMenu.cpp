#include "platform/desktop/Win32StartMenu.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>
#include <map>
#include <memory>

#include "platform/desktop/GoneForCertain.h"
#include "platform/desktop/MenuTitle.h"
#include "platform/files/HostFileSystem.h"
#include "platform/desktop/Win32ShellLink.h"
#include "platform/errors/Errors.h"
#include "platform/process/Win32CommandLine.h"
#include "platform/state/OwnFiles.h"
#include "platform/text/Cp1250.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

constexpr wchar_t kStart[] = L"--start ";

bool HasControl(const std::string& s) {
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == 0x7f) return true;
  return false;
}

bool SameName(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

std::wstring NameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The file written and on the disk before it takes its name.
int FlushFile(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  const int err = FlushFileBuffers(h) ? kOk : static_cast<int>(GetLastError());
  CloseHandle(h);
  return err;
}

// The target of a start command's arguments: --start "E:\Vomar\VJC\JC.bat".
bool TargetOf(const std::wstring& arguments, std::wstring& target) {
  if (arguments.compare(0, std::wcslen(kStart), kStart) != 0) return false;
  int argc = 0;
  const std::wstring line = L"x " + arguments;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &argc);
  if (!argv) return false;
  const bool one = argc == 3;
  if (one) target = argv[2];
  LocalFree(argv);
  return one && !target.empty();
}

// The tool's text as Windows shows it: a character beyond Windows-1250 as itself, not its escape.
std::wstring ShownWide(const std::string& text) {
  std::wstring wide;
  return WideOfToolPath(text, wide) == kOk ? wide : Cp1250ToWide(text);
}

std::wstring Tip(const MenuItem& item) { return ShownWide(item.code + " " + item.description + ", " + item.folder); }

}  // namespace

StartMenu::StartMenu(std::string folder, std::string tool) : folder_(Utf8ToWide(folder)), tool_(Utf8ToWide(tool)) {}

std::string StartMenu::DefaultFolder() {
  PWSTR programs = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Programs, KF_FLAG_DEFAULT, nullptr, &programs)))
    folder = WideToUtf8(std::wstring(programs) + L"\\Vomar");
  CoTaskMemFree(programs);
  return folder;
}

std::string StartMenu::SelfPath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) return WideToUtf8(buf.substr(0, n));
    buf.resize(buf.size() * 2);
  }
}

std::wstring StartMenu::FileNameOf(const std::string& title) {
  std::wstring name;
  for (wchar_t ch : ShownWide(title)) {
    if (ch == L':') continue;
    name += ch < 0x20 || std::wcschr(L"\\/*?\"<>|", ch) ? L' ' : ch;
  }
  // Windows drops trailing dots and spaces from a name.
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
  return name + L".lnk";
}

int StartMenu::Add(const MenuItem& item, std::string& written) {
  written.clear();
  if (folder_.empty()) return kPathNotFound;
  if (tool_.empty()) return kFileNotFound;
  for (const std::string* s : {&item.code, &item.description, &item.folder, &item.target})
    if (HasControl(*s)) return kInvalidName;
  // The code is read back as the tip's first word.
  if (item.code.empty() || item.target.empty() || item.code.find(' ') != std::string::npos) return kInvalidParameter;
  if (int err = MakeOwnFolders(WideToUtf8(folder_))) return err;

  const std::vector<Entry> entries = Entries();
  const Entry* same = nullptr;
  bool several = false;
  for (const Entry& e : entries) {
    if (FoldName(e.item.target) == FoldName(item.target))
      same = &e;
    else
      several = several || e.item.code == item.code;
  }
  const std::wstring path = folder_ + L"\\" + FileNameOf(MenuTitle(item, several));
  // Only this installation's own shortcut is replaced: a name that is taken may be the office's,
  // or that of another installation whose folder reads the same in a file name (the rename then
  // answers 183).
  const bool replaces = same && SameName(same->path, path);

  ShellLink link;
  link.path = tool_;
  std::wstring target;
  if (int err = WideOfToolPath(item.target, target)) return err;
  if (int err = WideOfToolPath(item.folder, link.folder)) return err;
  link.arguments = kStart + QuoteArgument(target);
  link.description = Tip(item);
  // Written in full under a name the menu does not show, then given its own: a menu reading it at
  // the same moment, or a power cut, sees the old shortcut or the new one, never half of one.
  const std::wstring temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
  int err = WriteShellLink(temp, link);
  if (!err) err = FlushFile(temp);
  if (!err && !MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH | (replaces ? MOVEFILE_REPLACE_EXISTING : 0)))
    err = static_cast<int>(GetLastError());
  if (err) {
    DeleteFileW(temp.c_str());
    return err;
  }
  if (same && !SameName(same->path, path)) DeleteFileW(same->path.c_str());
  written = WideToUtf8(path);
  Retitle();
  return kOk;
}

std::vector<std::string> StartMenu::RemoveGone() {
  std::vector<std::string> removed;
  const std::unique_ptr<FileSystem> fs = MakeHostFileSystem(DriveMap::FromEnvironment());
  for (const Entry& e : Entries()) {
    if (!GoneForCertain(*fs, e.item.target)) continue;
    if (DeleteFileW(e.path.c_str())) removed.push_back(e.item.code + "   " + e.item.target);
  }
  if (!removed.empty()) Retitle();
  return removed;
}

std::vector<StartMenu::Entry> StartMenu::Entries() const {
  std::vector<Entry> entries;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder_ + L"\\*.lnk").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return entries;
  const std::wstring toolName = NameOf(tool_);
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    Entry e;
    e.path = folder_ + L"\\" + found.cFileName;
    ShellLink link;
    std::wstring target;
    if (ReadShellLink(e.path, link) || !SameName(NameOf(link.path), toolName) || !TargetOf(link.arguments, target))
      continue;
    // "VJC faktury-magazyny, E:\Vomar\VJC": the code, the description, the folder the shortcut
    // runs in.
    const std::wstring suffix = L", " + link.folder;
    const std::size_t space = link.description.find(L' ');
    if (space == std::wstring::npos || link.folder.empty() || link.description.size() < space + 1 + suffix.size() ||
        link.description.compare(link.description.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    e.item.code = WideToCp1250(link.description.substr(0, space));
    e.item.description =
        WideToCp1250(link.description.substr(space + 1, link.description.size() - suffix.size() - space - 1));
    e.item.folder = ToolPathOfWide(link.folder);
    e.item.target = ToolPathOfWide(target);
    entries.push_back(std::move(e));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return entries;
}

void StartMenu::Retitle() {
  const std::vector<Entry> entries = Entries();
  std::map<std::string, int> perCode;
  for (const Entry& e : entries) ++perCode[e.item.code];
  for (const Entry& e : entries) {
    const std::wstring path = folder_ + L"\\" + FileNameOf(MenuTitle(e.item, perCode[e.item.code] > 1));
    // A name taken by another file stays as it is.
    if (!SameName(path, e.path)) MoveFileExW(e.path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
  }
}

}  // namespace platform
