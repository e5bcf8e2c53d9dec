// One file, one program: a program's claim on a file it holds open, seen by
// every other running program of the user, so that two programs never edit
// (and save over) one file.
//
// A claim is a lock file in the private temporary folder (GetUserTempFolder,
// "locks/"), one per file, named after the file's whole path with links
// resolved, and locked with flock. The system drops the lock of a program
// that ends in any way (killed, crashed), so a file is never held for ever.
// Within one program claims on one file do not conflict: which of its
// windows has a file is the program's own affair.
#pragma once

#include <string>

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

  // Claims the file at path for this program, giving up what this claim held.
  // FALSE when another running program holds it. Where no claim can be
  // recorded (no folder for the locks), nobody is stopped: TRUE, holding
  // nothing.
  BOOL Claim(const CString& path);
  // Gives the file up.
  void Release();
  BOOL IsHeld() const { return !m_strKey.empty(); }
  // TRUE when this claim holds the file at path (by whatever name).
  BOOL Holds(const CString& path) const;

  // The name a file is claimed by: its whole path with every link resolved
  // (a file yet to be written: its folder's, with its own name).
  static std::string ClaimKey(const CString& path);

 private:
  std::string m_strKey;
};

// The refusal of a file that another program holds, for the user.
class CFileHeldException : public CException {
 public:
  explicit CFileHeldException(const CString& fileName) : m_strFileName(fileName) {}
  CString GetErrorMessage() const override;
  using CException::GetErrorMessage;

  CString m_strFileName;
};
