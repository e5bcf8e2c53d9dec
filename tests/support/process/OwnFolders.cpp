// Each test program keeps to folders of its own: before any test runs it
// makes a private folder and names in it the temporary folder ($TMPDIR), the
// runtime folder ($XDG_RUNTIME_DIR), the cache folder ($XDG_CACHE_HOME) and
// the folder that stands for "/" in the rule of the user's shared folders
// ($FENRA_RUNTIME_ROOT), so that no undo step, snapshot, claim, hand-over
// socket or kept font size of a test reaches the real user's /tmp/fenra-<uid>,
// /run/user/<uid> or ~/.cache. A program the test starts
// (another start of the editor, this program started again) inherits them;
// the test program removes the folder with all in it when it ends. A test
// that is about those variables sets them for its own scope.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr char kOwnerVariable[] = "FENRA_TEST_FOLDERS";

class OwnFolders {
 public:
  OwnFolders() {
    if (std::getenv(kOwnerVariable)) return;   // a program a test started: its test's folders
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && *tmpdir == '/' ? tmpdir : "/tmp") + "/fenra-tests-XXXXXX";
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
