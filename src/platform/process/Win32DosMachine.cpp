#include "platform/process/DosMachine.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "platform/errors/Errors.h"
#include "platform/process/Display.h"
#include "platform/process/HostPrograms.h"
#include "platform/process/Win32DosBox.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

constexpr wchar_t kRunPrefix[] = L"vomar-dos-";

bool IsFile(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Env(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), n));
  return value;
}

uint64_t CreationTime(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// Whether the process that made a run folder (its id and creation time in the folder's name)
// still runs. A process the tool may not ask about is taken for running.
bool OwnerRuns(DWORD pid, uint64_t created) {
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!p) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool runs = GetExitCodeProcess(p, &code) && code == STILL_ACTIVE && CreationTime(p) == created;
  CloseHandle(p);
  return runs;
}

// Removes a run folder: its files, its program folder, itself. Links are removed, not entered.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        RemoveTree(path);
      else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(path.c_str());
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(folder.c_str());
}

// The run folders that tools which have ended left behind (a tool that was killed cannot remove
// its own); those of tools that still run stay.
void SweepRunFolders(const std::wstring& temp) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((temp + kRunPrefix + L"*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    unsigned long pid = 0;
    unsigned long long created = 0;
    unsigned n = 0;
    if (std::swscanf(found.cFileName + std::wcslen(kRunPrefix), L"%lu-%llx-%u", &pid, &created, &n) != 3) continue;
    if (!OwnerRuns(pid, created)) RemoveTree(temp + found.cFileName);
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

// A new run folder in the user's temporary folder, named after this process, so that a later
// run can tell whether the tool that made it has ended.
int MakeRunFolder(std::wstring& folder) {
  wchar_t buf[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  if (n == 0 || n > MAX_PATH) return kPathNotFound;
  const std::wstring temp(buf, n);
  SweepRunFolders(temp);
  static unsigned counter = 0;
  const unsigned long long created = CreationTime(GetCurrentProcess());
  for (int tries = 0; tries < 100; ++tries) {
    wchar_t name[80];
    std::swprintf(name, 80, L"%ls%lu-%llx-%u", kRunPrefix, static_cast<unsigned long>(GetCurrentProcessId()), created,
                  ++counter);
    folder = temp + name;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return kOk;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return static_cast<int>(GetLastError());
  }
  return kAlreadyExists;
}

int WriteNewFile(const std::wstring& path, const std::string& text) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  const int err = ok ? (written == text.size() ? kOk : kDiskFull) : static_cast<int>(GetLastError());
  CloseHandle(h);
  return err;
}

}  // namespace

bool DosReachesExactly(const std::string&, const std::string&) { return true; }

void RemoveFolderTree(const std::string& folder) {
  if (!folder.empty()) RemoveTree(Utf8ToWide(folder));
}

std::string FindDosBox() {
  const std::wstring named = Env(L"VOMAR_DOSBOX");
  if (!named.empty()) {
    if (named.find_first_of(L"\\/:") != std::wstring::npos) return IsFile(named) ? WideToUtf8(named) : std::string();
    const std::wstring exe = named.find(L'.') == std::wstring::npos ? named + L".exe" : named;
    return FindInPath(WideToUtf8(exe));
  }
  if (std::string inPath = FindInPath("dosbox.exe"); !inPath.empty()) return inPath;
  // Where DOSBox's installers put it: a folder DOSBox-<version> (or DOSBox Staging) among the
  // programs, the newest version first.
  std::vector<std::wstring> bases;
  for (const wchar_t* var : {L"ProgramFiles(x86)", L"ProgramFiles", L"ProgramW6432"}) {
    std::wstring base = Env(var);
    if (!base.empty() && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
  }
  for (const std::wstring& base : bases) {
    std::vector<std::wstring> folders;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((base + L"\\DOSBox*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(folders.rbegin(), folders.rend());
    for (const std::wstring& folder : folders)
      if (const std::wstring exe = base + L"\\" + folder + L"\\DOSBox.exe"; IsFile(exe)) return WideToUtf8(exe);
  }
  return {};
}

int NarrowPath(const std::wstring& path, std::wstring& usable, std::string& ansi) {
  auto representable = [&ansi](const std::wstring& p) {
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p.data(), static_cast<int>(p.size()), nullptr, 0,
                                      nullptr, &lossy);
    if (n <= 0 || lossy) return p.empty();
    ansi.assign(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p.data(), static_cast<int>(p.size()), ansi.data(), n, nullptr,
                        nullptr);
    return true;
  };
  if (representable(path)) {
    usable = path;
    return kOk;
  }
  // A name the machine's code page lacks a letter of: its short name, where the volume keeps one.
  const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (n > 0) {
    std::wstring shortPath(n, L'\0');
    shortPath.resize(GetShortPathNameW(path.c_str(), shortPath.data(), n));
    if (!shortPath.empty() && representable(shortPath)) {
      usable = shortPath;
      return kOk;
    }
  }
  return kInvalidName;
}

int PrepareDosRun(FileSystem&, const std::string& file, const std::string& hostFile, const std::string& workDir,
                  const std::string& hostWorkDir, DosRun& run, const DosExtras& extras) {
  run = {};
  const std::string dosbox = FindDosBox();
  if (dosbox.empty()) return kExeMachineTypeMismatch;

  const DWORD drives = GetLogicalDrives();
  const DosPlan plan = PlanDosRun(file, hostFile, workDir, hostWorkDir, [drives](char l) {
    return drives & (1u << (l - 'A')) ? std::string(1, l) + ":\\" : std::string();
  }, extras);

  std::wstring folder;
  if (int err = MakeRunFolder(folder)) return err;
  run.folder = WideToUtf8(folder);
  run.folders.push_back(run.folder);
  const std::wstring programFolder = folder + L"\\" + Utf8ToWide(kProgramFolder);
  if (!plan.alias.empty()) {
    if (!CreateDirectoryW(programFolder.c_str(), nullptr)) return static_cast<int>(GetLastError());
    run.folders.insert(run.folders.begin(), WideToUtf8(programFolder));
    // A second name of the same file where the volume allows one, else a copy.
    const std::wstring alias = programFolder + L"\\" + Utf8ToWide(plan.alias);
    const std::wstring target = Utf8ToWide(plan.aliasHost);
    if (!CreateHardLinkW(alias.c_str(), target.c_str(), nullptr) && !CopyFileW(target.c_str(), alias.c_str(), TRUE))
      return static_cast<int>(GetLastError());
    run.files.push_back(WideToUtf8(alias));
  }

  int err = kOk;
  const std::string text = DosSettings(plan, [&](char, const std::string& host) {
    std::wstring usable;
    std::string ansi;
    const int e = NarrowPath(host.empty() ? programFolder : Utf8ToWide(host), usable, ansi);
    if (e && !err) err = e;
    return "\"" + ansi + "\"";
  });
  if (err) return err;
  const std::wstring settings = folder + L"\\dosbox.conf";
  if ((err = WriteNewFile(settings, text))) return err;
  run.files.push_back(WideToUtf8(settings));

  std::wstring usable;
  std::string ansi;
  if ((err = NarrowPath(settings, usable, ansi))) return err;
  run.argv = {dosbox, "-conf", WideToUtf8(usable)};
  // DOSBox reads its settings files in order, each later one overriding what it sets.
  if (!extras.settingsFile.empty() && IsFile(Utf8ToWide(extras.settingsFile)) &&
      NarrowPath(Utf8ToWide(extras.settingsFile), usable, ansi) == kOk) {
    run.argv.push_back("-conf");
    run.argv.push_back(WideToUtf8(usable));
  }
  // Its messages go to stdout.txt in the working folder (the run folder) instead of a console
  // window of their own.
  run.argv.push_back("-noconsole");
  run.shown = HasDisplay();
  return kOk;
}

}  // namespace platform
