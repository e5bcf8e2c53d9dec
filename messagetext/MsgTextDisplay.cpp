/*
 * Shows a document's message text blocks as LCD pages in a property sheet, one page per block,
 * sorted by priority. The sheet's constructor builds the pages and copies the cell texts; a page
 * copies the block's elements later, when its own window opens. Pages keep the block's number
 * instead of a pointer and look the block up again when needed, so a block that is gone yields
 * null. ShowTopMessage moves the front page as messages change. InstallMessageTextDisplay has to
 * run first for the view to create sheets of this kind.
 */
#include "messagetext/MsgTextDisplay.h"

#include <algorithm>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "messagetext/ValuePopup.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/TextClass.h"

// One switch for all pages, flipped by OnDetails and passed to a page's grid when its window
// opens.
BOOL g_bDisplayDesign = TRUE;

// Falls back to the English text when another language is set or the Chinese table lacks the key.
CString ChineseOr(UINT nKey, const CString& english) {
  CString zh;
  if (g_nUILanguage == UI_LANGUAGE_CHINESE && AfxGetResources().LoadString(nKey, zh, "zh_CN")) return zh;
  return english;
}

namespace {


// Ctrl with these letters copies, cuts, pastes, undoes, redoes and selects
// all: the focus window's own keys.
bool IsEditLetter(WPARAM k) { return k == 'C' || k == 'X' || k == 'V' || k == 'Z' || k == 'Y' || k == 'A'; }

constexpr COLORREF kLcdBack = RGB(85, 157, 85);
constexpr COLORREF kLcdText = RGB(255, 0, 0);

// The key of the Chinese table whose text is "Message text".
constexpr UINT kMessageTextKey = 1352;

class CDisplayFactory : public CMessageTextSheetFactory {
 public:
  CMessageTextSheet* NewMessageTextSheet(CFenraView* pView, const CString& strCaption) override {
    return new CAllDisplayMsgTxts(ChineseOr(kMessageTextKey, strCaption), pView, 0);
  }
};

}  // namespace

// Returns references to strings that live until the program ends. Page titles keep a bare pointer
// into them, so a temporary string would not do here.
const CString& PriorityCaption(int nPriority) {
  static const std::vector<CString> captions = [] {
    std::vector<CString> v;
    for (int i = 0; i <= MESSAGE_PRIORITY_LAST; ++i) v.push_back(CString::Formatted(u"%d", i));
    return v;
  }();
  static const CString unset(u"-");
  return IsMessagePriority(nPriority) ? captions[static_cast<size_t>(nPriority)] : unset;
}

void InstallMessageTextDisplay() {
  // Static, because the view class is given its address and may use it long after this function
  // returns.
  static CDisplayFactory factory;
  PriorityCaption(0);
  CFenraView::SetMessageTextSheetFactory(&factory);
}

// Tells which keys belong to the main window although the sheet has the focus: F1 to F12, and Ctrl
// with a letter other than the editing ones.
BOOL IsFrameKey(const MSG& msg) {
  const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (msg.wParam >= VK_F1 && msg.wParam <= VK_F12) return TRUE;
      return bCtrl && msg.wParam >= 'A' && msg.wParam <= 'Z' && !IsEditLetter(msg.wParam);
    // With Ctrl held, a letter arrives as the control code 1 to 26. Ctrl+S comes as 19, and 'A' +
    // 18 gives back 'S'; Ctrl+C comes as 3 and is left to the focus window.
    case WM_CHAR: return bCtrl && msg.wParam >= 1 && msg.wParam <= 26 && !IsEditLetter('A' + msg.wParam - 1);
    default: return FALSE;
  }
}

// ---- the page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMsgTxtDisplay, CPropertyPage)
  ON_BN_CLICKED(IDC_DISPLAY_DETAILS, &CMsgTxtDisplay::OnDetails)
  ON_COMMAND(ID_EDIT_COPY, &CMsgTxtDisplay::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CMsgTxtDisplay::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CMsgTxtDisplay::OnEditPaste)
END_MESSAGE_MAP()

