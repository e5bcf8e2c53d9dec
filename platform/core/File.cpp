/*
 * Gives the program its files on POSIX calls, as well as files in memory and the exceptions that
 * report their failures. A failed system call becomes a CFileException with a coarse cause, the
 * errno and the file name, and its message is worded through CoreText only when somebody asks for
 * it. Disk files share one descriptor member, where hFileNull means closed; each operation checks
 * or clears it. A safe save writes a temporary file beside the target and puts it in the target's
 * place only when Close succeeds, so Close has to be called; destruction without it drops the new
 * contents.
 */
#include "platform/core/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <random>

#include "platform/core/CoreText.h"

// ---------------------------------------------------------------------------
// Exceptions

namespace {
// Guards the reporter below, which one thread may replace while another reports an error.
std::mutex g_reporterMutex;
ExceptionReporter& Reporter() {
  static ExceptionReporter r;
  return r;
}
}  // namespace

// Takes effect for reports that start afterwards. An empty reporter brings back the output on the
// standard error stream.
void SetExceptionReporter(ExceptionReporter reporter) {
  std::lock_guard<std::mutex> lock(g_reporterMutex);
  Reporter() = std::move(reporter);
}

// Copies what fits and still returns TRUE when the message was cut: with maxChars 8, a message of
// 20 characters gives its first 7 and the closing zero. FALSE means only that there was no buffer
// to fill.
BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  CString msg = GetErrorMessage();
  UINT n = std::min<UINT>(static_cast<UINT>(msg.GetLength()), maxChars - 1);
  std::copy_n(msg.GetString(), n, buffer);
  buffer[n] = 0;
  return TRUE;
}

int CException::ReportError(UINT type, UINT /*messageId*/) const {
  ExceptionReporter reporter;
  {
    // The reporter is copied under the lock and called after it is released. A reporter may show a
    // dialog for a long time, or set another reporter, which would deadlock if the mutex were
    // still held.
    std::lock_guard<std::mutex> lock(g_reporterMutex);
    reporter = Reporter();
  }
  CString msg = GetErrorMessage();
  if (reporter) return reporter(msg, type);
  std::cerr << msg.ToUtf8() << std::endl;
  return 1;  // IDOK
}

const char* CException::what() const noexcept {
  try {
    // Kept in a member because the returned pointer must outlive this call. It is valid until the
    // next what() on the same object or the object's end. Wording the message may itself throw,
    // which a noexcept function must not let out.
    m_what = GetErrorMessage().ToUtf8();
  } catch (...) {
    return "error";
  }
  return m_what.c_str();
}

// Several errno values share one cause, so the distinction survives only in the errno stored
// beside it. EEXIST counts as accessDenied: that is how Rename and CNewFile report a name already
// taken.
int CFileException::ErrnoToCause(int err) {
  switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case EAGAIN: return lockViolation;
    default: return genericException;
  }
}

// Takes the errno as an argument so that the caller reads it right after the failed call, before
// another call can overwrite it.
void CFileException::ThrowErrno(int err, const CString& fileName) {
  throw CFileException(ErrnoToCause(err), err, fileName);
}

CFileException::Kind CFileException::KindOfMode(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return kindFile;
    case S_IFDIR: return kindFolder;
    case S_IFIFO: return kindPipe;
    case S_IFCHR:
    case S_IFBLK: return kindDevice;
    case S_IFSOCK: return kindSocket;
    default: return kindOther;
  }
}

CFileException CFileException::NotAFile(unsigned mode, const CString& fileName) {
  const Kind kind = KindOfMode(mode);
  // The value -1 says that no errno belongs to this failure; the message functions add the
  // system's words only for values above 0.
  CFileException e(notAFile, kind == kindFolder ? EISDIR : -1, fileName);
  e.m_nKind = kind == kindFile ? kindOther : kind;
  return e;
}

