/*
 * Runs a tabbed dialog whose pages are child dialogs, each created from its template when it is
 * first activated. The QTabWidget holds empty placeholders; the page windows are children of the
 * sheet, laid over the tab area, with the active one shown and the one it replaces hidden. The
 * sheet talks to a page by WM_NOTIFY with PSN_ codes, which CPropertyPage::OnNotify turns into
 * virtual calls, and pages answer back with PSM_ messages handled in DefWindowProc.
 * CreateFromTemplate has to run before WM_INITDIALOG, where OnInitDialog activates the start page.
 * Tab index and index in m_pages must stay equal.
 */
#include "platform/ui/PropSheet.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include "platform/ui/QtBridge.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

// --- CPropertyPage ------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::OnSetActive() {
  // The first activation follows directly on WM_INITDIALOG, so the controls are not loaded again;
  // later ones refresh them from the members.
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// A failed validation returns FALSE, which keeps the user on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::SetModified(BOOL bChanged) {
  // The sheet records changes by window handle, so a page without a window has nothing to report.
  if (!m_hWnd) return;
  if (CWnd* sheet = GetParent())
    sheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  CWnd* sheet = GetParent();
  return sheet ? sheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code >= PSN_QUERYCANCEL && hdr->code <= PSN_SETACTIVE) {
    switch (hdr->code) {
      case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
      // For the sheet a nonzero result means refusal, so the answer is inverted: OnKillActive
      // returning FALSE gives 1, and ActivatePage stays where it is.
      case PSN_KILLACTIVE: *pResult = !OnKillActive(); return TRUE;
      // A plain FALSE stops the apply without changing the page; PSNRET_INVALID would make
      // ApplyAll bring this page to the front.
      case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
      case PSN_RESET: OnReset(); return TRUE;
      case PSN_QUERYCANCEL: *pResult = !OnQueryCancel(); return TRUE;
      case PSN_HELP: SendMessage(WM_COMMAND, IDHELP, 0); return TRUE;
      default: break;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

CString CPropertyPage::GetTabTitle() const {
  // The first title found wins: the explicit one, the caption string, then the template's caption;
  // without any of them the tab is blank.
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
  if (m_nIDCaption) {
    CString s = AfxLoadString(m_nIDCaption);
    if (!s.IsEmpty()) return s;
  }
  const CDlgTemplate* t = AfxGetResources().FindDialog(m_nIDTemplate);
  return t ? t->caption : CString();
}

BOOL CPropertyPage::CreatePageWindow(CWnd* pSheet, QWidget* host) {
  // The host matters while the window is being created and is cleared right after.
  m_pChildHost = host;
  m_pParentWnd = pSheet;
  // Set for each new window, so a page that is created again also skips the reload on its first
  // activation.
  m_bFirstSetActive = TRUE;
  BOOL ok = CreateFromTemplate(pSheet, false);
  m_pChildHost = nullptr;
  return ok;
}

// --- CPropertySheet -----------------------------------------------------------------

CPropertySheet::CPropertySheet() : CDialog(0, nullptr) {}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(AfxLoadString(nIDCaption)) {
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(const char16_t* pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(pszCaption ? pszCaption : u"") {
  m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  m_pages.push_back(pPage);
  if (m_pTab) {
    auto* tabs = static_cast<QTabWidget*>(m_pTab);
    // Just a placeholder, which keeps the tab numbers in step with m_pages. The page's own window
    // is made when the tab is first activated.
    tabs->addTab(new QWidget, ToQ(pPage->GetTabTitle()));
  }
}

// An unknown page gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
  // A neighbour takes over before the page goes, without asking the leaving page to validate. If
  // it is the last one left, there is no neighbour and no page is active afterwards.
  if (nPage == m_nActive && GetPageCount() > 1) ActivatePage(nPage == 0 ? 1 : nPage - 1, FALSE);
  if (page->m_hWnd) {
    // Must come before DestroyWindow, while the handle that serves as the key is still there.
    m_changed.erase(page->m_hWnd);
    page->DestroyWindow();
  }
  m_pages.erase(m_pages.begin() + nPage);
  // Removing page 0 of three while it is active first activates page 1, and here that index drops
  // back to 0, the same page's new place.
  if (m_nActive > nPage) --m_nActive;
  else if (m_nActive == nPage) m_nActive = -1;
  if (m_pTab) {
    auto* tabs = static_cast<QTabWidget*>(m_pTab);
    // Removing a tab can change the current one; unblocked, that signal would call ActivatePage in
    // the middle of the removal.
    QSignalBlocker block(tabs);
    QWidget* w = tabs->widget(nPage);
    tabs->removeTab(nPage);
    // removeTab takes the placeholder out without deleting it.
    delete w;
    if (m_nActive >= 0) tabs->setCurrentIndex(m_nActive);
  }
  UpdateButtons();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_pages[static_cast<size_t>(i)] == pPage) return i;
  return -1;
}

int CPropertySheet::GetActiveIndex() const {
  // Until a page is active, the answer is the page the sheet will open with.
  if (m_hWnd && m_nActive >= 0) return m_nActive;
  return static_cast<int>(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    // Without a window the choice is just remembered; OnInitDialog uses it later.
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  return ActivatePage(nPage, TRUE);
}

void CPropertySheet::SetTitle(const char16_t* text, UINT nStyle) {
  m_strCaption = text ? text : u"";
  if (nStyle & PSH_PROPTITLE) m_strCaption = u"Properties for " + m_strCaption;
  if (m_hWnd) GetWidget()->setWindowTitle(ToQ(m_strCaption));
}

CWnd* CPropertySheet::GetTabControl() const { return m_pTab ? CWnd::FromHandle(reinterpret_cast<HWND>(m_pTab)) : nullptr; }

LRESULT CPropertySheet::NotifyPage(CPropertyPage* page, UINT code, LPARAM lParam) {
  if (!page || !page->m_hWnd) return 0;
  // The notification starts with an NMHDR, which is what OnNotify reads through lParam. It may
  // live on the stack because SendMessage returns after the page has handled it.
  PSHNOTIFY n{{m_hWnd, 0, code}, lParam};
  return page->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

BOOL CPropertySheet::ActivatePage(int nPage, BOOL bKillCurrent) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  if (nPage == m_nActive) return TRUE;
  CPropertyPage* old = GetPage(m_nActive);
  // The page being left validates itself; a failure keeps it.
  if (bKillCurrent && old && old->m_hWnd && NotifyPage(old, PSN_KILLACTIVE) != 0) {
    // After a click the tab control already shows the new tab, so it is put back to match the page
    // that stayed.
    if (m_pTab) {
      QSignalBlocker block(m_pTab);
      static_cast<QTabWidget*>(m_pTab)->setCurrentIndex(m_nActive);
    }
    return FALSE;
  }
  CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
  // m_nActive is still the old page here, so a failed creation leaves the sheet's idea of the
  // active page unchanged.
  if (!page->m_hWnd) {
    if (!page->CreatePageWindow(this, GetWidget())) return FALSE;
    page->GetWidget()->setGeometry(ToQRect(m_rcPage));
    page->SendMessage(WM_INITDIALOG, 0, 0);
  }
  // Sent before the page is shown, so its controls are refreshed by the time they appear.
  NotifyPage(page, PSN_SETACTIVE);
  // The page and the tab control are siblings in the sheet; the page must lie above it to be seen.
  page->GetWidget()->raise();
  page->GetWidget()->show();
  if (old && old != page && old->m_hWnd) old->GetWidget()->hide();
  m_nActive = nPage;
  if (m_pTab) {
    QSignalBlocker block(m_pTab);
    static_cast<QTabWidget*>(m_pTab)->setCurrentIndex(nPage);
  }
  UpdateButtons();
  AfxMarkIdleDirty();
  return TRUE;
}

BOOL CPropertySheet::ApplyAll(BOOL bClosing) {
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[static_cast<size_t>(i)];
    if (!page->m_hWnd) continue;   // a page never shown has nothing to apply
    LRESULT r = NotifyPage(page, PSN_APPLY, bClosing);
    // Shows the page that refused, without validating the current one. The pages before it have
    // already been applied, those after it are not asked, and m_changed stays as it was.
    if (r == PSNRET_INVALID) ActivatePage(i, FALSE);
    if (r == PSNRET_INVALID || r == PSNRET_INVALID_NOCHANGEPAGE) return FALSE;
  }
  m_changed.clear();
  UpdateButtons();
  return TRUE;
}

BOOL CPropertySheet::PressButton(int nButton) {
  CPropertyPage* active = GetPage(m_nActive);
  switch (nButton) {
    case PSBTN_OK:
    case PSBTN_APPLYNOW: {
      // By default this moves the active page's controls into its members, so it has to succeed
      // before any page is told to apply.
      if (active && NotifyPage(active, PSN_KILLACTIVE) != 0) return FALSE;
      if (!ApplyAll(nButton == PSBTN_OK)) return FALSE;
      if (nButton == PSBTN_OK) EndSheet(IDOK);
      else if (active) NotifyPage(active, PSN_SETACTIVE);   // the page is current again
      return TRUE;
    }
    case PSBTN_CANCEL: {
      // The active page alone can refuse the Cancel; after that, each page with a window gets
      // PSN_RESET.
      if (active && NotifyPage(active, PSN_QUERYCANCEL) != 0) return FALSE;
      // Walks over a copy, so a handler that adds or removes pages does not upset the loop.
      for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages)) NotifyPage(page, PSN_RESET);
      EndSheet(IDCANCEL);
      return TRUE;
    }
    case PSBTN_HELP:
      NotifyPage(active, PSN_HELP);
      return TRUE;
    default: return FALSE;
  }
}

