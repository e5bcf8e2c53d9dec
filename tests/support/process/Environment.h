// The start's environment and its user, for tests of what a program does
// where it was started: variables set or taken away for a scope, and folders
// that another user of the machine made first.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace environment {

// Sets an environment variable (or takes it away) for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    Set(value);
  }
  ~ScopedEnv() { Set(m_old); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) setenv(m_name, value->c_str(), 1);
    else unsetenv(m_name);
  }
  const char* m_name;
  std::optional<std::string> m_old;
};

// Another user of the machine ("nobody").
constexpr uid_t kOtherUser = 65534;

// Only the superuser can make a file another user's.
inline bool CanActAsAnotherUser() { return ::geteuid() == 0; }

// Gives the file (not what a link names) to the other user, with the mode;
// FALSE where that cannot be done.
inline bool GiveToAnotherUser(const std::string& path, mode_t mode) {
  return CanActAsAnotherUser() && ::lchown(path.c_str(), kOtherUser, kOtherUser) == 0 &&
         ::chmod(path.c_str(), mode) == 0;
}

// A new folder named after `name` in the test program's own temporary folder
// ($TMPDIR, which the test program removes with everything in it when it
// ends), so that a test that fails or is killed leaves nothing in the
// machine's /tmp.
inline std::string MakeTestFolder(const char* name) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir == '/' ? tmpdir : "/tmp") + "/" + name + "_XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no test folder can be made in " + pattern);
  return pattern;
}

}  // namespace environment
