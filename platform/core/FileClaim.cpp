#include "platform/core/FileClaim.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/core/CoreText.h"
#include "platform/core/Folders.h"

namespace {

// The locks this program holds, by claim key: one descriptor each, shared by
// the claims on that file.
struct Held {
  int fd = -1;
  int count = 0;
  std::string lockPath;
};
std::mutex g_mutex;
std::map<std::string, Held>& HeldLocks() {
  static std::map<std::string, Held> held;
  return held;
}

std::string RealPath(const std::string& path) {
  std::string out;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    out = real;
    std::free(real);
  }
  return out;
}

// The lock file of a claim key: a hash of the key names it, as a path may be
// longer than a file name can be.
std::string LockPathOf(const std::string& key) {
  unsigned long long hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) hash = (hash ^ c) * 0x100000001b3ULL;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock", hash);
  return (GetUserTempFolder() + u"locks/").ToUtf8() + name;
}

// The lock files that programs killed or crashed left behind (unlocked) go,
// once per program: the folder does not grow with every file ever opened.
void RemoveLeftLocks(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() < 6 || name.compare(name.size() - 5, 5, ".lock") != 0) continue;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat mine {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 &&
        mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

enum class Locked { Yes, HeldElsewhere, Unavailable };

// Locks the file of the key for this program; the descriptor in fd.
Locked LockFile(const std::string& key, const std::string& lockPath, int& fd) {
  const std::string folder = lockPath.substr(0, lockPath.rfind('/'));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Locked::Unavailable;
  static std::once_flag swept;
  std::call_once(swept, [&] { RemoveLeftLocks(folder); });
  // A holder removes its lock file when it lets go: a file locked just after
  // that is no longer the one others find, so it is looked up again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return Locked::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      fd = -1;
      return err == EWOULDBLOCK ? Locked::HeldElsewhere : Locked::Unavailable;
    }
    struct stat mine {}, named {};
    if (::fstat(fd, &mine) == 0 && ::stat(lockPath.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
        mine.st_ino == named.st_ino) {
      // The file's name, for a person looking at the folder.
      const std::string text = key + "\n";
      if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
      return Locked::Yes;
    }
    ::close(fd);
    fd = -1;
  }
  return Locked::Unavailable;
}

// One claim on the key lets go (the caller holds g_mutex); the last one
// removes the lock file while it still holds it: whoever opened it meanwhile
// looks again.
void LetGo(const std::string& key) {
  auto& held = HeldLocks();
  auto it = held.find(key);
  if (it == held.end() || --it->second.count > 0) return;
  ::unlink(it->second.lockPath.c_str());
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace

std::string CFileClaim::ClaimKey(const CString& path) {
  if (path.IsEmpty()) return std::string();
  const std::string full = AfxFullPath(path).ToUtf8();
  if (std::string real = RealPath(full); !real.empty()) return real;
  // A file yet to be written: its folder's real path and its own name.
  const size_t slash = full.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (std::string folder = RealPath(full.substr(0, slash)); !folder.empty())
      return (folder == "/" ? std::string() : folder) + full.substr(slash);
  }
  return full;
}

CFileClaim::CFileClaim(CFileClaim&& other) noexcept : m_strKey(std::move(other.m_strKey)) { other.m_strKey.clear(); }

CFileClaim& CFileClaim::operator=(CFileClaim&& other) noexcept {
  if (this != &other) {
    Release();
    m_strKey = std::move(other.m_strKey);
    other.m_strKey.clear();
  }
  return *this;
}

BOOL CFileClaim::Claim(const CString& path) {
  const std::string key = ClaimKey(path);
  if (key == m_strKey && IsHeld()) return TRUE;
  if (key.empty()) {
    Release();
    return TRUE;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& held = HeldLocks();
  if (auto it = held.find(key); it != held.end()) {
    ++it->second.count;
  } else {
    Held h;
    h.lockPath = LockPathOf(key);
    switch (LockFile(key, h.lockPath, h.fd)) {
      case Locked::HeldElsewhere: return FALSE;
      case Locked::Unavailable:   // nothing recorded, nobody stopped
        if (!m_strKey.empty()) LetGo(m_strKey);
        m_strKey.clear();
        return TRUE;
      case Locked::Yes: break;
    }
    h.count = 1;
    held.emplace(key, h);
  }
  // What this claim held goes only once the new file is held.
  if (!m_strKey.empty()) LetGo(m_strKey);
  m_strKey = key;
  return TRUE;
}

void CFileClaim::Release() {
  if (m_strKey.empty()) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  LetGo(m_strKey);
  m_strKey.clear();
}

BOOL CFileClaim::Holds(const CString& path) const {
  return IsHeld() && ClaimKey(path) == m_strKey ? TRUE : FALSE;
}

CString CFileHeldException::GetErrorMessage() const {
  return CString::Formatted(CoreText(coretext::DOC_OPEN_IN_ANOTHER_PROGRAM).GetString(),
                            u"\"" + m_strFileName + u"\"");
}