CString CFileException::GetErrorMessage() const {
  using namespace coretext;
  CString name = m_strFileName.IsEmpty() ? CoreText(FILE_UNNAMED) : u"\"" + m_strFileName + u"\"";
  // A named folder takes precedence over the cause: the message then explains why the folder
  // prevents the write, and the switch below is not reached.
  if (!m_strFolder.IsEmpty())
    return CString::Formatted(CoreText(m_bAnotherUsersFile ? FILE_ANOTHER_USERS_FILE : FILE_FOLDER_NOT_WRITABLE).GetString(),
                              name, u"\"" + m_strFolder + u"\"");
  UINT nText;
  switch (m_cause) {
    case none: nText = FILE_NONE; break;
    case fileNotFound: nText = FILE_NOT_FOUND; break;
    case badPath: nText = FILE_BAD_PATH; break;
    case tooManyOpenFiles: nText = FILE_TOO_MANY_OPEN; break;
    case accessDenied: nText = FILE_ACCESS_DENIED; break;
    case invalidFile: nText = FILE_INVALID_HANDLE; break;
    case removeCurrentDir: nText = FILE_REMOVE_CURRENT_DIR; break;
    case directoryFull: nText = FILE_DIRECTORY_FULL; break;
    case badSeek: nText = FILE_BAD_SEEK; break;
    case hardIO: nText = FILE_HARD_IO; break;
    case sharingViolation: nText = FILE_SHARING; break;
    case lockViolation: nText = FILE_LOCK; break;
    case diskFull: nText = FILE_DISK_FULL; break;
    case endOfFile: nText = FILE_END_OF_FILE; break;
    case readOnly: nText = FILE_READ_ONLY; break;
    case notAFile: {
      UINT nKind = FILE_KIND_OTHER;
      switch (m_nKind) {
        case kindFolder: nKind = FILE_KIND_FOLDER; break;
        case kindPipe: nKind = FILE_KIND_PIPE; break;
        case kindDevice: nKind = FILE_KIND_DEVICE; break;
        case kindSocket: nKind = FILE_KIND_SOCKET; break;
        default: break;
      }
      return CString::Formatted(CoreText(FILE_NOT_A_FILE).GetString(), name, CoreText(nKind));
    }
    default: nText = FILE_OTHER; break;
  }
  const CString fmt = CoreText(nText);
  CString msg = CString::Formatted(fmt.GetString(), name);
  // Only the generic cause adds the system's own words, as its text alone would not say what
  // happened.
  if (m_cause == genericException && m_lOsError > 0)
    msg += u" (" + CString::FromUtf8(std::strerror(static_cast<int>(m_lOsError))) + u")";
  return msg;
}

CString CFileException::GetWriteErrorMessage() const {
  // A name that is no file, a read-only file, a folder that may not be
  // written, or a failure without the system's word for it, says all in its
  // own message.
  if (m_cause == notAFile || m_cause == readOnly || !m_strFolder.IsEmpty() || m_lOsError <= 0)
    return GetErrorMessage();
  const CString name = m_strFileName.IsEmpty() ? CoreText(coretext::FILE_UNNAMED) : u"\"" + m_strFileName + u"\"";
  return CString::Formatted(CoreText(coretext::FILE_CANNOT_WRITE).GetString(), name,
                            CString::FromUtf8(std::strerror(static_cast<int>(m_lOsError))));
}

// ---------------------------------------------------------------------------
// CFile

namespace {

std::string NativePath(LPCTSTR name) { return CString(name).ToUtf8(); }

// The two lowest bits choose the access, and anything but write or read-write opens for reading.
// modeCreate empties an existing file unless modeNoTruncate is given too. O_CLOEXEC keeps the
// descriptor from programs started by this one.
int OpenFlagsToPosix(UINT flags) {
  int f = O_CLOEXEC;
  switch (flags & 3) {
    case CFile::modeWrite: f |= O_WRONLY; break;
    case CFile::modeReadWrite: f |= O_RDWR; break;
    default: f |= O_RDONLY; break;
  }
  if (flags & CFile::modeCreate) {
    f |= O_CREAT;
    if (!(flags & CFile::modeNoTruncate)) f |= O_TRUNC;
  }
  return f;
}

}  // namespace

// The throwing form of Open, for callers without an error object to pass.
CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException e;
  if (!Open(fileName, openFlags, &e)) throw e;
}

