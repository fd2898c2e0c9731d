#include "platform/process/DosMachine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/process/HostPrograms.h"
#include "platform/process/ProgramKind.h"

namespace platform {

const char* const kProgramFolder = "program";

namespace {

// "C:\Veks\Praca" -> 'C' and {"Veks", "Praca"}; false for anything but a drive path.
bool SplitWinPath(const std::string& path, char& letter, std::vector<std::string>& elements) {
  if (path.size() < 2 || path[1] != ':') return false;
  letter = UpperAZ(path.substr(0, 1))[0];
  if (letter < 'A' || letter > 'Z') return false;
  elements.clear();
  std::size_t i = 2;
  while (i < path.size()) {
    std::size_t j = path.find('\\', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) elements.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return true;
}

// The DOS form of a folder that the machine reaches through its own letter, or "".
std::string DosFolder(char letter, const std::vector<std::string>& elements, const std::string& root) {
  if (root.empty() || letter == 'Z') return {};
  std::string dos(1, letter);
  dos += ":\\";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!IsDosName(elements[i])) return {};
    if (i) dos += '\\';
    dos += UpperAZ(elements[i]);
  }
  return dos;
}

// A folder for the run's files; TMPDIR only when its path needs no quoting in the machine.
std::string MakeRunFolder(int& err) {
  std::string base = "/tmp";
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') {
    bool plain = true;
    for (const char* p = t; *p; ++p)
      plain = plain && (std::isalnum(static_cast<unsigned char>(*p)) || std::strchr("/._-", *p));
    if (plain) base = t;
  }
  std::string tmpl = base + "/vomar-dos-XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    err = WinErrorOfErrno(errno, kPathNotFound);
    return {};
  }
  err = kOk;
  return tmpl;
}

// Whether DOS, which ignores letter case, reaches exactly host: false when a folder on the way from
// the mounted folder `from`, or the file itself, has a sibling whose name differs only in case.
bool Unambiguous(const std::string& from, const std::string& host) {
  if (host.size() <= from.size() || host.compare(0, from.size(), from) != 0) return true;
  std::string parent = from;
  std::size_t i = from.size();
  while (i < host.size()) {
    if (host[i] == '/') {
      ++i;
      continue;
    }
    std::size_t j = host.find('/', i);
    if (j == std::string::npos) j = host.size();
    const std::string name = host.substr(i, j - i), upper = UpperAZ(name);
    if (DIR* dir = opendir(parent.empty() ? "/" : parent.c_str())) {
      bool twin = false;
      while (struct dirent* e = readdir(dir)) {
        if (name != e->d_name && UpperAZ(e->d_name) == upper) {
          twin = true;
          break;
        }
      }
      closedir(dir);
      if (twin) return false;
    }
    parent += "/" + name;
    i = j;
  }
  return true;
}

}  // namespace

bool IsDosName(const std::string& name) {
  const std::size_t dot = name.find('.');
  const std::size_t base = dot == std::string::npos ? name.size() : dot;
  if (base == 0 || base > 8) return false;
  if (dot != std::string::npos) {
    const std::size_t ext = name.size() - dot - 1;
    if (ext == 0 || ext > 3 || name.find('.', dot + 1) != std::string::npos) return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (i == dot) continue;
    if (std::isalnum(ch) && ch < 0x80) continue;
    if (std::strchr("-_!#$'()@^{}~", ch) && ch) continue;
    return false;
  }
  return true;
}

bool HasBatExtension(const std::string& name) {
  return name.size() >= 4 && UpperAZ(name.substr(name.size() - 4)) == ".BAT";
}

DosPlan PlanDosRun(const std::string& file, const std::string& hostFile, const std::string& workDir,
                   const std::string& hostWorkDir, const std::function<std::string(char)>& root,
                   const DosExtras& extras) {
  DosPlan plan;
  std::string roots[26];
  for (char l = 'C'; l <= 'Y'; ++l) {
    roots[l - 'A'] = root(l);
    if (!roots[l - 'A'].empty()) plan.mounts.emplace_back(l, roots[l - 'A']);
  }
  // Free letters for what the drives cannot show, from Y down; A and B when every one is taken.
  std::string free;
  for (char l = 'Y'; l >= 'C'; --l)
    if (roots[l - 'A'].empty()) free += l;
  free += "AB";
  std::size_t nextFree = 0;

  char letter = 0;
  std::vector<std::string> elements;
  std::string work;
  if (SplitWinPath(workDir, letter, elements)) {
    work = DosFolder(letter, elements, roots[letter - 'A']);
    if (!work.empty() && !Unambiguous(roots[letter - 'A'], hostWorkDir)) work.clear();
  }
  if (work.empty()) {
    const char l = free[nextFree++];
    plan.mounts.emplace_back(l, hostWorkDir);
    work = std::string(1, l) + ":\\";
  }

  std::string program;
  const std::size_t slash = file.rfind('\\');
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::size_t hostSlash = hostFile.rfind('/');
  const std::string hostFolder = hostSlash == std::string::npos ? std::string() : hostFile.substr(0, hostSlash);
  // Always by its full path: the machine's shell reads a bare name that begins with "#" as a
  // comment, drops a leading "@", and runs its own command for a name such as VER.EXE.
  if (IsDosName(name)) {
    if (hostFolder == hostWorkDir || (hostFolder.empty() && hostWorkDir == "/")) {
      if (Unambiguous(hostWorkDir, hostFile)) program = work + (work.back() == '\\' ? "" : "\\") + UpperAZ(name);
    } else if (slash != std::string::npos && SplitWinPath(file.substr(0, slash), letter, elements)) {
      const std::string folder = DosFolder(letter, elements, roots[letter - 'A']);
      if (!folder.empty() && Unambiguous(roots[letter - 'A'], hostFile))
        program = folder + (folder.back() == '\\' ? "" : "\\") + UpperAZ(name);
    }
  }
  if (program.empty()) {
    plan.alias = HasComExtension(name) ? "PROGRAM.COM" : HasBatExtension(name) ? "PROGRAM.BAT" : "PROGRAM.EXE";
    plan.aliasHost = hostFile;
    const char l = free[nextFree++];
    plan.mounts.emplace_back(l, "");  // the run folder's program folder
    program = std::string(1, l) + ":\\" + plan.alias;
  }

  plan.commands.push_back(work.substr(0, 2));
  plan.commands.push_back("cd " + (work.size() > 3 ? work.substr(2) : std::string("\\")));
  plan.commands.insert(plan.commands.end(), extras.before.begin(), extras.before.end());
  // Without "call" a batch file never returns to the lines after it, and the machine stays open.
  plan.commands.push_back(HasBatExtension(name) ? "call " + program : program);
  plan.commands.push_back("exit");
  return plan;
}

