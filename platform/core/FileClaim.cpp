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
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/core/CoreText.h"
#include "platform/core/Folders.h"

namespace {

// A lock file this program holds locked.
struct Lock {
  int fd = -1;
  std::string path;
};
// The locks this program holds, by claim key: one in each folder of locks
// that could be used when the file was claimed, shared by the claims on that
// file.
struct Held {
  std::vector<Lock> locks;
  int count = 0;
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

// The name of a claim key's lock file: a hash of the key, as a path may be
// longer than a file name can be.
std::string LockNameOf(const std::string& key) {
  unsigned long long hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) hash = (hash ^ c) * 0x100000001b3ULL;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock", hash);
  return name;
}

// A folder of this user's own, not a link to one, that nobody else may write
// into.
bool OwnFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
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

// HolderLeft: another program holds the lock of a file key, but its file is
// no longer that inode (see HolderLeftTheFile): nobody is refused by it.
enum class Locked { Yes, HeldElsewhere, HolderLeft, Unavailable };

// A file's claim key by its device and inode ("file <dev>:<ino>").
std::string FileKey(const struct stat& st) {
  return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Whether the holder of a file key's lock (fd, locked by another program)
// no longer has that file: the lock file names the path the holder claimed,
// and a refusal by device and inode holds only while that path still is that
// inode. A file replaced behind the holder's back (written anew and renamed
// over) frees its inode number for an unrelated file, which must not be
// refused. A lock file that names nothing yet (its holder is about to write
// the name) still refuses.
bool HolderLeftTheFile(int fd, const std::string& key) {
  if (key.rfind("file ", 0) != 0) return false;
  char text[PATH_MAX + 2];
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return false;
  // The whole path and a line feed (a name may hold line feeds itself).
  std::string holderPath(text, static_cast<size_t>(n));
  if (holderPath.back() != '\n') return false;   // not all written yet
  holderPath.pop_back();
  struct stat st {};
  if (::stat(holderPath.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  return FileKey(st) != key;
}

// Locks the file of the key for this program; the descriptor in fd.
// The text written into it names the file for a person looking at the folder
// and for the programs that check whether a refusal by inode still holds.
Locked LockFile(const std::string& key, const std::string& text, const std::string& lockPath, int& fd) {
  const std::string folder = lockPath.substr(0, lockPath.rfind('/'));
  // Nothing is made in a folder that is not the user's own.
  const size_t parent = folder.rfind('/');
  if (parent != std::string::npos && parent > 0 && !OwnFolder(folder.substr(0, parent))) return Locked::Unavailable;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Locked::Unavailable;
  if (!OwnFolder(folder)) return Locked::Unavailable;
  static std::set<std::string> swept;   // under g_mutex
  if (swept.insert(folder).second) RemoveLeftLocks(folder);
  // A holder removes its lock file when it lets go: a file locked just after
  // that is no longer the one others find, so it is looked up again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return Locked::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      const bool left = err == EWOULDBLOCK && HolderLeftTheFile(fd, key);
      ::close(fd);
      fd = -1;
      if (left) return Locked::HolderLeft;
      return err == EWOULDBLOCK ? Locked::HeldElsewhere : Locked::Unavailable;
    }
    struct stat mine {}, named {};
    if (::fstat(fd, &mine) == 0 && ::stat(lockPath.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
        mine.st_ino == named.st_ino) {
      const std::string line = text + "\n";
      if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, line.data(), line.size(), 0);
      return Locked::Yes;
    }
    ::close(fd);
    fd = -1;
  }
  return Locked::Unavailable;
}

// A lock is given up: its file is removed while it is still held, so whoever
// opened it meanwhile looks again. Only while its name is still that file: a
// folder removed and made anew (the runtime folder at the next login) may
// hold another program's lock file of that name.
void Unlock(const Lock& lock) {
  struct stat mine {}, named {};
  if (::fstat(lock.fd, &mine) == 0 && ::stat(lock.path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
      mine.st_ino == named.st_ino)
    ::unlink(lock.path.c_str());
  ::close(lock.fd);
}

// One claim on the key lets go (the caller holds g_mutex); the last one
// gives up its locks.
void LetGo(const std::string& key) {
  auto& held = HeldLocks();
  auto it = held.find(key);
  if (it == held.end() || --it->second.count > 0) return;
  for (const Lock& lock : it->second.locks) Unlock(lock);
  held.erase(it);
}

}  // namespace

std::vector<std::string> CFileClaim::ClaimKeys(const CString& path) {
  if (path.IsEmpty()) return {};
  const std::string full = AfxFullPath(path).ToUtf8();
  std::string real = RealPath(full);
  if (real.empty()) {
    // A file yet to be written: its folder's real path and its own name.
    const size_t slash = full.rfind('/');
    std::string folder = slash != std::string::npos && slash > 0 ? RealPath(full.substr(0, slash)) : std::string();
    real = folder.empty() ? full : (folder == "/" ? std::string() : folder) + full.substr(slash);
  }
  std::vector<std::string> keys{real};
  // The file itself, whatever names it has: a path key always begins with '/'.
  struct stat st {};
  if (::stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    keys.push_back(FileKey(st));
  return keys;
}

namespace {
std::function<void(const CString&)>& UnavailableNotice() {
  static std::function<void(const CString&)> notice;
  return notice;
}
bool g_bNoticeGiven = false;

// The notice that the locks cannot be kept, once in the program's life.
void GiveUnavailableNotice() {
  std::function<void(const CString&)> notice;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_bNoticeGiven || !UnavailableNotice()) return;
    g_bNoticeGiven = true;
    notice = UnavailableNotice();
  }
  CString folder = GetUserLockFolder();
  if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == u'/') folder = folder.Left(folder.GetLength() - 1);
  notice(folder);
}
}  // namespace