CMsgTxtDisplay::CMsgTxtDisplay(CFenraView* pView) : CPropertyPage(IDD_MSGTEXT_DISPLAY), m_pView(pView) {}

// The window has to go while this class is still whole; in a base class destructor the OnDestroy
// override here would no longer be reached.
CMsgTxtDisplay::~CMsgTxtDisplay() {
  if (m_hWnd) DestroyWindow();
}

BOOL CMsgTxtDisplay::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CRect rc;
  GetClientRect(&rc);
  m_sizeClient = CSize(rc.Width(), rc.Height());
  if (g_nUILanguage == UI_LANGUAGE_CHINESE)
    for (UINT nID : {IDC_DISPLAY_GROUP, IDC_DISPLAY_DETAILS}) {
      CString zh;
      if (AfxGetResources().LoadDialogText(IDD_MSGTEXT_DISPLAY, nID, zh, "zh_CN")) SetDlgItemText(static_cast<int>(nID), zh);
    }
  m_Grid.SubclassDlgItem(IDC_MESSAGE_GRID, this);
  m_Grid.m_nOwnerKind = GRID_OWNER_DISPLAY;
  m_Grid.EnableDragAndDrop(FALSE);
  m_Grid.m_DefaultCell.SetBackColour(RGB(255, 255, 224));

  m_Grid.ClearGrid();
  m_Grid.m_bEditable = FALSE;
  m_Grid.SetRowCount(ROWS);
  m_Grid.SetColumnCount(COLUMNS);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(1);
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      CGridItem item;
      item.row = r;
      item.col = c;
      item.mask = GIM_TEXT | GIM_BKCLR | GIM_FGCLR;
      item.strText = m_strCells[r][c];
      item.crBkClr = kLcdBack;
      item.crFgClr = kLcdText;
      m_Grid.SetItem(&item);
    }
  // A double-width character keeps its pair of cells (a last column cut in
  // half shows nothing of it).
  for (int r = 1; r < ROWS; ++r)
    for (int c = 1; c < COLUMNS; ++c) {
      const CString& t = m_strCells[r][c];
      if (t.IsEmpty() || t[0] < 0x80 || ClassifyTextChar(t[0]) != 1) continue;
      if (c + 1 < COLUMNS) {
        m_Grid.SetItemState(r, c, m_Grid.GetItemState(r, c) | GCS_WIDE_LEFT);
        m_Grid.SetItemState(r, c + 1, m_Grid.GetItemState(r, c + 1) | GCS_WIDE_RIGHT);
        // Steps over the right half, so that whatever text its cell holds is not taken for a
        // character of its own.
        ++c;
      } else {
        m_Grid.SetItemText(r, c, u"");
      }
    }
  m_Grid.AutoSize();

  m_Grid.m_bEnableSelection = TRUE;
  m_Grid.EnableColumnReorder(FALSE);
  m_Grid.EnableDragRowMode(FALSE);
  // The LCD opens with nothing marked: the first cell is the focus cell, not
  // a selection shown in the highlight colour over the display.
  m_Grid.SetFocusCell(1, 1);
  // The hidden headers and the final fit must come before CopyWidgets, which turns cell positions
  // into pixel rectangles.
  m_Grid.SetRowHeight(0, 0);
  m_Grid.SetColumnWidth(0, 0);
  m_Grid.ExpandToFit(FALSE);

  if (m_pView) {
    InitParameterNames();
    CFenraDoc* pDoc = m_pView->GetDocument();
    // A number that finds no block, or a block of another kind, gives null, and the page shows its
    // texts without elements.
    if (auto* pBlock = pDoc ? dynamic_cast<CBlockMSGTEXT*>(pDoc->FindBlockByNumber(m_nBlockId)) : nullptr)
      CopyWidgets(pBlock);
    SetTimer(TIMER_MSG_REFRESH, MSG_REFRESH_MS);
  }
  m_Grid.SetWidgetView(m_pView, g_bDisplayDesign);
  m_Grid.m_bDisplayMode = TRUE;
  return TRUE;
}

