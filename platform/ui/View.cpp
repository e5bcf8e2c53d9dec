/*
 * Ties documents, views and frames together, from creation to close. A template makes the
 * document, then a frame; the view finds its document in the creation context and enters itself in
 * the Views() registry through SetDocument. Closing runs the other way: when the last view leaves,
 * its document closes, and the document host destroys the frames of a document being closed. The
 * Closing() set keeps these two routes from starting each other again. AfxInstallDocumentHost has
 * to run before documents can reach the host.
 */
#include "platform/ui/View.h"

#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <map>
#include <set>

#include "platform/core/CoreText.h"
#include "platform/core/Folders.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

namespace {
// The views of each document in the order they joined; AfxActivateDocumentFrame takes the first. A
// document without views normally has no entry.
std::map<const CDocument*, std::vector<CView*>>& Views() {
  static std::map<const CDocument*, std::vector<CView*>> m;
  return m;
}
// Documents between CloseDocumentWindows and DocumentClosed. Losing the last view during that time
// must not ask for another close.
std::set<const CDocument*>& Closing() {
  static std::set<const CDocument*> s;
  return s;
}
}  // namespace

// Gives a copy, so a caller can destroy or detach views while it walks the list.
std::vector<CView*> AfxGetDocumentViews(const CDocument* pDoc) {
  auto it = Views().find(pDoc);
  return it == Views().end() ? std::vector<CView*>() : it->second;
}

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() = default;

// Leaving the document here can close it, when this was its last view.
CView::~CView() { SetDocument(nullptr); }

void CView::SetDocument(CDocument* pDoc) {
  if (m_pDocument == pDoc) return;
  CDocument* old = m_pDocument;
  if (old) {
    auto& v = Views()[old];
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // Changed before the old document is closed below, so that this view no longer points to it if
  // the close deletes it.
  m_pDocument = pDoc;
  if (pDoc) Views()[pDoc].push_back(this);
  // A document whose last view went closes, unless it is closing already.
  if (old && Views()[old].empty()) {
    // The entry goes before the close, as the document may be deleted there. With m_bAutoDelete
    // off the document stays without views, which OpenDocumentFile relies on while it makes the
    // frame.
    Views().erase(old);
    if (!Closing().count(old) && old->m_bAutoDelete) old->OnCloseDocument();
  }
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

// No sender and no hint: the default OnUpdate then repaints the whole view.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

// The view and its window class get a command first; the document sees only what they left
// unhandled.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

// The creation context names the document the view shows.
int CView::OnCreate(LPCREATESTRUCT lpcs) {
  auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  if (ctx && ctx->m_pCurrentDoc) SetDocument(ctx->m_pCurrentDoc);
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  // Has to come before OnDraw: a scroll view sets its mapping mode and scrolled origin here.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnDestroy() {
  CFrameWnd* f = GetParentFrame();
  // The view deletes itself after its window is gone, so the frame must not keep it as the active
  // one.
  if (f && f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
}

// A view must therefore be made with new, and nothing may touch it after this call.
void CView::PostNcDestroy() { delete this; }

// --- scroll view ------------------------------------------------------------------

namespace {
// A scroll view's keys are its own: what its handlers leave to the default
// does not scroll, as the arrows, Page Up/Down, Home and End of the area
// would on top of what the view did with them.
class ScrollViewArea : public QAbstractScrollArea {
 public:
  using QAbstractScrollArea::QAbstractScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* e) override { QWidget::keyPressEvent(e); }
};
}  // namespace

QWidget* CScrollView::CreateWidget(QWidget* parent, const CREATESTRUCT&) {
  auto* area = new ScrollViewArea(parent);
  // Qt does not clear the background first, so the drawing has to cover the whole exposed area.
  area->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  area->viewport()->setMouseTracking(true);
  area->setFocusPolicy(Qt::StrongFocus);
  // Focus given to the viewport goes to the area, whose key handling applies.
  area->viewport()->setFocusProxy(area);
  // Any scroll repaints the whole viewport, because the origin is read from the bars at paint
  // time.
  auto repaint = [area](int) { area->viewport()->update(); };
  QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, area, repaint);
  QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, repaint);
  return area;
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
  m_nMapMode = nMapMode;
  m_totalLog = sizeTotal;
  m_pageDev = sizePage;
  m_lineDev = sizeLine;
  UpdateBars();
}

void CScrollView::UpdateBars() {
  auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
  if (!area) return;
  QSize vp = area->viewport()->size();
  int w = m_totalLog.cx, h = m_totalLog.cy;
  QScrollBar* hs = area->horizontalScrollBar();
  QScrollBar* vs = area->verticalScrollBar();
  hs->setRange(0, std::max(0, w - vp.width()));
  vs->setRange(0, std::max(0, h - vp.height()));
  hs->setPageStep(m_pageDev.cx > 0 ? m_pageDev.cx : std::max(1, vp.width()));
  vs->setPageStep(m_pageDev.cy > 0 ? m_pageDev.cy : std::max(1, vp.height()));
  hs->setSingleStep(m_lineDev.cx > 0 ? m_lineDev.cx : std::max(1, w / 100));
  vs->setSingleStep(m_lineDev.cy > 0 ? m_lineDev.cy : std::max(1, h / 100));
}

