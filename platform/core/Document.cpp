#include "platform/core/Document.h"

#include "platform/core/Folders.h"

namespace {
CDocumentHost* g_docHost = nullptr;
}

void SetDocumentHost(CDocumentHost* host) { g_docHost = host; }
CDocumentHost* GetDocumentHost() { return g_docHost; }

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(57602, &CDocument::OnFileClose)
  ON_COMMAND(57603, &CDocument::OnFileSave)
  ON_COMMAND(57604, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

void CDocument::SetPathName(const CString& pathIn, BOOL addToRecent) {
  // Kept whole: the name means the same file wherever the program goes on.
  const CString path = AfxFullPath(pathIn);
  m_strPathName = path;
  if (addToRecent && !path.IsEmpty() && g_docHost) g_docHost->AddRecentFile(path);
  int slash = path.ReverseFind(u'/');
  CString name = slash >= 0 ? path.Mid(slash + 1) : path;
  SetTitle(name);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Reading and writing files is the document class's own: the base only keeps the path.
BOOL CDocument::OnOpenDocument(const CString& path) {
  DeleteContents();
  SetPathName(path, FALSE);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const CString& /*path*/) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Closes the windows first (they may still refer to the contents), then the
// contents, then hands the document back to the host, which deletes it.
void CDocument::OnCloseDocument() {
  if (g_docHost) g_docHost->CloseDocumentWindows(this);
  m_fileClaim.Release();
  DeleteContents();
  if (g_docHost) g_docHost->DocumentClosed(this);
}

void CDocument::UpdateAllViews(CObject*, LPARAM, CObject*) {}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  int answer = g_docHost ? g_docHost->AskSaveChanges(this) : IDNO;
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDYES) return DoFileSave();
  return TRUE;
}

BOOL CDocument::DoSave(const CString& path, BOOL bReplace) {
  CString name = path;
  if (name.IsEmpty()) {
    name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (!g_docHost || !g_docHost->PromptSaveName(this, name)) return FALSE;
  }
  CFileClaim claim;
  if (!ClaimForSave(name, claim)) return FALSE;
  if (!OnSaveDocument(name)) return FALSE;
  TakeSavedName(name, bReplace, std::move(claim));
  return TRUE;
}

BOOL CDocument::ClaimForSave(const CString& path, CFileClaim& claim) {
  if (m_fileClaim.Holds(path) || claim.Claim(path)) return TRUE;
  CFileHeldException(AfxFullPath(path)).ReportError();
  return FALSE;
}

void CDocument::TakeSavedName(const CString& path, BOOL bReplace, CFileClaim&& claim) {
  if (!bReplace) return;
  SetPathName(path);
  if (!m_fileClaim.Holds(path)) m_fileClaim = std::move(claim);
  // The file as written: a name claimed before it existed, or a safe save's
  // new file in the old one's place, is held as that file from now on.
  m_fileClaim.Claim(path);
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName); }

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}
