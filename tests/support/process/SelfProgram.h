// This test program started again as another program, with more environment:
// a test's "other program" (another user's start of the editor, a program
// that is killed). The other program answers through its standard output one
// letter at a time and is told to go on through its standard input; it ends
// when its input ends or it is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace selfprogram {

class SelfProgram {
 public:
  // Started with this program's environment and `more` ("NAME=value") on top.
  explicit SelfProgram(const std::vector<std::string>& more, const std::vector<std::string>& without = {}) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool dropped = false;
      for (const std::string& name : without) dropped = dropped || entry.rfind(name + "=", 0) == 0;
      if (!dropped) env.push_back(entry);
    }
    env.insert(env.end(), more.begin(), more.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    if (posix_spawn(&m_pid, self, &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
  }
  ~SelfProgram() {
    Kill();
    if (m_in >= 0) ::close(m_in);
    if (m_out >= 0) ::close(m_out);
  }
  SelfProgram(const SelfProgram&) = delete;
  SelfProgram& operator=(const SelfProgram&) = delete;

  // Its next answer (0 when it has none: it ended).
  char Answer() {
    char answer = 0;
    return m_out >= 0 && ::read(m_out, &answer, 1) == 1 ? answer : 0;
  }
  // Tells it to go on.
  void Go() { (void)!::write(m_in, "g", 1); }
  // Ends as a program killed or crashed does: nothing of its own is run.
  void Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

  // In the other program: answers, and waits to be told to go on (FALSE
  // when its input ended instead).
  static void Say(char answer) { (void)!::write(1, &answer, 1); }
  static bool WaitToGo() {
    char c;
    return ::read(0, &c, 1) == 1;
  }
  // In the other program: waits until its input ends, then ends.
  [[noreturn]] static void WaitForTheEnd() {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    std::_Exit(0);
  }

 private:
  pid_t m_pid = -1;
  int m_in = -1, m_out = -1;
};

}  // namespace selfprogram
