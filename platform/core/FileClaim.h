// One file, one program: a program's claim on a file it holds open, seen by
// every other running program of the user, so that two programs never edit
// (and save over) one file.
//
// A claim is a pair of lock files in each of the user's folders of locks
// that can be used when it is taken (GetUserLockFolders: the same for every
// start of the user's programs, and the one in the shared temporary folder
// whether or not the system's runtime folder is there), each locked with
// flock, and a file held in any of them is held. Of the pair, one is named
// after the file's whole path with links resolved, one after the file itself
// (its device and inode), so that a file is the same under every name, hard
// links too. A file yet to be written
// (Save As onto a new name) is claimed by its path alone until it is written;
// a save claims the file as written, also when a safe save has put a new file
// in the old one's place. The system drops the lock of a program that ends in
// any way (killed, crashed), so a file is never held for ever. Within one
// program claims on one file do not conflict: which of its windows has a file
// is the program's own affair.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/String.h"

class CFileClaim {
 public:
  CFileClaim() = default;
  CFileClaim(const CFileClaim&) = delete;
  CFileClaim& operator=(const CFileClaim&) = delete;
  CFileClaim(CFileClaim&& other) noexcept;
  CFileClaim& operator=(CFileClaim&& other) noexcept;
  ~CFileClaim() { Release(); }

  // Claims the file at path for this program, giving up what this claim held
  // (asked again after a save, it claims the file as now written). FALSE when
  // another running program holds it; the claim is then as it was. Where no
  // claim can be recorded (the folder of the locks cannot be used), nobody is
  // stopped: TRUE, holding nothing, and the notice is given once.
  BOOL Claim(const CString& path);
  // Gives the file up.
  void Release();
  BOOL IsHeld() const { return !m_keys.empty(); }
  // TRUE when this claim holds the file at path (by whatever name).
  BOOL Holds(const CString& path) const;

  // The names a file is claimed by: its whole path with every link resolved
  // (a file yet to be written: its folder's, with its own name) and, for a
  // file that exists, its device and inode.
  static std::vector<std::string> ClaimKeys(const CString& path);

  // Called once in a program's life, with the folder of the locks, when that
  // folder cannot be used: the user is told that open files are not kept
  // from other programs. None by default.
  static void SetUnavailableNotice(std::function<void(const CString& folder)> notice);

 private:
  std::vector<std::string> m_keys;
};

// The refusal of a file that another program holds, for the user.
class CFileHeldException : public CException {
 public:
  explicit CFileHeldException(const CString& fileName) : m_strFileName(fileName) {}
  CString GetErrorMessage() const override;
  using CException::GetErrorMessage;

  CString m_strFileName;
};
