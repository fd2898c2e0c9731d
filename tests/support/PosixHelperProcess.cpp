#include "support/OtherHolder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace testsupport {

struct OtherHolder::Process {
  pid_t pid = -1;
  int in = -1;
};

OtherHolder::OtherHolder(char letter, const std::string& hostRoot, const std::string& winPath)
    : process_(std::make_unique<Process>()) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  const std::string drive(1, letter);
  const char* argv[] = {VOMAR_HOLD_PROGRAM, drive.c_str(), hostRoot.c_str(), winPath.c_str(), nullptr};
  const int rc = posix_spawn(&process_->pid, VOMAR_HOLD_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  process_->in = toChild[1];
  if (rc != 0) {
    process_->pid = -1;
    close(fromChild[0]);
    throw std::runtime_error("cannot start " VOMAR_HOLD_PROGRAM);
  }
  char ch;
  while (read(fromChild[0], &ch, 1) == 1 && ch != '\n') answer_ += ch;
  close(fromChild[0]);
}

OtherHolder::~OtherHolder() {
  if (process_->in >= 0) close(process_->in);
  if (process_->pid > 0) waitpid(process_->pid, nullptr, 0);
}

void OtherHolder::Kill() {
  if (process_->pid <= 0) return;
  kill(process_->pid, SIGKILL);
  waitpid(process_->pid, nullptr, 0);
  process_->pid = -1;
}

}  // namespace testsupport
