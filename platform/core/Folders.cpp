#include "platform/core/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {
std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}
std::string WithoutSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
bool IsPrivateDir(const std::string& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}
// Makes the folder (mode 0700) or takes the one there when it is this user's
// own (not a link) and nobody else could write into it, closing it to
// others' reading; FALSE when it is not. A folder of the user's that others
// could write into (left open by an earlier umask or tool) is as good as
// another user's: what they left there (a socket named as the hand-over's,
// a link named as a file the program writes) would be trusted.
bool MakePrivateDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  if (IsPrivateDir(dir)) return true;
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 022) == 0 && ::chmod(dir.c_str(), 0700) == 0;
}
// A folder in which a folder of this user's own stays so: nobody else may
// rename or remove what the user puts there. It belongs to the user or to the
// system, and others may not write into it, unless only owners may remove
// names (the sticky bit of /tmp).
bool IsSafeParent(const std::string& dir) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_uid == ::getuid() || st.st_uid == 0) &&
         ((st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0);
}
std::string Uid() { return std::to_string(::getuid()); }

// The temporary folders of a fresh name this program made (by the temporary
// folder they stand in for). Nobody else uses them: they go with all that
// is in them when the program ends (the print snapshot alone is 2 MB).
struct FreshFolders {
  std::map<std::string, std::string> folders;
  ~FreshFolders() {
    for (const auto& [tmp, dir] : folders) {
      std::error_code ec;
      if (!dir.empty() && IsPrivateDir(dir)) std::filesystem::remove_all(dir, ec);
    }
  }
};

std::mutex g_mutex;

// What stands for the system's list of users' home folder of the user (tests).
std::optional<std::string> g_listedHome;

// The home folder the system's list of users gives the user; empty when none.
std::string ListedHome() {
  if (g_listedHome) return *g_listedHome;
  std::vector<char> buf(16384);
  struct passwd entry {}, *found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return std::string();
}

// The user's home folder: $HOME when it is an absolute path, else the one
// the system's list of users gives when it is a folder of the user's own;
// empty when the user has none.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  const std::string listed = ListedHome();
  struct stat st {};
  if (!listed.empty() && listed[0] == '/' && ::stat(listed.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::getuid())
    return listed;
  return std::string();
}

// The folder an XDG variable names when it is absolute, else the one under
// the home folder; ends in '/'. Empty when the user has no home folder: a
// folder shared with others (as /tmp) is never taken in its place.
CString XdgFolder(const char* variable, const char* underHome) {
  const char* xdg = std::getenv(variable);
  if (xdg && *xdg == '/') return CString::FromUtf8(WithSlash(xdg));
  const std::string home = HomeFolder();
  return home.empty() ? CString() : CString::FromUtf8(WithSlash(home) + underHome);
}
}  // namespace

void SetListedHomeFolder(std::optional<std::string> home) { g_listedHome = std::move(home); }

// The profile was kept under /tmp where the user has no home folder, and
// stays there.
CString GetUserConfigFolder() {
  const CString folder = XdgFolder("XDG_CONFIG_HOME", ".config/");
  return folder.IsEmpty() ? CString(u"/tmp/.config/") : folder;
}

CString GetUserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache/"); }

CString GetUserTempFolder(CString* pUnusable) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string tmp = WithoutSlash(tmpdir && *tmpdir == '/' ? tmpdir : "/tmp");
  const std::string named = tmp + "/fenra-" + Uid();
  // Not the runtime folder ($XDG_RUNTIME_DIR): the system removes it at the
  // user's last logout while programs started before run on, and with it
  // every undo step they keep.
  if (IsSafeParent(tmp)) {
    if (MakePrivateDir(named)) return CString::FromUtf8(named + "/");
    // That name is taken (another user made it first, or others may write
    // into it): a folder of a fresh name is made instead, once for the
    // program, and used while it stays the user's own.
    std::lock_guard<std::mutex> lock(g_mutex);
    static FreshFolders made;
    std::string& dir = made.folders[tmp];
    if (dir.empty() || !IsPrivateDir(dir)) {
      std::string pattern = named + "-XXXXXX";
      dir = ::mkdtemp(pattern.data()) && IsPrivateDir(pattern) ? pattern : std::string();
    }
    if (!dir.empty()) return CString::FromUtf8(dir + "/");
  }
  if (pUnusable) *pUnusable = CString::FromUtf8(named);
  return CString();
}

std::vector<CString> GetUserRuntimeFolders(CString* pUnusable) {
  const char* rootVar = std::getenv("FENRA_RUNTIME_ROOT");
  const std::string root = rootVar && *rootVar == '/' ? WithoutSlash(rootVar) : std::string();
  // Looked at anew each time: the system makes the runtime folder at the
  // user's first login and removes it at the last logout, while programs
  // started before run on. The one in the shared temporary folder stays, so
  // programs started on either side of that change still meet there.
  const std::string run = root + "/run/user/" + Uid();
  std::vector<std::string> places;
  if (IsPrivateDir(run)) places.push_back(run + "/fenra");
  places.push_back(root + "/tmp/fenra-" + Uid());
  std::vector<CString> usable;
  std::string unusable;
  for (const std::string& dir : places) {
    if (IsSafeParent(dir.substr(0, dir.rfind('/'))) && MakePrivateDir(dir)) usable.push_back(CString::FromUtf8(dir + "/"));
    else if (unusable.empty()) unusable = dir;
  }
  if (usable.empty() && pUnusable) *pUnusable = CString::FromUtf8(unusable);
  return usable;
}

CString GetUserRuntimeFolder(CString* pUnusable) {
  const std::vector<CString> folders = GetUserRuntimeFolders(pUnusable);
  return folders.empty() ? CString() : folders.front();
}

std::vector<CString> GetUserLockFolders() {
  if (const char* named = std::getenv("FENRA_LOCKS"); named && *named == '/') return {CString::FromUtf8(WithSlash(named))};
  CString unusable;
  std::vector<CString> folders = GetUserRuntimeFolders(&unusable);
  if (folders.empty()) folders.push_back(unusable + u"/");
  for (CString& folder : folders) folder += u"locks/";
  return folders;
}

CString GetUserLockFolder() { return GetUserLockFolders().front(); }

BOOL CreateFolder(const CString& path) {
  std::error_code ec;
  std::filesystem::path p(path.ToUtf8());
  std::filesystem::create_directories(p, ec);
  return std::filesystem::is_directory(p, ec) ? TRUE : FALSE;
}

CString AfxFullPath(const CString& path) {
  if (path.IsEmpty()) return path;
  std::error_code ec;
  const auto full = std::filesystem::absolute(std::filesystem::path(path.ToUtf8()), ec).lexically_normal();
  return ec ? path : CString::FromUtf8(full.string());
}

BOOL AfxComparePath(const CString& path1, const CString& path2) {
  if (path1.IsEmpty() || path2.IsEmpty()) return FALSE;
  const std::string a = path1.ToUtf8(), b = path2.ToUtf8();
  if (a == b) return TRUE;
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ec1, ec2;
  const auto na = std::filesystem::absolute(a, ec1).lexically_normal();
  const auto nb = std::filesystem::absolute(b, ec2).lexically_normal();
  return !ec1 && !ec2 && na == nb;
}
