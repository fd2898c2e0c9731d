/*
 * The POSIX side of HelperProcess spawns the program with pipes on its standard input and output
 * and reads its first line as the answer. The writing end of the child's input stays open until
 * Wait or the destructor closes it. Kill ends the child at once instead.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/HelperProcess.h"

extern char** environ;

namespace testsupport {

struct HelperProcess::Process {
  pid_t pid = -1;
  int in = -1;
};

HelperProcess::HelperProcess(const std::string& program, const std::vector<std::string>& args)
    : process_(std::make_unique<Process>()) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // In the child the dup2s are applied, then the ends the parent keeps are closed; standard error
  // stays the caller's.
  const int rc = posix_spawn(&process_->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the child's ends closed here, reading fromChild sees end of file once the child closes
  // its output or dies.
  close(toChild[0]);
  close(fromChild[1]);
  process_->in = toChild[1];
  if (rc != 0) {
    process_->pid = -1;
    close(fromChild[0]);
    throw std::runtime_error("cannot start " + program);
  }
  char ch;
  while (read(fromChild[0], &ch, 1) == 1 && ch != '\n') answer_ += ch;
  close(fromChild[0]);
}

HelperProcess::~HelperProcess() { Wait(); }

int HelperProcess::Wait() {
  if (process_->in >= 0) close(process_->in);
  process_->in = -1;
  // After Kill or an earlier Wait pid is -1, so the answer is -1 without waiting.
  if (process_->pid <= 0) return -1;
  int status = 0;
  waitpid(process_->pid, &status, 0);
  process_->pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void HelperProcess::Kill() {
  if (process_->pid <= 0) return;
  kill(process_->pid, SIGKILL);
  waitpid(process_->pid, nullptr, 0);
  process_->pid = -1;
}

}  // namespace testsupport
