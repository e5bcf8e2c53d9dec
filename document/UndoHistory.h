// CUndoHistory: the linear undo and redo history of one document, kept as
// whole-document snapshots ("%03d.tmp") in a private folder of the document.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Core.h"

class CFenraDoc;

class CUndoHistory {
 public:
  // Snapshot indexes run from 0 to MAX_INDEX: at most MAX_INDEX steps back.
  static constexpr int MAX_INDEX = 30;

  // The folder is made with the first snapshot.
  CUndoHistory() = default;
  // Deletes the snapshot files and the folder this history made.
  ~CUndoHistory();
  CUndoHistory(const CUndoHistory&) = delete;
  CUndoHistory& operator=(const CUndoHistory&) = delete;

  // Stores the document as the step after the current one (steps above it
  // are dropped; a full history drops its oldest step). A step that cannot
  // be written to its file (the folder full, read-only, gone, or none to be
  // had) is kept in memory in its place, so Undo and Redo still take every
  // step one at a time; the user is told once (SetUndoKeptInMemoryNotice).
  // FALSE only where the document cannot be stored at all (reported); the
  // history is then as it was.
  BOOL SaveSnapshot(CFenraDoc* pDoc);
  // Stores the program as it was opened, or as it was rebuilt into a new
  // window (from a device, from a ladder): the first step, behind which Undo
  // never goes, so that no undo brings back a state the user never had.
  BOOL SaveOpenedState(CFenraDoc* pDoc);
  // Keeps a new program as it was made (its properties, model and sheet
  // with its empty diagram): the state before its first step, which Undo
  // gives back whole.
  void KeepNewProgram(CFenraDoc* pDoc);
  // Reads the previous or next step into the document. FALSE when there is
  // none, or after a reported failure, which leaves the document and the
  // history as they were.
  BOOL Undo();
  BOOL Redo();
  BOOL CanUndo() const { return m_nCurrentIndex > m_nFirst; }
  BOOL CanRedo() const { return m_nCurrentIndex >= 0 && m_nTop > 0 && m_nCurrentIndex < m_nTop; }

  int GetCurrentIndex() const { return m_nCurrentIndex; }
  int GetTop() const { return m_nTop; }
  // The lowest index Undo reaches: 0 for a new program.
  int GetFirst() const { return m_nFirst; }
  // The history's folder (ends in '/'); empty before the first snapshot.
  const CString& GetFolder() const { return m_strFolder; }
  // The file of snapshot n.
  CString GetSnapshotPath(int n) const;

  // Removes from the temporary folder the snapshot folders of programs that
  // are gone (killed, crashed): those whose owner's lock nobody holds, and
  // those a day old without an owner's lock (of earlier programs). Only the
  // files a history makes are removed; a folder holding anything else stays.
  // A program does this once, with its first snapshot.
  static void RemoveLeftFolders(const CString& tempFolder);

  // Where the user has no private temporary folder (another user holds its
  // name and no other can be made, or the temporary folder was removed), the
  // steps are kept in memory, and the program tells the user once, through
  // `notice` with the folder that could not be used (without one, in a
  // message). Setting it starts the program's once anew.
  static void SetUnavailableNotice(std::function<void(const CString& folder)> notice);

 private:
  enum class Folder { Made, NotMade, NoPlace };
  Folder EnsureFolder();
  Folder MakeFolder();
  BOOL TakeFolder(const std::string& folder);
  void TakeKeptSteps(const CString& lost, BOOL bFolderMade);
  // Stores step n in its file, else in memory.
  void StoreStep(int n, std::vector<BYTE> bytes, Folder folder);
  // Keeps step n in memory; `why` (not empty) says why its file could not be
  // written, which the user reads with the history's first step so kept.
  void KeepInMemory(int n, std::vector<BYTE> bytes, const CString& why);
  // Drops step 0; every other step moves down by one.
  void DropOldestStep();
  // The bytes of step n; FALSE (with the reason) where they cannot be read.
  BOOL LoadStep(int n, std::vector<BYTE>& bytes, CString* pError);
  // Reads step n into the document, its bytes into `bytes`.
  BOOL ReadSnapshot(int n, std::vector<BYTE>& bytes);
  void Cleanup();

  int m_nCurrentIndex = 0;
  CString m_strFile;  // the snapshot file most recently named
  CFenraDoc* m_pDoc = nullptr;
  CString m_strFolder;
  int m_nTop = 0;
  CString m_strSuffix;
  // Once the oldest step has been dropped, snapshot 0 is a real step (in its
  // file or in memory).
  BOOL m_bShifted = FALSE;
  // The owner's lock file of the folder, locked (flock) while this history
  // lives: a folder whose lock nobody holds is of a program that is gone.
  int m_nOwnerFd = -1;
  // The step of the state the program was opened in (0 for a new program,
  // whose step 0 is the empty diagram); it moves down with the steps.
  int m_nFirst = 0;
  // The serial numbers of each step's blocks by block number (0 for a number
  // two blocks had): a block that an undo or redo brings back is the same
  // block again.
  std::array<std::unordered_map<int, unsigned long long>, MAX_INDEX + 1> m_serials;
  // The document's bytes of the current step and of the step before it
  // (empty where there is none): a folder removed under the program takes
  // the steps on disk, never the last step's undo.
  std::vector<BYTE> m_keptNow, m_keptBefore;
  // A new program as it was made (empty where it was not kept).
  std::vector<BYTE> m_newProgram;
  // The steps whose file could not be written, in their place; a step kept
  // here is read from here, whatever file its index names.
  std::array<std::optional<std::vector<BYTE>>, MAX_INDEX + 1> m_inMemory;
  // Why the last folder could not be made.
  CString m_strWhyNoFolder;
  // The user has read why this history keeps steps in memory.
  BOOL m_bToldInMemory = FALSE;
};