// Gives both grid lists separate copies of the block's elements, so selection and rectangles set
// for the display do not reach the document.
void CMsgTxtDisplay::CopyWidgets(CBlockMSGTEXT* pBlock) {
  for (int line = 0; line < CBlockMSGTEXT::WIDGET_LINES; ++line) {
    const auto& source = pBlock->m_aWidgets[line];
    for (CObArray* lists : {m_Grid.m_arLineWidgetsCS1, m_Grid.m_arLineWidgets}) {
      CObArray& list = lists[line];
      // The size is set first so that index i matches the block's list. Elements skipped below
      // leave a null entry, and code walking these lists must test for it.
      list.SetSize(source.GetSize());
      for (INT_PTR i = 0; i < source.GetSize(); ++i) {
        const CWidget* pSource = source[i];
        // One that lies on no cell of the LCD cannot be placed (opening and
        // pasting leave it out); every other one shows.
        if (!pSource || !pSource->IsOnLcd()) continue;
        auto* pCopy = new CWidget();
        pSource->CopyTo(pCopy);
        pCopy->m_bSelected = FALSE;
        pCopy->m_rect = ElementRect(*pCopy);
        list.SetAt(i, pCopy);
      }
    }
  }
}

// Computes an element's pixels even where it runs past the last column. Supposing 13 columns, an
// element at column 11 with width 4 is measured over 11 and 12, and its right edge is then moved
// by 11 + 4 - 1 - 12 = 2 cell widths. A column below 1 or a range the grid cannot measure gives an
// empty rectangle.
RECT CMsgTxtDisplay::ElementRect(const CWidget& w) const {
  // The lines it covers, and the last column of this grid as the width of
  // every cell past it (the display shows no further column).
  const int nLines = GetWidgetLineCount(w.m_nKind);
  const int nWidth = std::max(w.m_nWidth, 1);
  const int nFirst = std::min(w.m_nColumn, COLUMNS - 1);
  const int nLast = std::min(w.m_nColumn + nWidth - 1, COLUMNS - 1);
  RECT rc;
  if (w.m_nColumn < 1 ||
      !m_Grid.GetCellRangeRect(CGridCellRange(w.m_nLine, nFirst, std::min(w.m_nLine + nLines - 1, ROWS - 1), nLast), &rc))
    return RECT{0, 0, 0, 0};
  const int cw = m_Grid.GetColumnWidth(COLUMNS - 1);
  if (w.m_nColumn >= COLUMNS) {
    // Wholly past the last column: where it would lie, outside the LCD.
    rc.left = rc.right + 1 + (w.m_nColumn - COLUMNS) * cw;
    // The right edge belongs to the rectangle, hence the - 1 here and the + 1 when the left edge
    // is set.
    rc.right = rc.left + nWidth * cw - 1;
  } else {
    rc.right += (w.m_nColumn + nWidth - 1 - nLast) * cw;
  }
  return rc;
}

void CMsgTxtDisplay::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != TIMER_MSG_REFRESH) {
    CPropertyPage::OnTimer(nIDEvent);
    return;
  }
  m_Grid.Invalidate(TRUE);
}

// With a value popup open, the button just closes it; the display changes over on the next press.
void CMsgTxtDisplay::OnDetails() {
  if (m_Grid.m_pValuePopup) m_Grid.CloseValuePopup(FALSE);
  else g_bDisplayDesign = !g_bDisplayDesign;
  m_Grid.Invalidate(TRUE);
}

BOOL CMsgTxtDisplay::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // Enter moves on as Tab does; it never applies or closes anything.
    CWnd* pFocus = CWnd::GetFocus();
    // The grid gets Tab as a key message so that it can move between its own cells or elements,
    // while other controls pass the focus on.
    if (pFocus == &m_Grid) {
      m_Grid.SendMessage(WM_KEYDOWN, VK_TAB, pMsg->lParam);
    } else if (CWnd* pNext = GetNextDlgTabItem(pFocus)) {
      pNext->SetFocus();
    }
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CMsgTxtDisplay::OnKillActive() {
  if (m_Grid.m_pValuePopup) m_Grid.CloseValuePopup(FALSE);
  return CPropertyPage::OnKillActive();
}