CFile::~CFile() {
  if (m_hFile != hFileNull) ::close(m_hFile);
  m_hFile = hFileNull;
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // An object can be opened again: the file it held is closed first, without reporting errors. The
  // name is replaced even if the new opening fails, so later messages name the file last asked
  // for.
  if (m_hFile != hFileNull) Abort();
  m_strFileName = fileName ? CString(fileName) : CString();
  auto fail = [&](int err) {
    if (error) *error = CFileException(CFileException::ErrnoToCause(err), err, m_strFileName);
    return FALSE;
  };
  if (m_strFileName.IsEmpty()) {
    if (error) *error = CFileException(CFileException::badPath, -1, m_strFileName);
    return FALSE;
  }
  std::string path = NativePath(m_strFileName);
  auto notAFile = [&](unsigned mode) {
    if (error) *error = CFileException::NotAFile(mode, m_strFileName);
    return FALSE;
  };
  // Only a regular file is opened. A named pipe would wait for a writer for
  // ever, a device may act on being opened: such a name is refused before
  // it is touched.
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return notAFile(st.st_mode);
  if (exists && (openFlags & (modeWrite | modeReadWrite)) && IsReadOnlyFile(path.c_str(), st.st_mode)) {
    if (error) *error = CFileException(CFileException::readOnly, EACCES, m_strFileName);
    return FALSE;
  }
  // Should the name have become one meanwhile, opening does not wait either
  // (a socket or a pipe without a reader fails at once) and a terminal does
  // not become the program's.
  int fd;
  do {
    fd = ::open(path.c_str(), OpenFlagsToPosix(openFlags) | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  // Asks the open descriptor, not the name, so the answer concerns the file really held.
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return notAFile(st.st_mode);
  }
  m_hFile = fd;
  return TRUE;
}

CNewFile::CNewFile(const CString& path) {
  m_strFileName = path;
  int fd;
  do {
    // O_EXCL makes the call fail if the name exists, even as a symbolic link, so an existing file
    // is never emptied or written through. Mode 0600 leaves the new file to its owner alone.
    fd = ::open(path.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) CFileException::ThrowErrno(errno, path);
  m_hFile = fd;
}

void CFile::CheckOpen() const {
  if (m_hFile == hFileNull) throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

// Repeats short reads until count bytes have come or the file ends. A smaller result therefore
// means the end: asked for 100 bytes with 30 left, it returns 30, and the next call 0.
UINT CFile::Read(void* buffer, UINT count) {
  CheckOpen();
  if (count == 0) return 0;
  if (!buffer) throw CFileException(CFileException::genericException, EFAULT, m_strFileName);
  auto* p = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(m_hFile, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowErrno(errno, m_strFileName);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  CheckOpen();
  if (count == 0) return;
  if (!buffer) throw CFileException(CFileException::genericException, EFAULT, m_strFileName);
  const auto* p = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::write(m_hFile, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowErrno(errno, m_strFileName);
    }
    // A write that takes nothing without an error would keep this loop running for ever, so it is
    // treated as a full disk.
    if (n == 0) CFileException::ThrowErrno(ENOSPC, m_strFileName);
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  CheckOpen();
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
  if (whence < 0) throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
  off_t r = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
  if (r < 0) throw CFileException(CFileException::badSeek, errno, m_strFileName);
  return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetPosition() const {
  CheckOpen();
  off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
  if (r < 0) throw CFileException(CFileException::badSeek, errno, m_strFileName);
  return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
  CheckOpen();
  struct stat st;
  if (::fstat(m_hFile, &st) != 0) CFileException::ThrowErrno(errno, m_strFileName);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
  CheckOpen();
  // The system's length type is signed, so a larger value would arrive as a negative one. The test
  // comes first and skips the call, which is why the line below supplies EFBIG itself instead of
  // reading errno.
  if (newLength > static_cast<ULONGLONG>(LLONG_MAX) || ::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0)
    CFileException::ThrowErrno(newLength > static_cast<ULONGLONG>(LLONG_MAX) ? EFBIG : errno, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  // EINVAL and EROFS mean that the file cannot be synchronized at all, not that data were lost.
  if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  int fd = m_hFile;
  // Cleared before the close, so that after a throw the object counts as closed. The destructor
  // would otherwise close the number again, which may by then belong to another file.
  m_hFile = hFileNull;
  if (::close(fd) != 0 && errno != EINTR) CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) ::close(m_hFile);
  m_hFile = hFileNull;
}

CString CFile::GetFileName() const {
  int slash = m_strFileName.ReverseFind(u'/');
  return slash >= 0 ? m_strFileName.Mid(slash + 1) : m_strFileName;
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
  std::string from = NativePath(oldName), to = NativePath(newName);
  // The kernel checks and renames in one step, so an existing file under the new name is not
  // overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // File system without the no-replace flag.
    struct stat st;
    // lstat also finds a symbolic link whose target is gone, which still occupies the name.
    if (::lstat(to.c_str(), &st) == 0) CFileException::ThrowErrno(EEXIST, CString(newName));
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    err = errno;
  }
  CFileException::ThrowErrno(err, CString(err == EEXIST ? newName : oldName));
}

void CFile::Remove(LPCTSTR fileName) {
  if (::unlink(NativePath(fileName).c_str()) != 0) CFileException::ThrowErrno(errno, CString(fileName));
}

// ---------------------------------------------------------------------------
// CMemFile

namespace {
// The largest length, 2,147,483,647 bytes, still fits a signed 32-bit number.
constexpr ULONGLONG kMaxMemFile = 0x7FFFFFFF;
}

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(const BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(growBytes) {
  Attach(buffer, size, growBytes);
}

// Copies the bytes, so the caller keeps its buffer. A null buffer gives an empty file whatever the
// size. With growBytes 0 the length attached is also the most the file can hold.
void CMemFile::Attach(const BYTE* buffer, UINT size, UINT growBytes) {
  m_data.assign(buffer, buffer ? buffer + size : buffer);
  m_position = 0;
  m_growBytes = growBytes;
}

// Hands over the contents without copying them and leaves an empty file at position 0. It must
// come before Close, which discards them.
std::vector<BYTE> CMemFile::Detach() {
  std::vector<BYTE> out;
  out.swap(m_data);
  m_position = 0;
  return out;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  if (count == 0 || m_position >= m_data.size()) return 0;
  if (!buffer) throw CFileException(CFileException::genericException, EFAULT, m_strFileName);
  UINT n = static_cast<UINT>(std::min<ULONGLONG>(count, m_data.size() - m_position));
  std::memcpy(buffer, m_data.data() + m_position, n);
  m_position += n;
  return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (!buffer) throw CFileException(CFileException::genericException, EFAULT, m_strFileName);
  ULONGLONG endPos = m_position + count;
  if (endPos > m_data.size()) {
    // Tested before anything changes, so a refused write leaves contents and position as they
    // were.
    if (m_growBytes == 0 || endPos > kMaxMemFile) throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    if (endPos > m_data.capacity()) {
      ULONGLONG cap = std::max<ULONGLONG>(endPos, m_data.capacity() * 2);
      // At least doubling keeps many small writes from copying the contents each time; the result
      // is then rounded up to a multiple of m_growBytes. From an empty file, writing 1500 bytes
      // with a step of 1024 gives (1500 + 1023) / 1024 = 2 steps, 2048 bytes.
      cap = (cap + m_growBytes - 1) / m_growBytes * m_growBytes;
      m_data.reserve(static_cast<size_t>(std::min(cap, kMaxMemFile)));
    }
    // The zeros also fill a gap left by a seek past the end: with 10 bytes, position 15 and 5
    // bytes written, the length is 20 and bytes 10 to 14 are zero.
    m_data.resize(static_cast<size_t>(endPos), 0);
  }
  std::memcpy(m_data.data() + m_position, buffer, count);
  m_position = endPos;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_position)
                : from == end   ? static_cast<LONGLONG>(m_data.size()) : -1;
  // A position before the start is refused, one past the end is not. With 10 bytes, -4 from the
  // end gives 6 and -11 throws.
  if (base < 0 || (offset < 0 && -offset > base) || (offset > 0 && static_cast<ULONGLONG>(base + offset) > kMaxMemFile))
    throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
  m_position = static_cast<ULONGLONG>(base + offset);
  return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength) {
  if (newLength > kMaxMemFile || (newLength > m_data.size() && m_growBytes == 0))
    throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
  m_data.resize(static_cast<size_t>(newLength), 0);
  // Shortening pulls the position back to the new end; lengthening leaves it alone.
  if (m_position > newLength) m_position = newLength;
}

void CMemFile::Close() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_position = 0;
}

// ---------------------------------------------------------------------------
// CSafeSaveFile

namespace {

// Gives "a" for "a/b.txt", "/" for "/b.txt" and "." for "b.txt", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the target is another user's file in a folder that lets only a
// file's owner (or the folder's) replace it: the sticky bit of /tmp.
bool IsAnotherUsersFileInStickyFolder(const std::string& target) {
  struct stat file {}, folder {};
  const uid_t me = ::geteuid();
  return ::lstat(target.c_str(), &file) == 0 && ::stat(FolderOf(target).c_str(), &folder) == 0 &&
         (folder.st_mode & S_ISVTX) != 0 && file.st_uid != me && folder.st_uid != me;
}

// The failure (errno err) to write the target through its folder: a folder
// this user may not write is named as the reason, or, where the folder may
// be written but only owners replace files there, that the file is another
// user's.
[[noreturn]] void ThrowFolderWriteError(int err, const std::string& target, const CString& name) {
  CFileException e(CFileException::ErrnoToCause(err), err, name);
  if (err == EACCES || err == EPERM || err == EROFS) {
    e.m_strFolder = CString::FromUtf8(FolderOf(target));
    // If the folder grants writing and the system still refused, the sticky bit is examined as the
    // reason. A read-only file system is left out, since ownership plays no part there.
    e.m_bAnotherUsersFile = err != EROFS && ::access(FolderOf(target).c_str(), W_OK) == 0 &&
                            IsAnotherUsersFileInStickyFolder(target);
  }
  throw e;
}

// Makes the rename itself last through a power failure, as the name is stored in the folder.
// Failures are ignored: the new file is already in place.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The new file takes the owner, group and mode of the one it replaces: a
// save by the superuser, or by a member of the file's group, does not take
// the file away from its owner (with mode 0600 the owner could no longer
// read it). Each goes where the system allows it: another user's file keeps
// its group where this user belongs to it. The mode comes last, as a change
// of owner may clear its set-user and set-group bits.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  (void)!::fchown(fd, old.st_uid, static_cast<gid_t>(-1));
  (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

CSafeSaveFile::CSafeSaveFile(LPCTSTR targetPath) : m_strTarget(targetPath ? CString(targetPath) : CString()) {
  if (m_strTarget.IsEmpty()) throw CFileException(CFileException::badPath, -1, m_strTarget);
  std::string target = m_strTarget.ToUtf8();
  // Saving through a symbolic link replaces the file it points to, not the link.
  struct stat lst;
  if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
      m_strTarget = CString::FromUtf8(target);
    }
  }
  // Only a regular file is replaced: a folder, a device, a named pipe or a
  // socket stays what it is.
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) throw CFileException::NotAFile(st.st_mode, m_strTarget);
  // Nor is a file that may not be written: the rename would replace it all
  // the same, as it asks only the folder.
  if (exists && IsReadOnlyFile(target.c_str(), st.st_mode))
    throw CFileException(CFileException::readOnly, EACCES, m_strTarget);

  // The temporary file lies in the target's own folder because a rename works only within one file
  // system. For "a/b.txt" it is named like "a/.b.txt.", eight random characters and ".tmp".
  std::string stem = FolderOf(target) + "/." + BaseOf(target) + ".";
  std::random_device rd;
  std::mt19937 gen(rd());
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  int err = EEXIST;
  // Only a name already taken leads to another attempt; any other error would come back with the
  // next name too and ends the loop.
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    std::string name = stem;
    for (int i = 0; i < 8; ++i) name += kDigits[gen() % 36];
    name += ".tmp";
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (exists) KeepOwnerAndMode(fd, st);
      m_hFile = fd;
      // From here on the inherited name is that of the temporary file, which Abort and Close rely
      // on, while m_strTarget keeps the final one.
      m_strFileName = CString::FromUtf8(name);
      return;
    }
    err = errno;
  }
  ThrowFolderWriteError(err, target, m_strTarget);
}