// The range depends on the viewport, so each resize sets it anew; Qt pulls a position beyond the
// new end back into it.
void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

CPoint CScrollView::GetScrollPosition() const {
  auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
  if (!area) return CPoint();
  return CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

// The bars limit the position to their range, and a changed value triggers the repaint connected
// in CreateWidget.
void CScrollView::ScrollToPosition(POINT pt) {
  auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
  if (!area) return;
  area->horizontalScrollBar()->setValue(pt.x);
  area->verticalScrollBar()->setValue(pt.y);
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
  nMapMode = m_nMapMode;
  sizeTotal = m_totalLog;
  sizePage = m_pageDev;
  sizeLine = m_lineDev;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo*) {
  pDC->SetMapMode(m_nMapMode);
  CPoint pos = GetScrollPosition();
  // At scroll position (0, 120) the origin becomes (0, -120), which moves the content up by 120
  // pixels. A printer's origin is left alone, since the scroll position means nothing on paper.
  if (!pDC->IsPrinting()) pDC->SetViewportOrg(-pos.x, -pos.y);
}

// --- document templates -------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
  m_strDocStrings = AfxLoadString(nIDResource);
  if (AfxGetResources().FindMenu(nIDResource)) m_menuShared.LoadMenu(nIDResource);
}

CDocTemplate::~CDocTemplate() {
  // Documents can outlive the template, so each one drops its pointer to it.
  for (CDocument* d : std::vector<CDocument*>(m_docs)) d->SetDocTemplate(nullptr);
}

// Picks one field of the string split at line breaks. For "a\nb\nc" and index 1, start becomes 2
// and end 3, which gives "b"; the last field runs to the end of the string. A missing field and an
// empty one both answer FALSE.
BOOL CDocTemplate::GetDocString(CString& str, DocStringIndex index) const {
  int start = 0;
  for (int i = 0; i < index; ++i) {
    int nl = m_strDocStrings.Find(u'\n', start);
    if (nl < 0) { str.Empty(); return FALSE; }
    start = nl + 1;
  }
  int end = m_strDocStrings.Find(u'\n', start);
  str = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return !str.IsEmpty();
}

BOOL CDocTemplate::MatchesExtension(const CString& path) const {
  CString ext;
  if (!GetDocString(ext, filterExt)) return FALSE;
  // Compares the end of the path without regard to case, with the extension exactly as the
  // resource string has it, so a dot counts only if it is written there.
  return path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0;
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  m_docs.push_back(pDoc);
  pDoc->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), pDoc), m_docs.end());
  // A document that has since moved to another template keeps that one.
  if (pDoc->GetDocTemplate() == this) pDoc->SetDocTemplate(nullptr);
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* obj = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  auto* doc = dynamic_cast<CDocument*>(obj);
  if (!doc) {
    // The class made an object that is no document; nobody else owns it. Deleting null does
    // nothing.
    delete obj;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*) {
  // Lives on the stack: the new view reads it in OnCreate while LoadFrame runs, and nothing may
  // keep a pointer to it.
  CCreateContext ctx;
  ctx.m_pCurrentDoc = pDoc;
  ctx.m_pNewViewClass = m_pViewClass;
  ctx.m_pNewDocTemplate = this;
  CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(obj);
  if (!frame) {
    delete obj;
    return nullptr;
  }
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE, AfxGetMainWnd(), &ctx)) {
    return nullptr;  // the frame deleted itself
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = AfxLoadString(AFX_IDS_UNTITLED);
  if (name.IsEmpty()) name = u"Untitled";
  // The number is one above the count of new documents made so far: after two, the third gets "3"
  // after its name. OpenDocumentFile raises the count only once OnNewDocument succeeded, so a
  // failed one uses up no number.
  pDoc->SetTitle(CString::Formatted(u"%s%u", name.GetString(), m_nUntitledCount + 1));
}

// Looks through the documents of all the application's templates, not just one. A null or empty
// path finds nothing, so each request for a new document makes another.
CDocument* AfxFindOpenDocument(const char16_t* lpszPathName) {
  if (!lpszPathName || !*lpszPathName) return nullptr;
  std::vector<CDocTemplate*> templates;
  if (CWinApp* app = AfxGetApp()) templates = app->GetDocTemplates();
  for (CDocTemplate* t : templates)
    for (CDocument* d : t->GetDocuments())
      if (AfxComparePath(d->GetPathName(), lpszPathName)) return d;
  return nullptr;
}

void AfxActivateDocumentFrame(CDocument* pDoc) {
  std::vector<CView*> views = AfxGetDocumentViews(pDoc);
  CFrameWnd* frame = views.empty() ? nullptr : views.front()->GetParentFrame();
  if (frame && IsLiveWnd(frame)) frame->ActivateFrame();
}