void CMsgTxtDisplay::OnDestroy() {
  CPropertyPage::OnDestroy();
  KillTimer(TIMER_MSG_REFRESH);
  // The window can be destroyed without the page being deactivated first, so the popup is closed
  // here as well as in OnKillActive.
  if (m_Grid.m_pValuePopup) m_Grid.CloseValuePopup(FALSE);
}

// ---- the sheet --------------------------------------------------------------------------

CAllDisplayMsgTxts::CAllDisplayMsgTxts(const char16_t* pszCaption, CFenraView* pView, UINT nFirstPage)
    : CPropertySheet(pszCaption, nullptr, nFirstPage), m_pView(pView) {
  BuildPages();
}

CAllDisplayMsgTxts::~CAllDisplayMsgTxts() {
  // Set before DestroyWindow, which leads to PostNcDestroy; without the flag a modeless sheet
  // would delete itself a second time there.
  m_bDestructing = TRUE;
  if (m_hWnd) DestroyWindow();
  // The sheet owns its pages. Going from the last to the first keeps the remaining indexes valid
  // while pages are removed.
  for (int i = GetPageCount() - 1; i >= 0; --i) {
    CPropertyPage* pPage = GetPage(i);
    RemovePage(i);
    delete pPage;
  }
}

// An insertion sort with rising priority values. Blocks of equal priority keep their document
// order: priorities 5, 2, 5, 0 become 0, 2, first 5, second 5. Without a view or document the list
// is empty.
std::vector<CBlockMSGTEXT*> CAllDisplayMsgTxts::MessagesByPriority(CFenraView* pView) {
  std::vector<CBlockMSGTEXT*> list;
  CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
  if (!pDoc) return list;
  for (CObject* p : pDoc->m_blockList) {
    auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(p);
    if (!pMsg) continue;
    // Before the first listed block of a higher priority.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const CBlockMSGTEXT* q) { return MessagePriority(*q) > MessagePriority(*pMsg); });
    list.insert(it, pMsg);
  }
  return list;
}

// Runs in the constructor, so the pages exist before the sheet window is created. The cell texts
// are a snapshot of that moment, and m_pCurPage ends on the last page, the one with the highest
// priority value.
void CAllDisplayMsgTxts::BuildPages() {
  for (CBlockMSGTEXT* pMsg : MessagesByPriority(m_pView)) {
    auto* pPage = new CMsgTxtDisplay(m_pView);
    pPage->m_nBlockId = pMsg->m_nId;
    for (int r = 0; r < CMsgTxtDisplay::ROWS; ++r)
      for (int c = 0; c < CMsgTxtDisplay::COLUMNS; ++c) pPage->m_strCells[r][c] = pMsg->m_strCell[r][c];
    pPage->m_psp.dwFlags |= PSP_USETITLE;
    pPage->m_psp.pszTitle = PriorityCaption(MessagePriority(*pMsg)).GetString();
    AddPage(pPage);
    m_pCurPage = pPage;
  }
}

CBlockMSGTEXT* CAllDisplayMsgTxts::MessageOf(const CMsgTxtDisplay* pPage) const {
  CFenraDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
  return pDoc && pPage ? dynamic_cast<CBlockMSGTEXT*>(pDoc->FindBlockByNumber(pPage->m_nBlockId)) : nullptr;
}

BOOL CAllDisplayMsgTxts::CreateSheetWindow(CFenraView* pView) {
  return Create(pView, static_cast<DWORD>(-1), 0);
}

BOOL CAllDisplayMsgTxts::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // Every enabled message's page in turn: the last in priority order stays in front.
  for (int i = 0; i < GetPageCount(); ++i) {
    CBlockMSGTEXT* pMsg = MessageOf(GetDisplayPage(i));
    if (pMsg && pMsg->m_nPinValue[0] != 0) SetActivePage(i);
  }
  return TRUE;
}