void CFileClaim::SetUnavailableNotice(std::function<void(const CString& folder)> notice) {
  std::lock_guard<std::mutex> lock(g_mutex);
  UnavailableNotice() = std::move(notice);
  g_bNoticeGiven = false;
}

CFileClaim::CFileClaim(CFileClaim&& other) noexcept : m_keys(std::move(other.m_keys)) { other.m_keys.clear(); }

CFileClaim& CFileClaim::operator=(CFileClaim&& other) noexcept {
  if (this != &other) {
    Release();
    m_keys = std::move(other.m_keys);
    other.m_keys.clear();
  }
  return *this;
}

BOOL CFileClaim::Claim(const CString& path) {
  const std::vector<std::string> keys = ClaimKeys(path);
  if (keys == m_keys && IsHeld()) return TRUE;
  if (keys.empty()) {
    Release();
    return TRUE;
  }
  // A claim is taken in every folder of locks that can be used now, and a
  // file another program holds in any of them is refused: programs started
  // before and after the runtime folder appeared (or went) share the other.
  std::vector<std::string> folders;
  for (const CString& folder : GetUserLockFolders()) folders.push_back(folder.ToUtf8());
  bool unavailable = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& held = HeldLocks();
    std::vector<std::string> taken;
    auto giveBack = [&] {
      for (const std::string& key : taken) LetGo(key);
    };
    for (const std::string& key : keys) {
      if (auto it = held.find(key); it != held.end()) {
        ++it->second.count;
        taken.push_back(key);
        continue;
      }
      Held h;
      bool recorded = false, heldElsewhere = false;
      for (const std::string& folder : folders) {
        Lock l;
        l.path = folder + LockNameOf(key);
        const Locked locked = LockFile(key, keys.front(), l.path, l.fd);
        if (locked == Locked::HeldElsewhere) {
          heldElsewhere = true;
          break;
        }
        // HolderLeft: not held here, the file is held by its path alone.
        if (locked != Locked::Unavailable) recorded = true;
        if (locked == Locked::Yes) h.locks.push_back(l);
      }
      if (heldElsewhere) {
        for (const Lock& l : h.locks) Unlock(l);
        giveBack();
        return FALSE;
      }
      if (recorded && h.locks.empty()) continue;
      if (!recorded) {  // nothing recorded anywhere, nobody stopped
        giveBack();
        taken = std::move(m_keys);
        giveBack();
        m_keys.clear();
        unavailable = true;
        break;
      }
      h.count = 1;
      held.emplace(key, h);
      taken.push_back(key);
    }
    if (!unavailable) {
      // What this claim held goes only once the new file is held.
      for (const std::string& key : m_keys) LetGo(key);
      m_keys = taken;
    }
  }
  if (unavailable) GiveUnavailableNotice();
  return TRUE;
}

void CFileClaim::Release() {
  if (m_keys.empty()) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const std::string& key : m_keys) LetGo(key);
  m_keys.clear();
}

BOOL CFileClaim::Holds(const CString& path) const {
  if (!IsHeld()) return FALSE;
  for (const std::string& key : ClaimKeys(path))
    if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end()) return TRUE;
  return FALSE;
}

CString CFileHeldException::GetErrorMessage() const {
  return CString::Formatted(CoreText(coretext::DOC_OPEN_IN_ANOTHER_PROGRAM).GetString(),
                            u"\"" + m_strFileName + u"\"");
}
