/*
 * Prepares a DOSBox run: finds the DOSBox binary, lets PlanDosRun choose the mounts, builds a
 * private run folder holding one symlink per drive and a settings file, and fills DosRun with the
 * command line and environment. Each file and folder is recorded in run as it is made, so a caller
 * can remove a half-built run after any error.
 */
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

namespace platform {

namespace {

// A folder for the run's files; TMPDIR only when its path needs no quoting in the machine.
std::string MakeRunFolder(int& err) {
  std::string base = "/tmp";
  // A relative or empty TMPDIR falls back to /tmp, and so does one like "/var/tmp 2", whose space
  // fails the character check.
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') {
    bool plain = true;
    for (const char* p = t; *p; ++p)
      plain = plain && (std::isalnum(static_cast<unsigned char>(*p)) || std::strchr("/._-", *p));
    if (plain) base = t;
  }
  std::string tmpl = base + "/vomar-dos-XXXXXX";
  // mkdtemp fills in the six X's in place and makes the folder with mode 0700. On failure no
  // folder exists, so an empty string goes back.
  if (!mkdtemp(tmpl.data())) {
    err = WinErrorOfErrno(errno, kPathNotFound);
    return {};
  }
  err = kOk;
  return tmpl;
}

}  // namespace

bool DosReachesExactly(const std::string& from, const std::string& host) {
  // Paths not under from, or equal to it, are not checked and count as reachable.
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
    // For each name below from, its parent folder is read. An entry that differs by name but
    // matches by UpperAZ (README beside Readme) makes the path ambiguous. Unreadable folders are
    // passed over.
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
      // It goes first so that RemoveRunFiles, which removes folders in list order, empties this
      // subfolder before the run folder.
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
  // errno is saved before close can change it. A short write that set no errno is reported as
  // ENOSPC.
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
  // Only X11 counts as shown, because the driver is forced to x11. A Wayland-only session runs
  // with the dummy driver.
  run.shown = display && *display;
  run.env = {run.shown ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  return kOk;
}

}  // namespace platform