// Priorities are read afresh from the blocks. For nChange 1 the top page comes forward only if the
// changed message has the top priority: with 7 showing, a message of priority 3 does not displace
// it. For nChange 2 the page gives way only if it is in front and its message has m_nOptA at 0.
void CAllDisplayMsgTxts::ShowTopMessage(int nChange, int nBlockId) {
  // The highest priority on (or awaiting acknowledgement); a later page wins a tie.
  int nFound = 0, nTop = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    CBlockMSGTEXT* pMsg = MessageOf(GetDisplayPage(i));
    if (!pMsg || (pMsg->m_nOutput == 0 && pMsg->m_nOptA == 0)) continue;
    if (MessagePriority(*pMsg) >= nTop) {
      nTop = MessagePriority(*pMsg);
      nFound = i;
    }
  }
  CFenraDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
  auto* pChanged = pDoc ? dynamic_cast<CBlockMSGTEXT*>(pDoc->FindBlockByNumber(nBlockId)) : nullptr;
  // The second test catches a sheet without pages, where nFound is still 0 and so is the count.
  if (!pChanged || nFound >= GetPageCount()) return;
  if (nChange == 1) {
    if (MessagePriority(*pChanged) == nTop) SetActivePage(nFound);
  } else if (nChange == 2 && pChanged->m_nOptA == 0) {
    auto* pActive = static_cast<CMsgTxtDisplay*>(GetActivePage());
    if (pActive && pActive->m_nBlockId == nBlockId) SetActivePage(nFound);
  }
}

// Closes the first popup found and reports whether there was one. Pages whose window has not been
// created yet are passed over.
BOOL CAllDisplayMsgTxts::CloseValuePopups() {
  for (int i = 0; i < GetPageCount(); ++i) {
    CMsgTxtDisplay* pPage = GetDisplayPage(i);
    if (pPage->m_hWnd && pPage->m_Grid.m_pValuePopup) {
      pPage->m_Grid.CloseValuePopup(FALSE);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CAllDisplayMsgTxts::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Comes before the base class handles the notification, so a popup is gone before a tab change
  // takes its page away.
  CloseValuePopups();
  return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

// The popup does not travel with the sheet by itself, so an open one on the active page is
// realigned after a move.
void CAllDisplayMsgTxts::OnMove(int x, int y) {
  CPropertySheet::OnMove(x, y);
  m_pCurPage = static_cast<CMsgTxtDisplay*>(GetActivePage());
  if (m_pCurPage && m_pCurPage->m_hWnd && m_pCurPage->m_Grid.m_pValuePopup && m_pCurPage->m_Grid.m_pFocusWidget)
    m_pCurPage->m_Grid.m_pValuePopup->Realign();
}

void CAllDisplayMsgTxts::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) {
  CPropertySheet::OnActivate(nState, pOther, bMinimized);
  // pOther is null when the activation comes from another program's window, and then nothing is
  // closed.
  if (nState == WA_INACTIVE || !m_pView || !m_pView->IsSimulating() || !pOther) return;
  if (pOther == m_pView->m_pValueWnd || dynamic_cast<CPropertySheet*>(pOther)) m_pView->CloseAnalogValueWindow();
}

BOOL CAllDisplayMsgTxts::PreTranslateMessage(MSG* pMsg) {
  if (CPropertySheet::PreTranslateMessage(pMsg)) return TRUE;
  if (!IsFrameKey(*pMsg)) return FALSE;
  // The main window translates them (it may end the simulation, and this
  // sheet with it: nothing of it is used after).
  CWnd* pMain = AfxGetMainWnd();
  // The test against this keeps the sheet from calling its own PreTranslateMessage without end
  // should it be the main window.
  return pMain && pMain != this && pMain->PreTranslateMessage(pMsg);
}

void CAllDisplayMsgTxts::PostNcDestroy() {
  CPropertySheet::PostNcDestroy();
  // The view's pointer is cleared only while it still names this sheet, so a newer sheet stays
  // registered.
  if (m_pView && m_pView->m_pMsgTextSheet == this) m_pView->m_pMsgTextSheet = nullptr;
  // Must remain the last statement, since no member may be touched after it. A modal sheet belongs
  // to its caller and is not deleted here.
  if (IsModeless() && !m_bDestructing) delete this;
}
