#include "platform/core/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}
bool IsPrivateDir(const std::string& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}
// Makes the folder (mode 0700) or takes the one there when it is this user's
// own (not a link), closing it to others; FALSE when it is not.
bool MakePrivateDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  if (IsPrivateDir(dir)) return true;
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         ::chmod(dir.c_str(), 0700) == 0;
}
}  // namespace

CString GetUserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return CString::FromUtf8(WithSlash(xdg));
  const char* home = std::getenv("HOME");
  std::string base = home && *home ? home : "/tmp";
  return CString::FromUtf8(WithSlash(base) + ".config/");
}

CString GetUserTempFolder() {
  std::string dir;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run && *run == '/' && IsPrivateDir(run)) {
    dir = WithSlash(run) + "fenra";
  } else {
    const char* tmp = std::getenv("TMPDIR");
    dir = WithSlash(tmp && *tmp == '/' ? tmp : "/tmp") + "fenra-" + std::to_string(::getuid());
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return CString::FromUtf8(WithSlash(dir));
  // Someone else's folder is not used; one others can read is closed to them.
  if (!MakePrivateDir(dir))
    dir = WithSlash(std::filesystem::temp_directory_path().string()) + "fenra-" + std::to_string(::getuid()) + "-" +
          std::to_string(::getpid()), ::mkdir(dir.c_str(), 0700);
  return CString::FromUtf8(WithSlash(dir));
}

CString GetUserLockFolder() {
  if (const char* named = std::getenv("FENRA_LOCKS"); named && *named == '/') return CString::FromUtf8(WithSlash(named));
  const std::string uid = std::to_string(::getuid());
  const std::string run = "/run/user/" + uid;
  const std::string base = IsPrivateDir(run) ? run + "/fenra" : "/tmp/fenra-" + uid;
  MakePrivateDir(base);
  return CString::FromUtf8(base + "/locks/");
}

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
