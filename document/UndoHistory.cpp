#include "document/UndoHistory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "document/UndoNotices.h"
#include "document/ViewLists.h"
#include "platform/core/CoreText.h"
#include "platform/core/Folders.h"

namespace {

constexpr char16_t kFolderPrefix[] = u"ZuzudovTemp";
// The snapshot being written, before it takes its index.
constexpr char16_t kPendingName[] = u"new.tmp";
// The owner's lock file of a folder, and its name while it is being made.
constexpr char kOwnerName[] = "owner.lock";
constexpr char kOwnerNewName[] = "owner.new";
// A folder without an owner's lock is left alone for this long.
constexpr time_t kUnownedAge = 24 * 60 * 60;

bool FileExists(const CString& path) {
  struct stat st {};
  return ::stat(path.ToUtf8().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveFile(const CString& path) { ::unlink(path.ToUtf8().c_str()); }

// The files a history makes in its folder (suffix ".XXXXXX", the folder's):
// "%03d.tmp" and "new.tmp" with the suffix, and the owner's lock.
bool IsHistoryFile(const std::string& name, const std::string& suffix) {
  if (name == kOwnerName || name == kOwnerNewName) return true;
  if (name.size() != 7 + suffix.size() || name.compare(7, std::string::npos, suffix) != 0) return false;
  if (name.compare(0, 7, "new.tmp") == 0) return true;
  return name[0] >= '0' && name[0] <= '9' && name[1] >= '0' && name[1] <= '9' && name[2] >= '0' && name[2] <= '9' &&
         name.compare(3, 4, ".tmp") == 0;
}

// Whether the folder is of a program that is gone; lockFd keeps the owner's
// lock (when there is one) locked for the caller until it has cleared it.
bool IsLeftBehind(const std::string& folder, int& lockFd) {
  lockFd = ::open((folder + "/" + kOwnerName).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (lockFd >= 0) {
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(lockFd);
    lockFd = -1;
    return false;
  }
  struct stat st {};
  return errno == ENOENT && ::lstat(folder.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime > kUnownedAge;
}

bool RenameFile(const CString& from, const CString& to) {
  return std::rename(from.ToUtf8().c_str(), to.ToUtf8().c_str()) == 0;
}

// A snapshot file opened for reading by its own name, never through a link
// (one is written as a CNewFile, never over one already there).
class CSnapshotFile : public CFile {
 public:
  explicit CSnapshotFile(const CString& path) {
    m_strFileName = path;
    m_hFile = ::open(path.ToUtf8().c_str(), O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_RDONLY);
    if (m_hFile < 0) CFileException::ThrowErrno(errno, path);
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0 || !S_ISREG(st.st_mode)) throw CFileException::NotAFile(st.st_mode, path);
  }
};

// What the user is told once in the program's life: that no step can be
// kept, and that the kept steps went with their folder.
struct Notice {
  UINT nText;
  std::function<void(const CString&)> tell;
  bool bTold = false;
};
std::mutex g_noticeMutex;
Notice g_unavailable{coretext::UNDO_UNAVAILABLE};
Notice g_folderGone{coretext::UNDO_FOLDER_GONE};
Notice g_keptInMemory{coretext::UNDO_KEPT_IN_MEMORY};

void TellOnce(Notice& notice, const CString& folder) {
  std::function<void(const CString&)> tell;
  {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    if (notice.bTold) return;
    notice.bTold = true;
    tell = notice.tell;
  }
  if (tell) tell(folder);
  else ReportDocumentError(CString::Formatted(CoreText(notice.nText).GetString(), folder.GetString()));
}

// Told whenever it happens, with the whole words.
void Tell(const Notice& notice, const CString& text) {
  std::function<void(const CString&)> tell;
  {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    tell = notice.tell;
  }
  if (tell) tell(text);
  else ReportDocumentError(text);
}

// A step read back from memory under its file's name, which a refusal names.
class CStepFile : public CMemFile {
 public:
  CStepFile(const std::vector<BYTE>& bytes, const CString& path)
      : CMemFile(bytes.data(), static_cast<UINT>(bytes.size())) {
    m_strFileName = path;
  }
};

void SetNotice(Notice& notice, std::function<void(const CString&)> tell) {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  notice.tell = std::move(tell);
  notice.bTold = false;
}

// The history's folder is still the one it made: the owner's lock there is
// the file the history holds locked.
bool IsHeldFolder(const CString& folder, int ownerFd) {
  struct stat held {}, named {}, dir {};
  const std::string path = folder.ToUtf8();
  return ownerFd >= 0 && ::fstat(ownerFd, &held) == 0 && ::lstat((path + kOwnerName).c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino && ::lstat(path.c_str(), &dir) == 0 &&
         S_ISDIR(dir.st_mode) && dir.st_uid == ::getuid() && (dir.st_mode & 077) == 0;
}

// Writes the bytes as a new file (never through a link); where it cannot,
// no file is left and `why` says what failed.
bool WriteNewFile(const CString& path, const std::vector<BYTE>& bytes, CString& why) {
  RemoveFile(path);
  try {
    CNewFile file(path);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    return true;
  } catch (const CException& e) {
    why = e.GetErrorMessage();
  } catch (const std::bad_alloc&) {
    why = u"There is not enough memory to write the undo step.";
  }
  RemoveFile(path);
  return false;
}

}  // namespace

void CUndoHistory::SetUnavailableNotice(std::function<void(const CString& folder)> notice) {
  SetNotice(g_unavailable, std::move(notice));
}

void SetUndoFolderGoneNotice(std::function<void(const CString& folder)> notice) {
  SetNotice(g_folderGone, std::move(notice));
}

void SetUndoKeptInMemoryNotice(std::function<void(const CString& text)> notice) {
  SetNotice(g_keptInMemory, std::move(notice));
}

CUndoHistory::~CUndoHistory() {
  m_nCurrentIndex = m_nTop = 0;
  Cleanup();
}

CString CUndoHistory::GetSnapshotPath(int n) const {
  return m_strFolder + CString::Formatted(u"%03d.tmp", n) + m_strSuffix;
}

void CUndoHistory::RemoveLeftFolders(const CString& tempFolder) {
  const std::string root = tempFolder.ToUtf8();
  const std::string prefix = CString(kFolderPrefix).ToUtf8() + ".";
  DIR* dir = ::opendir(root.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string folder = (root.empty() || root.back() == '/' ? root : root + "/") + name;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    int lockFd = -1;
    if (!IsLeftBehind(folder, lockFd)) continue;
    const std::string suffix = name.substr(prefix.size() - 1);  // ".XXXXXX"
    if (DIR* inner = ::opendir(folder.c_str())) {
      while (const dirent* f = ::readdir(inner))
        if (IsHistoryFile(f->d_name, suffix)) ::unlink((folder + "/" + f->d_name).c_str());
      ::closedir(inner);
    }
    ::rmdir(folder.c_str());
    if (lockFd >= 0) ::close(lockFd);
  }
  ::closedir(dir);
}

// The folder made for this history becomes its own once its owner's lock is
// held; a program clearing left-behind folders meanwhile may have taken it.
BOOL CUndoHistory::TakeFolder(const std::string& folder) {
  const std::string fresh = folder + "/" + kOwnerNewName, owner = folder + "/" + kOwnerName;
  const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return FALSE;
  struct stat mine {}, named {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(fresh.c_str(), owner.c_str()) != 0 || ::fstat(fd, &mine) != 0 ||
      ::stat(owner.c_str(), &named) != 0 || mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) {
    ::close(fd);
    return FALSE;
  }
  m_nOwnerFd = fd;
  return TRUE;
}

// A folder of this history alone: made exclusively (mode 0700) with a fresh
// name in the user's private temporary folder, and locked by its owner.
CUndoHistory::Folder CUndoHistory::EnsureFolder() {
  CString lost;
  if (!m_strFolder.IsEmpty()) {
    if (IsHeldFolder(m_strFolder, m_nOwnerFd)) return Folder::Made;
    // The folder went while the program ran (removed with its temporary
    // folder), and the steps in it; the two kept in memory are written anew.
    lost = m_strFolder;
    if (m_nOwnerFd >= 0) ::close(m_nOwnerFd);
    m_nOwnerFd = -1;
    m_strFolder.Empty();
  }
  const Folder made = MakeFolder();
  if (!lost.IsEmpty()) TakeKeptSteps(lost, made == Folder::Made);
  return made;
}

CUndoHistory::Folder CUndoHistory::MakeFolder() {
  CString unusable;
  const CString temp = GetUserTempFolder(&unusable);
  if (temp.IsEmpty()) {
    TellOnce(g_unavailable, unusable);
    return Folder::NoPlace;
  }
  static std::once_flag swept;
  std::call_once(swept, [&] { RemoveLeftFolders(temp); });
  // Why no folder could be made, which the user reads with the steps kept
  // in memory instead.
  const auto notMade = [this](const std::string& folder) {
    const int err = errno;
    m_strWhyNoFolder = CFileException(CFileException::ErrnoToCause(err), err, CString::FromUtf8(folder)).GetErrorMessage();
    return Folder::NotMade;
  };
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string pattern = (temp + kFolderPrefix).ToUtf8() + ".XXXXXX";
    if (!::mkdtemp(pattern.data())) return notMade(pattern);
    if (!TakeFolder(pattern)) {
      notMade(pattern);
      ::unlink((pattern + "/" + kOwnerNewName).c_str());
      ::rmdir(pattern.c_str());
      continue;
    }
    m_strFolder = CString::FromUtf8(pattern) + u"/";
    m_strSuffix = CString::FromUtf8(pattern.substr(pattern.size() - 7));  // ".XXXXXX"
    return Folder::Made;
  }
  return Folder::NotMade;
}

// The history starts anew in the new folder from the two steps kept in
// memory: the state before the last step and the state after it, so the
// last step can still be undone. Only the steps beyond them are lost, and
// the user is told how many.
void CUndoHistory::TakeKeptSteps(const CString& lost, BOOL bFolderMade) {
  const int nUndo = m_nCurrentIndex - m_nFirst, nRedo = m_nTop - m_nCurrentIndex;
  std::unordered_map<int, unsigned long long> serialsBefore, serialsNow = std::move(m_serials[m_nCurrentIndex]);
  if (m_nCurrentIndex > 0) serialsBefore = std::move(m_serials[m_nCurrentIndex - 1]);
  for (auto& serials : m_serials) serials.clear();
  for (auto& kept : m_inMemory) kept.reset();
  // Where nothing is kept, the next step is the first, behind which Undo
  // does not go (the empty diagram must not come in place of the program).
  m_nCurrentIndex = m_nTop = 0;
  m_nFirst = 1;
  m_bShifted = FALSE;
  int nKeptUndo = 0;
  if (!m_keptNow.empty()) {
    // In the new folder, else (none could be made) in memory.
    const Folder folder = bFolderMade ? Folder::Made : Folder::NoPlace;
    const BOOL bBefore = nUndo > 0 && !m_keptBefore.empty();
    if (bBefore) StoreStep(0, m_keptBefore, folder);
    const int n = bBefore ? 1 : 0;
    StoreStep(n, m_keptNow, folder);
    m_nFirst = 0;
    m_nCurrentIndex = m_nTop = n;
    m_bShifted = TRUE;  // step 0 is stored
    nKeptUndo = n;
    if (bBefore) m_serials[0] = std::move(serialsBefore);
    m_serials[n] = std::move(serialsNow);
  }
  if (nUndo - nKeptUndo > 0 || nRedo > 0)
    Tell(g_folderGone, CString::Formatted(CoreText(coretext::UNDO_FOLDER_GONE).GetString(), lost.GetString(),
                                          nUndo - nKeptUndo, nRedo));
}

void CUndoHistory::StoreStep(int n, std::vector<BYTE> bytes, Folder folder) {
  CString why;
  if (folder == Folder::Made && WriteNewFile(GetSnapshotPath(n), bytes, why)) m_inMemory[n].reset();
  else KeepInMemory(n, std::move(bytes), why);
}

void CUndoHistory::KeepInMemory(int n, std::vector<BYTE> bytes, const CString& why) {
  m_inMemory[n] = std::move(bytes);
  if (why.IsEmpty() || m_bToldInMemory) return;
  m_bToldInMemory = TRUE;
  const CString folder = m_strFolder.IsEmpty() ? GetUserTempFolder() : m_strFolder;
  Tell(g_keptInMemory,
       CString::Formatted(CoreText(coretext::UNDO_KEPT_IN_MEMORY).GetString(), folder.GetString(), why.GetString()));
}

void CUndoHistory::DropOldestStep() {
  const bool bFiles = !m_strFolder.IsEmpty();
  if (bFiles) RemoveFile(GetSnapshotPath(0));
  int nUnreadable = -1;
  for (int i = 0; i < MAX_INDEX; ++i) {
    if (m_inMemory[i + 1] || !bFiles || !FileExists(GetSnapshotPath(i + 1))) continue;
    if (RenameFile(GetSnapshotPath(i + 1), GetSnapshotPath(i))) continue;
    // A folder that may not be written keeps its files where they are: the
    // step moves down in memory (one that cannot be read either cannot be
    // undone to).
    std::vector<BYTE> bytes;
    if (LoadStep(i + 1, bytes, nullptr)) m_inMemory[i + 1] = std::move(bytes);
    else nUnreadable = i;
  }
  std::rotate(m_inMemory.begin(), m_inMemory.begin() + 1, m_inMemory.end());
  m_inMemory[MAX_INDEX].reset();
  std::rotate(m_serials.begin(), m_serials.begin() + 1, m_serials.end());
  m_serials[MAX_INDEX].clear();
  m_bShifted = TRUE;
  if (m_nFirst > 0) --m_nFirst;
  m_nFirst = std::max(m_nFirst, nUnreadable + 1);
}

// Removes only the files this history names, then its folder (which stays
// when anything else was put into it).
void CUndoHistory::Cleanup() {
  if (m_strFolder.IsEmpty()) return;
  for (int i = 0; i <= MAX_INDEX; ++i) RemoveFile(GetSnapshotPath(i));
  RemoveFile(m_strFolder + kPendingName + m_strSuffix);
  ::unlink((m_strFolder.ToUtf8() + kOwnerName).c_str());
  ::rmdir(m_strFolder.ToUtf8().c_str());
  if (m_nOwnerFd >= 0) ::close(m_nOwnerFd);
  m_nOwnerFd = -1;
  m_strFolder.Empty();
}

BOOL CUndoHistory::SaveSnapshot(CFenraDoc* pDoc) {
  if (!pDoc) return FALSE;
  if (m_pDoc && m_pDoc != pDoc) return FALSE;  // a history belongs to one document
  m_pDoc = pDoc;
  std::vector<BYTE> bytes;
  try {
    CMemFile file;
    WriteDocument(*pDoc, file);
    bytes = file.Detach();
  } catch (const CException& e) {
    e.ReportError();
    return FALSE;
  } catch (const std::bad_alloc&) {
    ReportDocumentError(u"There is not enough memory to store the undo step.");
    return FALSE;
  }
  // (A history whose folder went starts anew here, from the steps kept.)
  const Folder folder = EnsureFolder();
  const BOOL bFull = m_nCurrentIndex == MAX_INDEX && m_nTop == MAX_INDEX;
  const int nIndex = std::min(m_nCurrentIndex + 1, MAX_INDEX);
  // The snapshot is complete on disk before any step moves; where it cannot
  // be written, it is kept in memory in its place.
  CString why;
  const CString strPending = m_strFolder + kPendingName + m_strSuffix;
  bool bWritten = folder == Folder::Made && WriteNewFile(strPending, bytes, why);
  if (folder == Folder::NotMade) why = m_strWhyNoFolder;
  if (bFull) DropOldestStep();
  m_strFile = GetSnapshotPath(nIndex);
  if (bWritten && !RenameFile(strPending, m_strFile)) {
    const int err = errno;
    why = CFileException(CFileException::ErrnoToCause(err), err, m_strFile).GetErrorMessage();
    RemoveFile(strPending);
    bWritten = false;
  }
  m_nCurrentIndex = nIndex;
  m_nTop = nIndex;
  if (bWritten) m_inMemory[nIndex].reset();
  else KeepInMemory(nIndex, bytes, why);  // (no place: the user has been told once)
  m_keptBefore = std::move(m_keptNow);
  m_keptNow = std::move(bytes);
  std::unordered_map<int, unsigned long long>& serials = m_serials[nIndex];
  serials.clear();
  for (CObject* p : pDoc->m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    if (const auto [it, bNew] = serials.emplace(b->m_nId, b->m_nSerial); !bNew) it->second = 0;
  }
  return TRUE;
}

BOOL CUndoHistory::SaveOpenedState(CFenraDoc* pDoc) {
  const BOOL bStored = SaveSnapshot(pDoc);
  // Unstored, the opened state cannot come back; the empty diagram before
  // it must not come instead: the first step after it is the first.
  m_nFirst = std::min(bStored ? m_nCurrentIndex : m_nCurrentIndex + 1, MAX_INDEX);
  return bStored;
}

void CUndoHistory::KeepNewProgram(CFenraDoc* pDoc) {
  if (!pDoc || m_nCurrentIndex != 0 || m_nTop != 0) return;
  try {
    CMemFile file;
    WriteDocument(*pDoc, file);
    m_newProgram = file.Detach();
  } catch (const CException&) {
    m_newProgram.clear();
  } catch (const std::bad_alloc&) {
    m_newProgram.clear();
  }
  m_keptNow = m_newProgram;
}

BOOL CUndoHistory::LoadStep(int n, std::vector<BYTE>& bytes, CString* pError) {
  m_strFile = GetSnapshotPath(n);
  if (m_inMemory[n]) {
    bytes = *m_inMemory[n];
    return TRUE;
  }
  if (n == 0 && !m_bShifted && (m_strFolder.IsEmpty() || !FileExists(m_strFile))) {
    // Before the first step of a new program there is no file: that state
    // is the new program as it was made.
    bytes = m_newProgram;
    return TRUE;
  }
  try {
    if (m_strFolder.IsEmpty()) throw CFileException(CFileException::fileNotFound, ENOENT, m_strFile);
    CSnapshotFile file(m_strFile);
    const ULONGLONG nLength = file.GetLength();
    if (nLength > 0x7FFFFFFFu) throw CFileException(CFileException::diskFull, -1, m_strFile);
    bytes.resize(static_cast<size_t>(nLength));
    if (file.Read(bytes.data(), static_cast<UINT>(nLength)) != nLength)
      throw CFileException(CFileException::endOfFile, -1, m_strFile);
    return TRUE;
  } catch (const CFileException& e) {
    if (pError) *pError = e.GetErrorMessage();
  } catch (const std::bad_alloc&) {
    if (pError) *pError = u"There is not enough memory to read the undo step.";
  }
  bytes.clear();
  return FALSE;
}

BOOL CUndoHistory::ReadSnapshot(int n, std::vector<BYTE>& bytes) {
  CString error;
  if (LoadStep(n, bytes, &error)) {
    if (bytes.empty()) {
      // A new program not kept as made: the empty diagram on a new sheet.
      m_pDoc->DeleteContents();
      ResetSheet(*m_pDoc);
      return TRUE;
    }
    CStepFile file(bytes, m_strFile);
    if (ReadDocumentFile(*m_pDoc, file, &error)) {
      for (CObject* p : m_pDoc->m_blockList) {
        auto* b = static_cast<CBlockObj*>(p);
        const auto it = m_serials[n].find(b->m_nId);
        if (it != m_serials[n].end() && it->second) b->m_nSerial = it->second;
      }
      return TRUE;
    }
  }
  ReportDocumentError(error);
  return FALSE;
}

BOOL CUndoHistory::Undo() {
  if (!m_pDoc || !CanUndo()) return FALSE;
  EnsureFolder();
  if (!CanUndo()) {
    // Its folder went and nothing was kept: nothing comes back, and the
    // program as it is becomes the first step, so the next edit can be undone.
    if (m_nCurrentIndex < m_nFirst) SaveOpenedState(m_pDoc);
    return FALSE;
  }
  std::vector<BYTE> bytes;
  if (!ReadSnapshot(m_nCurrentIndex - 1, bytes)) return FALSE;
  --m_nCurrentIndex;
  m_keptNow = std::move(bytes);
  // The step before it is kept as well, for a folder that goes next.
  if (m_nCurrentIndex <= m_nFirst || !LoadStep(m_nCurrentIndex - 1, m_keptBefore, nullptr)) m_keptBefore.clear();
  return TRUE;
}

BOOL CUndoHistory::Redo() {
  if (!m_pDoc || !CanRedo()) return FALSE;
  EnsureFolder();
  if (!CanRedo()) {
    if (m_nCurrentIndex < m_nFirst) SaveOpenedState(m_pDoc);   // as in Undo
    return FALSE;
  }
  std::vector<BYTE> bytes;
  if (!ReadSnapshot(m_nCurrentIndex + 1, bytes)) return FALSE;
  ++m_nCurrentIndex;
  m_keptBefore = std::move(m_keptNow);
  m_keptNow = std::move(bytes);
  return TRUE;
}