void CPropertySheet::EndSheet(int nResult) {
  // A modeless sheet has no modal loop to end, so its window is destroyed directly.
  if (m_bModeless) DestroyWindow();
  else EndDialog(nResult);
}

void CPropertySheet::OnDestroy() {
  // The tab control goes with the window. m_pages is kept, so the sheet can be created again.
  m_pTab = nullptr;
  m_nActive = -1;
  m_changed.clear();
}

void CPropertySheet::OnOK() { PressButton(PSBTN_OK); }
void CPropertySheet::OnCancel() { PressButton(PSBTN_CANCEL); }

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CDialog::OnCommand(wParam, lParam)) return TRUE;
  UINT id = LOWORD(static_cast<DWORD>(wParam));
  int code = HIWORD(static_cast<DWORD>(wParam));
  if (code != BN_CLICKED) return FALSE;
  // The click counts as handled even if a page refused, hence TRUE whatever PressButton returned.
  if (id == ID_APPLY_NOW) return PressButton(PSBTN_APPLYNOW), TRUE;
  if (id == IDHELP) return PressButton(PSBTN_HELP), TRUE;
  return FALSE;
}

void CPropertySheet::UpdateButtons() {
  if (!m_hWnd) return;
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(!m_changed.empty());
  if (CWnd* help = GetDlgItem(IDHELP)) {
    CPropertyPage* active = GetPage(m_nActive);
    help->EnableWindow(active && (active->m_psp.dwFlags & PSP_HASHELP));
  }
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PSM_CHANGED:
      // A page is held once however often it reports a change, so a single PSM_UNCHANGED takes it
      // out again.
      m_changed.insert(reinterpret_cast<HWND>(wParam));
      UpdateButtons();
      return TRUE;
    case PSM_UNCHANGED:
      m_changed.erase(reinterpret_cast<HWND>(wParam));
      UpdateButtons();
      return TRUE;
    case PSM_QUERYSIBLINGS:
      for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages)) {
        if (!page->m_hWnd) continue;
        // The first nonzero answer ends the query. The asking page is among those asked, and pages
        // without a window are passed over.
        if (LRESULT r = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return r;
      }
      return 0;
    case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(m_pTab);
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* p = GetPage(m_nActive);
      return p ? reinterpret_cast<LRESULT>(p->m_hWnd) : 0;
    }
    case PSM_SETCURSEL: return SetActivePage(static_cast<int>(wParam));
    case PSM_APPLY: return PressButton(PSBTN_APPLYNOW);
    case PSM_PRESSBUTTON: return PressButton(static_cast<int>(wParam));
    case PSM_CANCELTOCLOSE:
      // For changes that can no longer be undone: Cancel is greyed and OK just closes.
      if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
      if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(u"Close");
      return 0;
    default: return CDialog::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CPropertySheet::CreateFromTemplate(CWnd* pParent, bool modal) {
  m_bModal = modal;
  m_nActive = -1;
  m_changed.clear();
  // The pages' font decides the units; the sheet is as large as its largest page.
  const CDlgTemplate* first = nullptr;
  int cx = 0, cy = 0;
  for (CPropertyPage* p : m_pages) {
    if (m_psh.dwFlags & PSH_HASHELP) p->m_psp.dwFlags |= PSP_HASHELP;
    const CDlgTemplate* t = AfxGetResources().FindDialog(p->GetTemplateID());
    if (!t) continue;
    if (!first) first = t;
    // Width and height are taken separately: pages of 200 x 100 and 180 x 150 units make an area
    // of 200 x 150.
    cx = std::max(cx, t->cx);
    cy = std::max(cy, t->cy);
  }
  CDlgTemplate font;
  if (first) {
    font.fontSize = first->fontSize;
    font.fontFace = first->fontFace;
  }
  UseTemplateFont(font);
  if (!CWnd::CreateEx(0, nullptr, nullptr, 0, RECT{0, 0, 0, 0}, nullptr, 0)) return FALSE;
  QWidget* dlg = GetWidget();
  // The window flags are passed along because setParent without them would turn the dialog into an
  // embedded child.
  if (pParent && pParent->m_hWnd) dlg->setParent(pParent->GetWidget()->window(), dlg->windowFlags());
  CFont f;
  // Takes tenths of a point, so size 8 is passed as 80.
  f.CreatePointFont(font.fontSize * 10, font.fontFace);
  dlg->setFont(f.GetQFont());
  dlg->setWindowTitle(ToQ(m_strCaption));

  // The tab control, 7 units from the edges; the pages inside it below the tabs.
  auto* tabs = new QTabWidget(dlg);
  tabs->setProperty("fenraCtrlId", static_cast<int>(AFX_IDC_TAB_CONTROL));
  tabs->setFocusPolicy(Qt::TabFocus);
  for (CPropertyPage* p : m_pages) tabs->addTab(new QWidget, ToQ(p->GetTabTitle()));
  m_pTab = tabs;
  CRect page = MapDialogRect(RECT{0, 0, cx, cy});
  int mx = MapDialogRect(RECT{0, 0, 7, 7}).right, my = MapDialogRect(RECT{0, 0, 7, 7}).bottom;
  int tabH = tabs->tabBar()->sizeHint().height();
  CRect unit = MapDialogRect(RECT{0, 0, 50, 14});
  int gap = MapDialogRect(RECT{0, 0, 4, 4}).right;
  // Narrow pages: the sheet is at least as wide as its whole button row.
  const int rowWidth = 4 * unit.Width() + 3 * gap;
  // The 8 is a 4-pixel rim on both sides. With margins of 10, tabs 24 high and a 300 x 200 page,
  // the tab control spans (10, 10) to (318, 242) and m_rcPage (14, 38) to (314, 238), if the
  // button row is not wider.
  CRect tabRect(mx, my, mx + std::max(page.Width() + 8, rowWidth), my + tabH + page.Height() + 8);
  tabs->setGeometry(ToQRect(tabRect));
  m_rcPage = CRect(tabRect.left + 4, tabRect.top + tabH + 4, tabRect.left + 4 + page.Width(), tabRect.top + tabH + 4 + page.Height());
  // Connected after the tabs are added, since adding the first one already signals a change and
  // would activate a page too early.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int index) {
    if (IsLiveWnd(this) && m_hWnd) ActivatePage(index, TRUE);
  });

  // The button row, right-aligned under the tab control: OK, Cancel, Apply, Help.
  struct Btn {
    UINT id;
    const char16_t* text;
    DWORD style;
    bool shown;
  };
  const Btn buttons[] = {{IDOK, u"OK", BS_DEFPUSHBUTTON, true},
                         {IDCANCEL, u"Cancel", BS_PUSHBUTTON, true},
                         {ID_APPLY_NOW, u"&Apply", BS_PUSHBUTTON, !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                         {IDHELP, u"Help", BS_PUSHBUTTON, (m_psh.dwFlags & PSH_HASHELP) != 0}};
  int shown = 0;
  for (const Btn& b : buttons) shown += b.shown;
  // Three buttons 75 wide with gaps of 6 and a right edge at 318 start at 318 - 225 - 12 = 81, and
  // the last one ends exactly at 318.
  int x = tabRect.right - shown * unit.Width() - (shown - 1) * gap;
  int y = tabRect.bottom + my;
  for (const Btn& b : buttons) {
    CDlgItemTemplate t;
    t.cls = u"BUTTON";
    t.text = b.text;
    t.id = b.id;
    t.style = b.style;
    // Buttons that are not shown are created as well but take no place in the row.
    QWidget* w = AfxMakeDialogControl(t, dlg);
    w->setGeometry(x, y, unit.Width(), unit.Height());
    if (b.shown) x += unit.Width() + gap;
    else w->hide();
    // Nothing has changed yet; UpdateButtons enables it once a page reports a change.
    if (b.id == ID_APPLY_NOW) w->setEnabled(false);
  }
  int width = tabRect.right + mx;
  // A modeless sheet hides the whole button row, so its height ends one margin below the tab
  // control.
  int height = m_bModeless ? tabRect.bottom + my : y + unit.Height() + my;
  if (m_bModeless)
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), ID_APPLY_NOW, IDHELP})
      if (CWnd* b = GetDlgItem(static_cast<int>(id))) b->ShowWindow(SW_HIDE);
  // A sheet keeps its size, as a dialog without a size grip does.
  AfxFixWindowSize(dlg, width, height);
  return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
  int start = static_cast<int>(m_psh.nStartPage);
  // A start page out of range falls back to the first. With no pages at all, ActivatePage refuses
  // and the sheet stays empty.
  if (start < 0 || start >= GetPageCount()) start = 0;
  ActivatePage(start, FALSE);
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  m_bModeless = FALSE;
  INT_PTR r = CDialog::DoModal();
  // The window is gone by now, so the pointer to its tab control must not be kept.
  m_pTab = nullptr;
  m_nActive = -1;
  return r;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD) {
  m_bModeless = TRUE;
  m_pParentWnd = pParentWnd;
  if (!CreateFromTemplate(pParentWnd, false)) return FALSE;
  // Activates the start page through OnInitDialog before the sheet is shown. A handler may also
  // close the sheet here, which is why m_hWnd is checked again below.
  SendMessage(WM_INITDIALOG, 0, 0);
  // A style of -1 asks for the default, which is a visible sheet; otherwise WS_VISIBLE decides and
  // the caller may show it later.
  if (m_hWnd && (dwStyle == static_cast<DWORD>(-1) || (dwStyle & WS_VISIBLE))) GetWidget()->show();
  return m_hWnd != nullptr;
}
