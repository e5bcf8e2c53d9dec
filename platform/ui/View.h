// Document/view: CView and CScrollView, and the multiple-document template
// that creates a document with its child frame and view.
#pragma once

#include <vector>

#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"

class CPrintInfo;
class QPrinter;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  void SetDocument(CDocument* pDoc);

  virtual void OnDraw(CDC* pDC) {}
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) {}
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {}
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrame) {}

  // Printing (Print.cpp): the framework's print loop over the application's
  // printer. OnFilePrint asks with the print dialog (DoPreparePrinting) and
  // prints; OnFilePrintDirect prints without asking; OnFilePrintPreview
  // opens the preview window, whose Print button sends ID_FILE_PRINT to the
  // main window.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  // The pages of one run into a printer that is ready (also the preview's).
  BOOL PrintPages(QPrinter* pPrinter, CPrintInfo* pInfo);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnPaint() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);

 protected:
  DECLARE_MESSAGE_MAP()
  CDocument* m_pDocument = nullptr;
  BOOL m_bPrintDirect = FALSE;   // the run under way was asked for without the dialog
};

// The views of a document (the document class itself has no window side).
std::vector<CView*> AfxGetDocumentViews(const CDocument* pDoc);

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)

 public:
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = SIZE{0, 0},
                      const SIZE& sizeLine = SIZE{0, 0});
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const { return GetScrollPosition(); }
  void ScrollToPosition(POINT pt);
  CSize GetTotalSize() const { return m_totalLog; }
  void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  void OnSize(UINT nType, int cx, int cy) override;

 protected:
  void UpdateBars();
  int m_nMapMode = MM_TEXT;
  CSize m_totalLog, m_pageDev, m_lineDev;
};

// Document strings: "\nDiagram\nFunction Block\nFunction Block Files (*.qfb)\n.qfb\n..."
class CDocTemplate : public CCmdTarget {
 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);
  ~CDocTemplate() override;

  BOOL GetDocString(CString& str, DocStringIndex index) const;
  UINT GetResourceID() const { return m_nIDResource; }
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
  virtual CDocument* OpenDocumentFile(const char16_t* lpszPathName, BOOL bMakeVisible = TRUE);
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual void SetDefaultTitle(CDocument* pDoc);
  void AddDocument(CDocument* pDoc);
  void RemoveDocument(CDocument* pDoc);
  void CloseAllDocuments(BOOL bEndSession);
  BOOL SaveAllModified();
  // Whether a path's extension is this template's (".qfb").
  BOOL MatchesExtension(const CString& path) const;
  CMenu* GetSharedMenu() { return m_menuShared.IsCreated() ? &m_menuShared : nullptr; }

 protected:
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
  CMenu m_menuShared;
  std::vector<CDocument*> m_docs;
  UINT m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
};

// The document that has the file open (through any template), or NULL: one
// file is open in one document at most.
CDocument* AfxFindOpenDocument(const char16_t* lpszPathName);
// Brings the window of a document to the front.
void AfxActivateDocumentFrame(CDocument* pDoc);

// Installs the framework's document host (file prompt, save question, closing).
void AfxInstallDocumentHost();
