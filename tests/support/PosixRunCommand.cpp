/*
 * StartCommand forks and execs a program with an edited copy of the environment. Its standard
 * error goes to a pipe and its input and output to /dev/null. Finish drains that pipe while
 * checking for the child's end and kills the child when time runs out. Each Running must go
 * through Finish once, which closes the pipe and resets it.
 */
#include "support/RunCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace testsupport {

const std::vector<std::string> kMenuLacks = {"VOMAR_DRIVES", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                             "SDL_AUDIODRIVER"};

Running StartCommand(const std::vector<std::string>& argv, const std::vector<std::string>& drop,
                     const std::vector<std::string>& add) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e, name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const auto& d : drop) dropped = dropped || d == name;
    // A name that add sets again is dropped as well, so it never appears twice.
    for (const auto& a : add) dropped = dropped || a.rfind(name + "=", 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), add.begin(), add.end());
  std::vector<char*> av, ev;
  for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) ev.push_back(const_cast<char*>(e.c_str()));
  av.push_back(nullptr), ev.push_back(nullptr);
  int errPipe[2];
  // A Running with pid -1 makes Finish answer status -1 at once.
  if (pipe2(errPipe, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(errPipe[1], 2);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1);
    // execve does not search PATH, so argv[0] must be the program's path.
    execve(av[0], av.data(), ev.data());
    _exit(127);
  }
  close(errPipe[1]);
  return {child, errPipe[0]};
}

Ran Finish(Running& running, int seconds) {
  Ran ran;
  if (running.pid < 0) return ran;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buf[512];
  while (std::chrono::steady_clock::now() < give_up) {
    struct pollfd p = {running.err, POLLIN, 0};
    // Waits at most 100 ms for output, so the exit check comes at least that often; while output
    // keeps coming, the exit is checked only when it pauses.
    if (poll(&p, 1, 100) > 0) {
      const ssize_t n = read(running.err, buf, sizeof buf);
      if (n > 0) ran.err.append(buf, std::size_t(n));
      if (n > 0) continue;
    }
    int st;
    if (waitpid(running.pid, &st, WNOHANG) == running.pid) {
      // A child ended by SIGKILL, signal 9, gives 137.
      ran.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
  }
  // Still running when the time is up: killed and reaped, and status stays -1.
  if (ran.status == -1) kill(running.pid, SIGKILL), waitpid(running.pid, nullptr, 0);
  close(running.err);
  running = Running{};
  return ran;
}

}  // namespace testsupport