namespace {
// Opening a file that another program holds: closing it there is the way on
// (saving under another name is a way on for a save only).
class CFileHeldOnOpeningException : public CFileHeldException {
 public:
  using CFileHeldException::CFileHeldException;
  CString GetErrorMessage() const override {
    return CString::Formatted(CoreText(coretext::DOC_OPEN_IN_ANOTHER_PROGRAM_ON_OPENING).GetString(),
                              u"\"" + m_strFileName + u"\"");
  }
};
}  // namespace

CDocument* CDocTemplate::OpenDocumentFile(const char16_t* lpszPathName, BOOL bMakeVisible) {
  // A file is open once: asked again, its window comes to the front, so
  // two windows never edit (and save over) one file.
  if (CDocument* open = AfxFindOpenDocument(lpszPathName)) {
    AfxActivateDocumentFrame(open);
    return open;
  }
  // Nor is a file opened that another running program holds; the file is
  // this program's before it is read.
  CFileClaim claim;
  // The claim stays in this local until the document has opened, and only then passes to it.
  if (lpszPathName && *lpszPathName && !claim.Claim(lpszPathName)) {
    CFileHeldOnOpeningException(AfxFullPath(lpszPathName)).ReportError();
    return nullptr;
  }
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failed frame must not delete the document yet
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  // Restored before loading, because the failure paths below count on the document closing and
  // being deleted with its last view.
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    // With automatic deletion off, losing a view did not close the document, so it is taken off
    // the list and deleted by hand.
    RemoveDocument(doc);
    delete doc;
    return nullptr;
  }
  if (!lpszPathName || !*lpszPathName) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    if (!doc->OnOpenDocument(lpszPathName)) {
      frame->DestroyWindow();   // its view was the document's last: the document closes too
      return nullptr;
    }
    doc->SetPathName(lpszPathName);   // which also enters the recent-file list
    doc->HoldFileClaim(std::move(claim));
  }
  // Comes after loading, so that the views' first update finds the document's content.
  InitialUpdateFrame(frame, doc, bMakeVisible);
  // The program as its window first shows it is the one opened or made new:
  // what the first showing settles is no change of the user's.
  doc->SetModifiedFlag(FALSE);
  return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Walks a copy, since a closing document takes itself out of m_docs through DocumentClosed.
  for (CDocument* d : std::vector<CDocument*>(m_docs)) d->OnCloseDocument();
}

// Stops at the first document that refuses; those handled before it stay as they are, saved or
// not.
BOOL CDocTemplate::SaveAllModified() {
  for (CDocument* d : std::vector<CDocument*>(m_docs))
    if (!d->SaveModified()) return FALSE;
  return TRUE;
}

// --- the framework's document host -------------------------------------------------

namespace {
// Gives the document code its windows, prompts and recent files, so that it needs no knowledge of
// views and frames.
class CFrameworkDocumentHost : public CDocumentHost {
 public:
  BOOL PromptSaveName(CDocument* doc, CString& name) override {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    return app->DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                 doc->GetDocTemplate(), doc);
  }
  int AskSaveChanges(CDocument* doc) override {
    // A document without a path yet is asked about by its title.
    CString name = doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
    CString prompt = AfxLoadUiString(AFX_IDP_ASK_TO_SAVE);
    if (prompt.IsEmpty()) prompt = u"Save changes to %1?";
    prompt.Replace(u"%1", name);
    return AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  }
  void CloseDocumentWindows(CDocument* doc) override {
    // Marked before any window goes, or SetDocument would start a second close when the last view
    // leaves.
    Closing().insert(doc);
    // A set, because several views can share one frame, which must be destroyed once only.
    std::set<CFrameWnd*> frames;
    for (CView* v : AfxGetDocumentViews(doc))
      if (CFrameWnd* f = v->GetParentFrame()) frames.insert(f);
    // Destroying one frame may take others with it, so each is checked just before its turn.
    for (CFrameWnd* f : frames)
      if (IsLiveWnd(f)) f->DestroyWindow();
    // Views without a frame (none normally) leave the document now.
    for (CView* v : AfxGetDocumentViews(doc)) v->SetDocument(nullptr);
  }
  void AddRecentFile(const CString& path) override {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
  }
  CDocument* FindOpenDocument(const CString& path) override { return AfxFindOpenDocument(path.GetString()); }
  void DocumentClosed(CDocument* doc) override {
    if (CDocTemplate* t = doc->GetDocTemplate()) t->RemoveDocument(doc);
    // Both entries go before the delete: a later document at the same address would otherwise
    // count as closing, or inherit old views.
    Closing().erase(doc);
    Views().erase(doc);
    if (doc->m_bAutoDelete) delete doc;
  }
};
}  // namespace

void AfxInstallDocumentHost() {
  // Static, because the document code keeps using the host through this pointer after the function
  // returns.
  static CFrameworkDocumentHost host;
  SetDocumentHost(&host);
}
