#pragma once
// Runs code in a forked child that then kills itself with SIGKILL, so no destructor, atexit
// handler or close gets a chance to flush anything: what reached the disk is what a player
// whose phone ended the game would find. An open store connection must never cross the fork;
// callers close it first.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine_test {

// Exit status of a child whose body returned without reaching a kill the caller asked for.
constexpr int kKillPointNotReached = 3;

// Returns the wait status of a child that runs body and then SIGKILLs itself; body may kill
// earlier itself (raise(SIGKILL)) or _exit(kKillPointNotReached).
template <typename Body>
int RunChildAndKill(Body body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    raise(SIGKILL);
    _exit(kKillPointNotReached);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return status;
}

inline bool IsKilled(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// True when the child died by SIGKILL.
template <typename Body>
bool RunAndKill(Body body) {
  return IsKilled(RunChildAndKill(body));
}

}  // namespace engine_test
