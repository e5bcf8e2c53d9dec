// A piece of a test run as another user: a child of this test program that
// takes the user and groups it is given (a user of no account on the system)
// and reports a text back. Only the superuser can take another user; where
// the tests do not run as the superuser, CanSwitch() is false and a test
// says what it cannot check.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace anotheruser {

// Users and groups that no account has (chosen far above the system's).
constexpr uid_t kOwner = 61731;     // owns the files another user saves
constexpr uid_t kMember = 61732;    // a member of the owner's group
constexpr gid_t kOwnerGroup = 61731;
constexpr gid_t kMemberGroup = 61732;

inline bool CanSwitch() { return ::geteuid() == 0; }

struct Result {
  bool ran = false;   // the child took the user and ended on its own
  std::string said;   // what the function answered
};

// Runs fn as the user uid with the group gid and the supplementary groups
// `groups`, in a child process; its answer comes back in Result::said.
inline Result RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<std::string()>& fn) {
  Result result;
  int out[2];
  if (!CanSwitch() || ::pipe(out) != 0) return result;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  if (pid == 0) {
    ::close(out[0]);
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      ::_exit(2);
    const std::string said = fn();
    (void)!::write(out[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(out[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) result.said.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  result.ran = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace anotheruser
