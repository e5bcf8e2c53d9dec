#include "document/UndoHistory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "platform/core/Folders.h"

namespace {

constexpr char16_t kFolderPrefix[] = u"ZuzudovTemp";
// The snapshot being written, before it takes its index.
constexpr char16_t kPendingName[] = u"new.tmp";

bool FileExists(const CString& path) {
  struct stat st {};
  return ::stat(path.ToUtf8().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveFile(const CString& path) { ::unlink(path.ToUtf8().c_str()); }

bool RenameFile(const CString& from, const CString& to) {
  return std::rename(from.ToUtf8().c_str(), to.ToUtf8().c_str()) == 0;
}

}  // namespace

CUndoHistory::~CUndoHistory() {
  m_nCurrentIndex = m_nTop = 0;
  Cleanup();
}

CString CUndoHistory::GetSnapshotPath(int n) const {
  return m_strFolder + CString::Formatted(u"%03d.tmp", n) + m_strSuffix;
}

// A folder of this history alone: made exclusively (mode 0700) with a fresh
// name in the user's private temporary folder.
BOOL CUndoHistory::EnsureFolder() {
  if (!m_strFolder.IsEmpty()) return TRUE;
  std::string pattern = (GetUserTempFolder() + kFolderPrefix).ToUtf8() + ".XXXXXX";
  if (!::mkdtemp(pattern.data())) return FALSE;
  m_strFolder = CString::FromUtf8(pattern) + u"/";
  m_strSuffix = CString::FromUtf8(pattern.substr(pattern.size() - 7));  // ".XXXXXX"
  return TRUE;
}

// Removes only the files this history names, then its folder (which stays
// when anything else was put into it).
void CUndoHistory::Cleanup() {
  if (m_strFolder.IsEmpty()) return;
  for (int i = 0; i <= MAX_INDEX; ++i) RemoveFile(GetSnapshotPath(i));
  RemoveFile(m_strFolder + kPendingName + m_strSuffix);
  ::rmdir(m_strFolder.ToUtf8().c_str());
  m_strFolder.Empty();
}

BOOL CUndoHistory::SaveSnapshot(CFenraDoc* pDoc) {
  if (!pDoc) return FALSE;
  if (m_pDoc && m_pDoc != pDoc) return FALSE;  // a history belongs to one document
  const BOOL bFull = m_nCurrentIndex == MAX_INDEX && m_nTop == MAX_INDEX;
  const int nIndex = std::min(m_nCurrentIndex + 1, MAX_INDEX);
  m_pDoc = pDoc;

  if (!EnsureFolder()) {
    ReportDocumentError(u"The undo step cannot be stored: no temporary folder can be created.");
    return FALSE;
  }
  // The snapshot is complete on disk before any step moves.
  const CString strPending = m_strFolder + kPendingName + m_strSuffix;
  try {
    CFile file(strPending, CFile::modeCreate | CFile::modeWrite);
    WriteDocument(*pDoc, file);
    file.Close();
  } catch (const CException& e) {
    RemoveFile(strPending);
    e.ReportError();
    return FALSE;
  } catch (const std::bad_alloc&) {
    RemoveFile(strPending);
    ReportDocumentError(u"There is not enough memory to store the undo step.");
    return FALSE;
  }

  if (bFull) {
    // The oldest step goes; every other moves down by one.
    RemoveFile(GetSnapshotPath(0));
    for (int i = 0; i < MAX_INDEX; ++i) {
      if (FileExists(GetSnapshotPath(i + 1))) RenameFile(GetSnapshotPath(i + 1), GetSnapshotPath(i));
    }
    m_bShifted = TRUE;
    if (m_nFirst > 0) --m_nFirst;
  }
  m_strFile = GetSnapshotPath(nIndex);
  if (!RenameFile(strPending, m_strFile)) {
    RemoveFile(strPending);
    ReportDocumentError(u"The undo step cannot be stored in the temporary folder.");
    if (bFull) m_nCurrentIndex = m_nTop = MAX_INDEX - 1;  // the steps moved down
    return FALSE;
  }
  m_nCurrentIndex = nIndex;
  m_nTop = nIndex;
  return TRUE;
}

BOOL CUndoHistory::SaveOpenedState(CFenraDoc* pDoc) {
  const BOOL bStored = SaveSnapshot(pDoc);
  // Unstored, the opened state cannot come back; the empty diagram before
  // it must not come instead: the first step after it is the first.
  m_nFirst = std::min(bStored ? m_nCurrentIndex : m_nCurrentIndex + 1, MAX_INDEX);
  return bStored;
}

BOOL CUndoHistory::ReadSnapshot(int n) {
  m_strFile = GetSnapshotPath(n);
  if (n == 0 && !m_bShifted && !FileExists(m_strFile)) {
    // Before the first step there is no file: that state is the empty diagram.
    m_pDoc->DeleteContents();
    return TRUE;
  }
  CString error;
  if (!ReadDocumentFile(*m_pDoc, m_strFile, &error)) {
    ReportDocumentError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL CUndoHistory::Undo() {
  if (!m_pDoc || !CanUndo()) return FALSE;
  if (!ReadSnapshot(m_nCurrentIndex - 1)) return FALSE;
  --m_nCurrentIndex;
  return TRUE;
}

BOOL CUndoHistory::Redo() {
  if (!m_pDoc || !CanRedo()) return FALSE;
  if (!ReadSnapshot(m_nCurrentIndex + 1)) return FALSE;
  ++m_nCurrentIndex;
  return TRUE;
}
