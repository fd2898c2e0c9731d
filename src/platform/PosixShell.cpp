#include "platform/PosixShell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/HostErrors.h"

extern char** environ;

namespace platform {

namespace {

// The full path of a program found in PATH, or "".
std::string FindInPath(const char* program) {
  const char* env = std::getenv("PATH");
  std::string_view dirs = env && *env ? std::string_view(env) : std::string_view("/usr/local/bin:/usr/bin:/bin");
  while (true) {
    std::size_t j = dirs.find(':');
    std::string_view dir = dirs.substr(0, j);
    std::string cand(dir.empty() ? std::string_view(".") : dir);
    cand += '/';
    cand += program;
    struct stat st;
    if (stat(cand.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(cand.c_str(), X_OK) == 0) return cand;
    if (j == std::string_view::npos) return {};
    dirs.remove_prefix(j + 1);
  }
}

// The argument vector that starts a host file, or an error number when it is no program.
int CommandOf(const std::string& file, std::vector<std::string>& argv) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return WinErrorOfErrno(errno);
  char head[512];
  ssize_t n = read(fd, head, sizeof head);
  int readErr = errno;
  close(fd);
  if (n < 0) return WinErrorOfErrno(readErr);
  std::string start(head, static_cast<std::size_t>(n));

  if (start.size() >= 2 && start[0] == 'M' && start[1] == 'Z') {
    std::string wine = FindInPath("wine");
    if (wine.empty()) return kBadExeFormat;
    argv = {wine, file};
    return kOk;
  }
  if (start.size() >= 2 && start[0] == '#' && start[1] == '!') {
    // As the kernel reads it: the interpreter, and at most one argument (the rest of the line).
    std::size_t end = start.find('\n');
    if (end == std::string::npos) return kBadExeFormat;  // no line end within the first bytes
    std::string line = start.substr(2, end - 2);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos) return kBadExeFormat;
    std::size_t b = line.find_first_of(" \t", a);
    std::string interpreter = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
    argv = {interpreter};
    if (b != std::string::npos) {
      std::size_t c = line.find_first_not_of(" \t", b);
      if (c != std::string::npos) {
        std::size_t d = line.find_last_not_of(" \t");
        argv.push_back(line.substr(c, d - c + 1));
      }
    }
    argv.push_back(file);
    return kOk;
  }
  struct stat st;
  if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) {
    argv = {file};
    return kOk;
  }
  return kBadExeFormat;
}

// Starts argv[0] with argv in folder, detached: the child forks the program and ends at once, so
// the program is reaped by init and no zombie stays behind. Answers the error of a failed exec.
int Spawn(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeFd[2];
  if (pipe2(pipeFd, O_CLOEXEC) != 0) return WinErrorOfErrno(errno);
  pid_t child = fork();
  if (child < 0) {
    int e = errno;
    close(pipeFd[0]);
    close(pipeFd[1]);
    return WinErrorOfErrno(e);
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    close(pipeFd[0]);
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 127 : 0);
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    sigaction(SIGCHLD, &dfl, nullptr);
    int e = 0;
    if (!folder.empty() && chdir(folder.c_str()) != 0) e = errno;
    if (e == 0) {
      int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (null > 2) close(null);
      }
      execve(argv[0], argv.data(), environ);
      e = errno;
    }
    ssize_t w = write(pipeFd[1], &e, sizeof e);
    (void)w;
    _exit(127);
  }
  close(pipeFd[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int e = 0;
  ssize_t n;
  do {
    n = read(pipeFd[0], &e, sizeof e);
  } while (n < 0 && errno == EINTR);
  close(pipeFd[0]);
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return kNotEnoughMemory;  // the second fork failed
  if (n == static_cast<ssize_t>(sizeof e)) return e == ENOEXEC ? kBadExeFormat : WinErrorOfErrno(e);
  return kOk;
}

}  // namespace

int PosixShell::Open(const std::string& file, const std::string& workDir) {
  std::string host;
  if (int err = fs_.HostPath(file, host)) return err;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return WinErrorOfErrno(errno);
  if (!S_ISREG(st.st_mode)) return kBadExeFormat;
  std::string folder;
  if (!workDir.empty()) {
    int err = fs_.HostPath(workDir, folder);
    if (err) return err == kFileNotFound ? kPathNotFound : err;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  }
  std::vector<std::string> argv;
  if (int err = CommandOf(host, argv)) return err;
  return Spawn(argv, folder);
}

}  // namespace platform
