// Files: CFile over POSIX descriptors, CMemFile in memory, CSafeSaveFile
// for saving without ever leaving a half-written file in place, and the
// exceptions the file and archive classes throw.
//
// Exceptions are thrown by value and caught by reference:
//   try { ... } catch (const CFileException& e) { e.ReportError(); }
// Every one derives from CException (and std::exception), whose
// GetErrorMessage gives a text the user can read.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// ---------------------------------------------------------------------------
// Exceptions

class CException : public std::exception {
 public:
  ~CException() override = default;

  // The message for the user.
  virtual CString GetErrorMessage() const = 0;
  // Copies the message (cut to maxChars - 1 characters and NUL-terminated);
  // FALSE when there is no buffer.
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
  // Shows the message through the installed reporter (a message box in the
  // user interface; standard error without one). Answers the reporter's result.
  int ReportError(UINT type = 0, UINT messageId = 0) const;

  const char* what() const noexcept override;

 private:
  mutable std::string m_what;
};

// Installs the function that shows exception messages to the user; an empty
// function restores the default (standard error). Answers IDOK-style codes.
using ExceptionReporter = std::function<int(const CString& message, UINT type)>;
void SetExceptionReporter(ExceptionReporter reporter);

class CFileException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
    // Beyond the familiar numbering: the name is a folder, a device, a named
    // pipe or a socket (m_nKind says which), which is neither opened nor
    // written as a file.
    notAFile = 15,
    // The file exists and may not be written: its mode gives nobody write
    // permission, or the user may not write it. It is neither replaced nor
    // changed, whoever runs the program.
    readOnly = 16,
  };
  // What a name that is not a file is (notAFile).
  enum Kind { kindFile = 0, kindFolder, kindPipe, kindDevice, kindSocket, kindOther };

  explicit CFileException(int cause = none, LONG osError = -1, const CString& fileName = CString())
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  // The cause for a POSIX errno value.
  static int ErrnoToCause(int err);
  // Throws the exception for errno `err` on the named file.
  [[noreturn]] static void ThrowErrno(int err, const CString& fileName);
  // The refusal of a name whose file type (the st_mode of stat) is no
  // regular file; kindFile for a regular one.
  static Kind KindOfMode(unsigned mode);
  static CFileException NotAFile(unsigned mode, const CString& fileName);

  CString GetErrorMessage() const override;
  using CException::GetErrorMessage;
  // The message for a file that could not be written: its name and the
  // system's reason ("No space left on device"), where there is one.
  CString GetWriteErrorMessage() const;

  int m_cause;
  LONG m_lOsError;  // errno, or -1
  CString m_strFileName;
  Kind m_nKind = kindFile;  // notAFile: what the name is
  // A file that could not be written because this user may not write its
  // folder: that folder (the messages name it, not the file's own fault).
  CString m_strFolder;
  // With m_strFolder: the folder may be written, but the file is another
  // user's, and that folder lets only a file's owner replace or remove it
  // (the sticky bit of a shared folder such as /tmp).
  BOOL m_bAnotherUsersFile = FALSE;
};

// ---------------------------------------------------------------------------
// Files

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
  static constexpr int hFileNull = -1;

  CFile() = default;
  // Opens the file; throws CFileException when it cannot.
  CFile(LPCTSTR fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  // Closes the file if still open (errors are ignored here; call Close to see them).
  ~CFile() override;

  // Opens the file; FALSE (and the details in *error when given) on failure.
  // The share flags are accepted and not enforced. Only a regular file is
  // opened: a folder, a device, a named pipe or a socket is refused
  // (notAFile) before it is opened, and opening never waits. A read-only
  // file (IsReadOnlyFile) is refused for writing (readOnly).
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);

  // Reads up to `count` bytes; fewer only at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  // Writes all bytes or throws.
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG newLength);
  virtual void Flush();
  // Closes the file; throws when pending data could not be written.
  virtual void Close();
  // Closes without reporting errors.
  virtual void Abort();

  BOOL IsOpen() const { return m_hFile != hFileNull; }
  const CString& GetFilePath() const { return m_strFileName; }
  CString GetFileName() const;

  // Renames a file. Like the platform this stands in for, it fails when
  // the new name already exists. Throws CFileException.
  static void Rename(LPCTSTR oldName, LPCTSTR newName);
  // Deletes a file. Throws CFileException.
  static void Remove(LPCTSTR fileName);

  int m_hFile = hFileNull;

 protected:
  void CheckOpen() const;
  CString m_strFileName;
};

// A short-lived file of the program's own in its private folder (an undo
// step, the print snapshot), made anew by its name: created (mode 0600) only
// where nothing is, never through a link and never into a file put there
// before (O_CREAT | O_EXCL | O_NOFOLLOW). What an earlier one left under the
// name is removed by the caller first. Throws CFileException where the file
// cannot be made (a name that is taken gives the cause of EEXIST).
class CNewFile : public CFile {
 public:
  explicit CNewFile(const CString& path);
};

// In-memory file (clipboard data, tests). Grows by nGrowBytes steps; a file
// made over fixed data with nGrowBytes 0 cannot grow (writing beyond its end
// throws CFileException::diskFull).
class CMemFile : public CFile {
 public:
  explicit CMemFile(UINT growBytes = 1024);
  // A file holding a copy of the given bytes, positioned at the start.
  CMemFile(const BYTE* buffer, UINT size, UINT growBytes = 0);
  ~CMemFile() override = default;

  BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return m_position; }
  ULONGLONG GetLength() const override { return m_data.size(); }
  void SetLength(ULONGLONG newLength) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }

  // Replaces the contents by a copy of the bytes and rewinds.
  void Attach(const BYTE* buffer, UINT size, UINT growBytes = 0);
  // Hands out the contents and leaves the file empty.
  std::vector<BYTE> Detach();
  const std::vector<BYTE>& GetData() const { return m_data; }

 private:
  std::vector<BYTE> m_data;
  ULONGLONG m_position = 0;
  UINT m_growBytes;
};

// Saving that never damages the file being replaced: the data go to a new
// temporary file in the target's folder; Close() flushes it to disk and
// renames it over the target in one step. Until then the target is
// untouched; if Close() fails, or the object is destroyed (or Abort()ed)
// without Close(), the temporary file is removed and the target stays as it was.
// A new file gets the usual permissions; a replaced file keeps its own, and
// its owner and group where the system allows (the superuser's save, a save
// by a member of the file's group).
// A target that exists and is no regular file (a folder, a device, a named
// pipe, a socket) is refused (notAFile) before anything is created, and so is
// a read-only file (readOnly): renaming over it needs only the folder's
// permission, and would replace a file nobody may write.
class CSafeSaveFile : public CFile {
 public:
  // Creates the temporary file; throws CFileException.
  explicit CSafeSaveFile(LPCTSTR targetPath);
  ~CSafeSaveFile() override;

  BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
  // Commits: flush, sync, rename over the target. Throws CFileException.
  void Close() override;
  // Discards the temporary file.
  void Abort() override;

  const CString& GetTargetPath() const { return m_strTarget; }
  const CString& GetTempPath() const { return m_strFileName; }

 private:
  CString m_strTarget;
};

// Whether the existing file (stat gives its mode) may not be written: its mode
// gives nobody write permission, or the user may not write it. Checked by
// mode as well, since the superuser may write any file.
bool IsReadOnlyFile(const char* nativePath, unsigned mode);

// Writes a file through CSafeSaveFile: `write` fills it; any exception it
// throws abandons the save (the old file stays) and is passed on.
void SafeSaveFile(LPCTSTR targetPath, const std::function<void(CFile& file)>& write);
