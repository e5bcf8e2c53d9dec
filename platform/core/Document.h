// Document base classes: what the framework keeps for every open document
// (title, path, modified flag) and the open/save/close hooks a document
// class overrides. Command routing is added by the user-interface layer.
#pragma once

#include "platform/core/FileClaim.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CCmdTarget : public CObject {
 public:
  ~CCmdTarget() override = default;

  // Command routing: looks nID up in this object's message map (and its
  // bases'). Routing classes (views, frames) override it to try other targets.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CDocTemplate;
class CDocument;

// What documents need of the user interface: the file-name prompt of Save As,
// the save-changes question, closing a document's windows. The user-interface
// layer installs one; without it documents run headless (no prompt, saving
// needs a path, nothing is asked).
class CDocumentHost {
 public:
  virtual ~CDocumentHost() = default;
  // Fills name (preset to a proposal) for Save As; FALSE when cancelled.
  virtual BOOL PromptSaveName(CDocument* doc, CString& name) = 0;
  // IDYES, IDNO or IDCANCEL for "Save changes to ...?".
  virtual int AskSaveChanges(CDocument* doc) = 0;
  // Closes the document's windows and releases the document afterwards.
  virtual void CloseDocumentWindows(CDocument* doc) = 0;
  virtual void DocumentClosed(CDocument* doc) = 0;
  // A document took a file name that belongs in the recent-file list.
  virtual void AddRecentFile(const CString& path) { (void)path; }
  // The open document whose file is path (the same file by another name
  // too), or NULL.
  virtual CDocument* FindOpenDocument(const CString& path) { (void)path; return nullptr; }
};
void SetDocumentHost(CDocumentHost* host);
CDocumentHost* GetDocumentHost();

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

  // Save and close protocol (File/Save 57603, Save As 57604, Close 57602).
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  void SetDocTemplate(CDocTemplate* templ) { m_pDocTemplate = templ; }
  // TRUE when the document may close: unmodified, saved, or the user said No.
  virtual BOOL SaveModified();
  // Saves under path; an empty path asks for a name first (Save As).
  virtual BOOL DoSave(const CString& path, BOOL bReplace = TRUE);
  virtual BOOL DoFileSave();
  void OnFileSave() { DoFileSave(); }
  void OnFileSaveAs() { DoSave(CString()); }
  void OnFileClose();
  BOOL m_bAutoDelete = TRUE;

  // The file of the document's path, held against other programs from its
  // opening (or its saving under the name) until the document closes or
  // saves under another name.
  void HoldFileClaim(CFileClaim&& claim) { m_fileClaim = std::move(claim); }
  const CFileClaim& GetFileClaim() const { return m_fileClaim; }

 protected:
  // Before a save under path: FALSE, after telling the user, when another
  // program holds that file; otherwise TRUE, and `claim` holds it unless
  // this document does already. After the save, TakeSavedName keeps it.
  BOOL ClaimForSave(const CString& path, CFileClaim& claim);
  // A save under path went well: with bReplace the document takes the name
  // (which enters the recent-file list) and the claim on its file.
  void TakeSavedName(const CString& path, BOOL bReplace, CFileClaim&& claim);

 protected:
  CDocTemplate* m_pDocTemplate = nullptr;
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;

 private:
  CFileClaim m_fileClaim;
};
