#include "platform/core/Document.h"

void CDocument::SetPathName(const CString& path, BOOL /*addToRecent*/) {
  m_strPathName = path;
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

void CDocument::OnCloseDocument() { DeleteContents(); }

void CDocument::UpdateAllViews(CObject*, LPARAM, CObject*) {}