// Reached without Close, as when writing threw, this removes the temporary file and leaves the
// target as it was. After Close it finds no handle and does nothing.
CSafeSaveFile::~CSafeSaveFile() { Abort(); }

void CSafeSaveFile::Abort() {
  if (m_hFile == hFileNull) return;
  ::close(m_hFile);
  m_hFile = hFileNull;
  ::unlink(m_strFileName.ToUtf8().c_str());
}

void CSafeSaveFile::Close() {
  if (m_hFile == hFileNull) return;
  std::string temp = m_strFileName.ToUtf8();
  std::string target = m_strTarget.ToUtf8();
  int fd = m_hFile;
  m_hFile = hFileNull;
  int err = 0;
  // The contents must reach the disk before the rename. In the other order, a crash could leave
  // the target's name on a file whose data were never stored.
  if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
  if (::close(fd) != 0 && errno != EINTR && !err) err = errno;
  // The rename replaces the target in one step, so other programs see either the old file or the
  // complete new one. The first error met skips it and is the one reported.
  if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    ThrowFolderWriteError(err, target, m_strTarget);
  }
  SyncFolder(FolderOf(target));
}

bool IsReadOnlyFile(const char* nativePath, unsigned mode) {
  // The mode is looked at as well because access() lets the superuser write even a file with mode
  // 0444, which is meant to count as read-only for everyone.
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(nativePath, W_OK) != 0;
}

// An exception from the callback passes through and never reaches Close, so the old file stays.
// The callback should only write; closing is done here, and errors of the final steps are thrown
// from there.
void SafeSaveFile(LPCTSTR targetPath, const std::function<void(CFile& file)>& write) {
  CSafeSaveFile file(targetPath);
  write(file);
  file.Close();
}
