// Each test program keeps to folders of its own: before any test runs it
// makes a private folder and names in it the temporary folder ($TMPDIR), the
// runtime folder ($XDG_RUNTIME_DIR), the cache folder ($XDG_CACHE_HOME) and
// the folder that stands for "/" in the rule of the user's shared folders
// ($FENRA_RUNTIME_ROOT), so that no undo step, snapshot, claim, hand-over
// socket or kept font size of a test reaches the real user's /tmp/fenra-<uid>,
// /run/user/<uid> or ~/.cache. A program the test starts
// (another start of the editor, this program started again) inherits them;
// the test program removes the folder with all in it when it ends. A test
// that is about those variables sets them for its own scope. The folder's
// name holds the program's process number and start time: a test program
// that crashed or was killed leaves its folder, and the next one removes it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr char kOwnerVariable[] = "FENRA_TEST_FOLDERS";
constexpr char kPrefix[] = "fenra-tests-";

// The time the process started, in the system's ticks since boot; empty when
// there is no such process.
std::string StartTime(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t paren = line.rfind(')');
  if (paren == std::string::npos) return std::string();
  std::istringstream fields(line.substr(paren + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  return field;
}

// Removes the folders in `tmp` that test programs of this user left when
// they crashed or were killed: "fenra-tests-<pid>-<start>-XXXXXX" whose
// process is gone (or is another one, started at another time).
void SweepLeftBehind(const std::string& tmp) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(tmp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kPrefix, 0) != 0) continue;
    const std::string rest = name.substr(sizeof kPrefix - 1);
    const size_t dash = rest.find('-'), second = rest.find('-', dash + 1);
    if (dash == std::string::npos || second == std::string::npos) continue;   // of no known program
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    const std::string pid = rest.substr(0, dash), start = rest.substr(dash + 1, second - dash - 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
    if (StartTime(static_cast<pid_t>(std::stol(pid))) == start) continue;   // still running
    std::filesystem::remove_all(entry.path(), ec);
  }
}

class OwnFolders {
 public:
  OwnFolders() {
    if (std::getenv(kOwnerVariable)) return;   // a program a test started: its test's folders
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string parent = tmpdir && *tmpdir == '/' ? tmpdir : "/tmp";
    SweepLeftBehind(parent);
    std::string pattern =
        parent + "/" + kPrefix + std::to_string(::getpid()) + "-" + StartTime(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    m_dir = pattern;
    // As on the system: the temporary folders open to all users with only
    // owners removing names (a test's other user works there too), the
    // runtime folder the user's alone.
    const std::string tmp = m_dir + "/tmp", run = m_dir + "/run", root = m_dir + "/root", cache = m_dir + "/cache";
    for (const auto& [folder, mode] : {std::pair{m_dir, 0755}, {tmp, 01777}, {run, 0700}, {cache, 0700}, {root, 0755},
                                       {root + "/tmp", 01777}}) {
      ::mkdir(folder.c_str(), 0700);
      ::chmod(folder.c_str(), static_cast<mode_t>(mode));
    }
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::setenv("FENRA_RUNTIME_ROOT", root.c_str(), 1);
    ::setenv(kOwnerVariable, m_dir.c_str(), 1);
    m_pid = ::getpid();
  }
  ~OwnFolders() {
    // A child forked by a test that ends through exit() leaves them.
    if (m_dir.empty() || ::getpid() != m_pid) return;
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  OwnFolders(const OwnFolders&) = delete;
  OwnFolders& operator=(const OwnFolders&) = delete;

 private:
  std::string m_dir;
  pid_t m_pid = 0;
};

// Made before main(), so before the toolkit and any test read the variables.
const OwnFolders g_ownFolders;

}  // namespace
