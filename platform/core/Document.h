// Document base classes: what the framework keeps for every open document
// (title, path, modified flag) and the open/save/close hooks a document
// class overrides. Command routing is added by the user-interface layer.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CCmdTarget : public CObject {
 public:
  ~CCmdTarget() override = default;
};

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  ~CDocument() override = default;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const CString& title) { m_strTitle = title; }
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const CString& path, BOOL addToRecent = TRUE);

  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  // Hooks, in the order the framework calls them.
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const CString& path);
  virtual BOOL OnSaveDocument(const CString& path);
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}

  // Views of this document repaint; the user-interface layer installs the hook.
  virtual void UpdateAllViews(CObject* sender, LPARAM hint = 0, CObject* hintObj = nullptr);

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
};