std::string DosSettings(const DosPlan& plan, const std::string& runFolder) {
  std::string s =
      "# Written by Vomar-instalator for one run of a DOS program; removed when it ends.\n"
      "[sdl]\nfullscreen=false\nautolock=false\n"
      "[dosbox]\nmemsize=16\n"
      "[cpu]\ncore=auto\ncycles=max\n"
      "[mixer]\nnosound=true\n"
      "[midi]\nmpu401=none\nmididevice=none\n"
      "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
      "[joystick]\njoysticktype=none\n"
      "[autoexec]\n@echo off\n";
  for (const auto& [letter, host] : plan.mounts) {
    const char l = static_cast<char>(letter - 'A' + 'a');
    s += "mount ";
    s += l;
    s += " " + runFolder + "/" + (host.empty() ? std::string(kProgramFolder) : std::string(1, l)) + "\n";
  }
  for (const auto& c : plan.commands) s += c + "\n";
  return s;
}

int PrepareDosRun(FileSystem& fs, const std::string& file, const std::string& hostFile,
                  const std::string& workDir, const std::string& hostWorkDir, DosRun& run,
                  const DosExtras& extras) {
  std::string dosbox;
  if (const char* named = std::getenv("VOMAR_DOSBOX"); named && *named)
    dosbox = std::strchr(named, '/') ? std::string(named) : FindInPath(named);
  else
    dosbox = FindInPath("dosbox");
  if (dosbox.empty() || access(dosbox.c_str(), X_OK) != 0) return kExeMachineTypeMismatch;

  const DosPlan plan = PlanDosRun(file, hostFile, workDir, hostWorkDir, [&fs](char l) {
    std::string host;
    return fs.HostPath(std::string(1, l) + ":\\", host) == kOk ? host : std::string();
  }, extras);

  int err = kOk;
  run = {};
  run.folder = MakeRunFolder(err);
  if (err) return err;
  run.folders.push_back(run.folder);
  auto link = [&run](const std::string& target, const std::string& at) {
    if (symlink(target.c_str(), at.c_str()) != 0) return WinErrorOfErrno(errno);
    run.files.push_back(at);
    return static_cast<int>(kOk);
  };
  for (const auto& [letter, host] : plan.mounts) {
    if (host.empty()) {
      const std::string p = run.folder + "/" + kProgramFolder;
      if (mkdir(p.c_str(), 0700) != 0) return WinErrorOfErrno(errno);
      run.folders.insert(run.folders.begin(), p);
      if ((err = link(plan.aliasHost, p + "/" + plan.alias))) return err;
    } else if ((err = link(host, run.folder + "/" + static_cast<char>(letter - 'A' + 'a')))) {
      return err;
    }
  }
  const std::string settings = run.folder + "/dosbox.conf";
  const std::string text = DosSettings(plan, run.folder);
  int fd = open(settings.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return WinErrorOfErrno(errno);
  run.files.push_back(settings);
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const int e = errno;
  close(fd);
  if (!written) return WinErrorOfErrno(e ? e : ENOSPC);

  run.argv = {dosbox, "-conf", settings};
  // DOSBox reads its settings files in order, each later one overriding what it sets.
  struct stat own;
  if (!extras.settingsFile.empty() && stat(extras.settingsFile.c_str(), &own) == 0 && S_ISREG(own.st_mode)) {
    run.argv.push_back("-conf");
    run.argv.push_back(extras.settingsFile);
  }
  // The machine's SDL 1.2 knows neither Wayland nor what a desktop may set for newer programs: an
  // inherited driver it cannot use stops it at once. The machine makes no sound.
  const char* display = std::getenv("DISPLAY");
  run.shown = display && *display;
  run.env = {run.shown ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  return kOk;
}

}  // namespace platform
