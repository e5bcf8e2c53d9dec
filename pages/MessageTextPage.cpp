/*
 * Runs what both message text pages share: the grid of cells, the elements lying on it, and the
 * lists of priorities, blocks and parameters. OnInitDialog fetches the view and attaches the grid;
 * FillLists and LoadWidgets build on both, and StoreWidgets takes the elements back to the block.
 * Elements are copied in both directions, so page and block each delete their own. The block list
 * holds text alone, and a chosen block is found again through the number after the B. Without a
 * view there is no document, and the lists stay empty.
 */
#include "pages/MessageTextPage.h"

#include <algorithm>
#include <cwctype>
#include <utility>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockTypes.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "messagetext/IoStatusNameDlg.h"
#include "messagetext/MessageInsert.h"
#include "messagetext/WidgetDialogs.h"
#include "messagetext/core/ParamCatalogue.h"
#include "pages/core/MessageTextRules.h"
#include "platform/ui/Clipboard.h"
#include "shell/AIFilterDlg.h"
#include "shell/core/Catalogue.h"
#include "shell/core/TextClass.h"

namespace {

constexpr UINT IDC_PRIORITY = 1118;
constexpr UINT IDC_ACKNOWLEDGE = 1068;
constexpr UINT IDC_BLOCK_LIST = 1120;
constexpr UINT IDC_PARAM_LIST = 1122;
constexpr UINT IDC_GENERAL_LIST = 1124;
constexpr UINT IDC_INSERT = 1121;
constexpr UINT IDC_SIZE_GRIP = 1126;
constexpr COLORREF kLcdBack = 0x559D55;
constexpr int kRows = 5;

CListBox* List(const CWnd* pPage, UINT nId) { return static_cast<CListBox*>(pPage->GetDlgItem(static_cast<int>(nId))); }
// Skips the first character and reads digits until something else comes: "B12 Timer" gives 12, and
// a text without digits there gives 0.
int NumberAfterB(const CString& text) {
  int n = 0;
  for (int i = 1; i < text.GetLength() && std::iswdigit(static_cast<wint_t>(text[i])); ++i) n = n * 10 + (text[i] - u'0');
  return n;
}

}  // namespace

// The list owns its elements. Null slots do no harm, since deleting a null pointer has no effect.
void ClearWidgetList(CObArray& list) {
  for (CObject* p : list) delete p;
  list.RemoveAll();
}

// Keeps each element at its index, so gaps in the source become null slots in the copy. What the
// target already holds at an index is replaced without being deleted, so the target has to be
// empty beforehand.
void CopyWidgetList(const CObArray& from, CObArray& to) {
  for (int i = 0; i < from.GetSize(); ++i) {
    const auto* w = static_cast<const CWidget*>(from[i]);
    if (!w) continue;
    auto* copy = new CWidget;
    w->CopyTo(copy);
    copy->m_bSelected = FALSE;
    if (to.GetSize() <= i) to.SetSize(i + 1);
    to.SetAt(i, copy);
  }
}

// ---- shared --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMessageTextPageBase, CBlockPage)

BEGIN_MESSAGE_MAP(CMessageTextPageBase, CBlockPage)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CMessageTextPageBase::OnUpdateEditCopyCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CMessageTextPageBase::OnUpdateEditCopyCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CMessageTextPageBase::OnUpdateEditPaste)
END_MESSAGE_MAP()

void CMessageTextPageBase::OnUpdateEditCopyCut(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_Grid.GetSelectedCells().empty()); }

void CMessageTextPageBase::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  COleDataObject data;
  pCmdUI->Enable(data.AttachClipboard() && data.IsDataAvailable(CF_UNICODETEXT));
}

CMessageTextPageBase::CMessageTextPageBase(UINT nTemplate) : CBlockPage(nTemplate) {}

// The page deletes the elements of all three sets. This relies on no element standing in two of
// them, as it would be deleted twice. The grid's focus pointer may name one of them, so it is
// cleared as well.
CMessageTextPageBase::~CMessageTextPageBase() {
  for (CObArray* sets : {m_Grid.m_arLineWidgets, m_Grid.m_arLineWidgetsCS1, m_Grid.m_arLineWidgetsCS2})
    for (int k = 0; k < GRID_LCD_LINES; ++k) ClearWidgetList(sets[k]);
  m_Grid.m_pFocusWidget = nullptr;
}

CFenraDoc* CMessageTextPageBase::Document() const { return m_pView ? m_pView->GetDocument() : nullptr; }

// Null when there is no document, no block with this number, or a block of another class.
CBlockMSGTEXT* CMessageTextPageBase::MessageBlock() const {
  CFenraDoc* pDoc = Document();
  return pDoc ? dynamic_cast<CBlockMSGTEXT*>(pDoc->FindBlockByNumber(m_nBlockId)) : nullptr;
}

// In the table 0 means free, 1 taken and 2 the block's own. With other blocks at 0 and 2 and this
// one at 3, the result is 1 and 3 to 15, provided pbUsed marks nothing else. An own priority of 18
// is added after 15. A null pbUsed counts as nothing used.
CArray<int, int> CMessageTextPageBase::OfferedPriorities(const CFenraDoc* pDoc, const int* pbUsed, int nOwnBlockId) {
  int table[16] = {};
  for (int i = 0; i < 16; ++i) table[i] = pbUsed ? pbUsed[i] : 0;
  // The priorities of the other message texts are taken; the block's own is
  // offered, also one past these (read from a device).
  int nOwn = -1;
  if (pDoc)
    for (CObject* p : pDoc->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType != BLOCK_TYPE_MSGTEXT) continue;
      const int nPriority = MessagePriority(*b);
      if (b->m_nId == nOwnBlockId) nOwn = nPriority;
      else if (nPriority < 16) table[nPriority] = 1;
    }
  // Comes after the loop, so that the own priority is offered even when pbUsed or another block
  // has marked it as taken.
  if (nOwn >= 0 && nOwn < 16) table[nOwn] = 2;
  CArray<int, int> offered;
  for (int i = 0; i < 16; ++i)
    if (table[i] != 1) offered.Add(i);
  if (nOwn >= 16) offered.Add(nOwn);
  return offered;
}

// The class is tested first: a time or analog block is listed whatever its type number. The
// exclusion of 847, and of 855 on the newer page, therefore concerns blocks of other classes only.
BOOL CMessageTextPageBase::ListsBlock(const CBlockObj* b, BOOL bOlderSeries) {
  const int t = b->m_nType;
  if (dynamic_cast<const CBlockTime*>(b) || dynamic_cast<const CBlockAnalog*>(b)) return TRUE;
  if ((t >= 800 && t <= 802) || t == 823) return TRUE;
  return t >= 832 && t <= 879 && t != 847 && (bOlderSeries || t != 855);
}

CGridCellPos CMessageTextPageBase::InsertTarget() const { return InsertTargetCell(m_Grid, m_Grid.GetClickDownCell()); }

void CMessageTextPageBase::DoDataExchange(CDataExchange* pDX) {
  CBlockPage::DoDataExchange(pDX);
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_ACKNOWLEDGE, m_bAcknowledge);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  // The priority: the list's entries spell the numbers.
  auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_PRIORITY));
  if (pList && pDX->m_bSaveAndValidate) {
    const int nSel = pList->GetCurSel();
    // Without a selection the earlier priority stays.
    if (nSel >= 0) {
      CString text;
      pList->GetLBText(nSel, text);
      // The entry is the bare number, and NumberAfterB skips one character, so a B is put in
      // front: "12" becomes "B12" and gives 12.
      m_nPriority = NumberAfterB(u"B" + text);
    }
  } else if (pList) {
    // SelectString takes the first entry that begins with the text. The numbers are added in
    // ascending order, so "1" is met before "10".
    pList->SelectString(-1, CString::Formatted(u"%d", m_nPriority));
  }
}

// The cells come as one array, row by row: with 25 columns, row 2 and column 3 are at index 53.
// nColumns has to be the width of the caller's array, or the rows shift.
void CMessageTextPageBase::FillGrid(const CString* pCells, int nColumns, BOOL bMarkWide) {
  m_Grid.ClearGrid();
  m_Grid.m_nAutoSizeStyle = 3;
  m_Grid.SetRowCount(kRows);
  m_Grid.SetColumnCount(nColumns);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(1);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < nColumns; ++c) {
      const CString& t = pCells[r * nColumns + c];
      // A wide character fills two cells, marked as its left and right halves. In the last column
      // there is no cell for the right half, and only the left mark is set.
      if (bMarkWide && !t.IsEmpty() && ClassifyTextChar(t[0]) == 1) {
        m_Grid.SetItemState(r, c, m_Grid.GetItemState(r, c) | GCS_WIDE_LEFT);
        if (c + 1 < nColumns) m_Grid.SetItemState(r, c + 1, m_Grid.GetItemState(r, c + 1) | GCS_WIDE_RIGHT);
      }
      m_Grid.SetItemText(r, c, t);
      m_Grid.SetItemBkColour(r, c, kLcdBack);
      m_Grid.SetItemFgColour(r, c, 0x000000);
    }
}

// The counterpart of FillGrid, with the same index rule. It stops at the smaller of the grid's and
// the array's size; starting at row and column 1 leaves the array's heading cells alone.
void CMessageTextPageBase::ReadGrid(CString* pCells, int nColumns, int nFirstRow, int nFirstCol) const {
  for (int r = nFirstRow; r < m_Grid.GetRowCount() && r < kRows; ++r)
    for (int c = nFirstCol; c < m_Grid.GetColumnCount() && c < nColumns; ++c)
      pCells[r * nColumns + c] = m_Grid.GetItemText(r, c);
}

BOOL CMessageTextPageBase::OnInitDialog() {
  CBlockPage::OnInitDialog();
  m_pView = GetView();
  CRect rc;
  GetClientRect(&rc);
  // OnSize works out its shifts from this size and does nothing while the width is negative, so it
  // has to be recorded before the controls can follow the sheet.
  m_sizeClient = CSize(rc.Width(), rc.Height());
  // The grid needs its window before the calls below, and m_pView has to be set before
  // SetWidgetView passes it on.
  m_Grid.SubclassDlgItem(IDC_MESSAGE_GRID, this);
  m_Grid.EnableDragAndDrop(TRUE);
  m_Grid.m_DefaultCell.SetBackColour(RGB(255, 255, 224));
  m_Grid.m_bEditable = TRUE;
  m_Grid.m_nMessageBlockId = m_nBlockId;
  m_Grid.SetWidgetView(m_pView, TRUE);
  m_Grid.UpdateTextContext();
  return TRUE;
}

void CMessageTextPageBase::FillLists() {
  EnableControl(IDC_INSERT, m_bInsertEnabled);
  auto* pPriority = static_cast<CComboBox*>(GetDlgItem(IDC_PRIORITY));
  CListBox* pBlocks = List(this, IDC_BLOCK_LIST);
  // Emptied before the document is looked for, so that without one the lists are empty and not
  // left over from an earlier filling.
  if (pPriority) pPriority->ResetContent();
  if (pBlocks) pBlocks->ResetContent();
  CFenraDoc* pDoc = Document();
  if (!pDoc) return;
  // The two name tables are shared and filled on first use; the lists below take their texts from
  // them.
  if (g_parameterNames.GetSize() == 0) InitParameterNames();
  if (g_mapBlockSectionTitles.IsEmpty()) InitBlockSectionTitles();
  if (pPriority) {
    const CArray<int, int> offered = OfferedPriorities(pDoc, m_pView->m_bPriorityUsed, m_nBlockId);
    for (int i = 0; i < offered.GetSize(); ++i) pPriority->AddString(CString::Formatted(u"%d", offered[i]));
    pPriority->SelectString(-1, CString::Formatted(u"%d", m_nPriority));
  }
  if (pBlocks)
    for (CObject* p : pDoc->m_blockList) {
      const auto* b = static_cast<const CBlockObj*>(p);
      if (!ListsBlock(b, IsOlderSeries())) continue;
      CString title;
      g_mapBlockSectionTitles.Lookup(static_cast<UINT>(b->m_nType), title);
      // Block 9012 appears as "B12" followed by its type's title. The selection handlers read the
      // 12 back and add 9000, so the number has to stay directly behind the B.
      pBlocks->AddString(CString::Formatted(u"B%d%s", b->m_nId - 9000, title.GetString()));
    }
  if (CListBox* pGeneral = List(this, IDC_GENERAL_LIST)) {
    pGeneral->ResetContent();
    // The positions of these entries count: GetChosenParameter uses them as positions in the
    // message text type's own parameter list.
    for (int i = 0; i < 4 && i < g_parameterNames.GetSize(); ++i) pGeneral->AddString(g_parameterNames[i]);
  }
  ApplyNameRule();
}

namespace {

// Whether the page shows an element of the block: every element on a cell of
// the LCD, whatever it names, so that one the download would refuse can be
// seen, picked and deleted (opening and pasting leave out those that name
// nothing an element may show). One before the first line or column cannot
// be placed on the grid, and stays in the block as it is.
bool ShownOnPage(const CWidget* w) { return w->IsOnLcd(); }

}  // namespace

// Fills the page's lists with copies, each in the slot it has in the block, which StoreWidgets
// relies on. The grid must already have its rows and columns, as the rectangles are taken from its
// cells.
void CMessageTextPageBase::LoadWidgets(CArray<CWidget*, CWidget*>* pFrom, CObArray* pTo) {
  for (int k = 0; k < GRID_LCD_LINES; ++k)
    for (int i = 0; i < pFrom[k].GetSize(); ++i) {
      CWidget* w = pFrom[k][i];
      if (!w || !ShownOnPage(w)) continue;
      RECT rc{0, 0, 0, 0};
      // The range includes its last cell, hence the -1: an element at column 3 with width 5 covers
      // columns 3 to 7.
      m_Grid.GetCellRangeRect(CGridCellRange(w->m_nLine, w->m_nColumn, w->m_nLine + GetWidgetLineCount(w->m_nKind) - 1,
                                             w->m_nColumn + w->m_nWidth - 1),
                              &rc);
      w->m_rect = rc;
      auto* copy = new CWidget;
      w->CopyTo(copy);
      copy->m_bSelected = FALSE;
      if (pTo[k].GetSize() <= i) pTo[k].SetSize(i + 1);
      pTo[k].SetAt(i, copy);
    }
}

// Replaces the block's shown elements by copies of the page's. Those the page did not show are
// kept and put back. The page's lists must have been loaded before this, because shown elements
// missing from them are deleted from the block.
void CMessageTextPageBase::StoreWidgets(const CObArray* pFrom, CArray<CWidget*, CWidget*>* pTo) {
  for (int k = 0; k < GRID_LCD_LINES; ++k) {
    // The block's elements that the page did not show stay, each in its slot
    // of the list.
    std::vector<std::pair<int, CWidget*>> kept;
    for (int i = 0; i < pTo[k].GetSize(); ++i) {
      CWidget* w = pTo[k][i];
      if (w && !ShownOnPage(w)) kept.emplace_back(i, w);
      else delete w;
    }
    pTo[k].RemoveAll();
    for (int i = 0; i < pFrom[k].GetSize(); ++i) {
      const auto* w = static_cast<const CWidget*>(pFrom[k][i]);
      if (!w) continue;
      auto* copy = new CWidget;
      w->CopyTo(copy);
      copy->m_bSelected = FALSE;
      if (pTo[k].GetSize() <= i) pTo[k].SetSize(i + 1);
      pTo[k][i] = copy;
    }
    // If slot 0 held a hidden element and slot 1 a shown one, the page's list has a null slot 0,
    // and the hidden one returns there. When the slot has been filled meanwhile, it is inserted
    // and the later ones move up. An index past the end is cut to the end.
    for (const auto& [i, w] : kept) {
      if (i < pTo[k].GetSize() && !pTo[k][i]) pTo[k][i] = w;
      else pTo[k].InsertAt(std::min(i, static_cast<int>(pTo[k].GetSize())), w);
    }
  }
}

// Goes through each list from the back, because RemoveAt moves the later elements down and a
// forward loop would skip one.
void CMessageTextPageBase::DropUnplacedWidgets() {
  for (CObArray& list : m_Grid.m_arLineWidgets)
    for (int i = list.GetSize() - 1; i >= 0; --i) {
      auto* w = static_cast<CWidget*>(list[i]);
      if (w && (w->m_nLine <= 0 || w->m_nColumn <= 0)) {
        // The grid must not keep pointing to an element that is about to be deleted.
        if (m_Grid.m_pFocusWidget == w) m_Grid.m_pFocusWidget = nullptr;
        delete w;
        list.RemoveAt(i);
      }
    }
}

void CMessageTextPageBase::OnSelchangeBlockList() {
  CListBox* pBlocks = List(this, IDC_BLOCK_LIST);
  const int nSel = pBlocks ? pBlocks->GetCurSel() : -1;
  // Choosing the same block again changes nothing, so the parameter list and the Insert button
  // keep their state.
  if (!m_pView || nSel < 0 || nSel == m_nLastBlockSel) return;
  CString text;
  pBlocks->GetText(nSel, text);
  // The old parameter choice goes with the old block, so Insert stays off until
  // OnSelchangeParamList turns it on again.
  m_bInsertEnabled = FALSE;
  EnableControl(IDC_INSERT, FALSE);
  CListBox* pParams = List(this, IDC_PARAM_LIST);
  if (pParams) pParams->ResetContent();
  m_nLastBlockSel = nSel;
  CFenraDoc* pDoc = Document();
  m_pTargetBlock = pDoc ? pDoc->FindBlockByNumber(NumberAfterB(text) + 9000) : nullptr;
  if (!m_pTargetBlock || !pParams || !FindParamCatalogueRow(m_pTargetBlock->m_nType)) return;
  const int nType = m_pTargetBlock->m_nType;
  // On the newer page type 806 leaves out its first parameter. An id without a name is still
  // added, as an empty entry, so that list positions keep matching this array.
  const CArray<int, int> params = GetMessageTextParams(nType, !IsOlderSeries());
  for (int i = (!IsOlderSeries() && nType == 806) ? 1 : 0; i < params.GetSize(); ++i)
    pParams->AddString(params[i] >= 0 && params[i] < g_parameterNames.GetSize() ? g_parameterNames[params[i]] : CString());
}

// The two lists share one choice: selecting in one clears the other. GetChosenParameter looks at
// the general list first, so a selection left there would win over the parameter just picked.
// SetCurSel sends no LBN_SELCHANGE, so this does not call itself.
void CMessageTextPageBase::OnSelchangeParamList(UINT nList) {
  m_bInsertEnabled = TRUE;
  EnableControl(IDC_INSERT, TRUE);
  if (CListBox* pOther = List(this, nList == IDC_PARAM_LIST ? IDC_GENERAL_LIST : IDC_PARAM_LIST)) pOther->SetCurSel(-1);
}

// A general entry refers to the message text block itself, any other to the block chosen in the
// list. On FALSE the three results are not written. TRUE can come with a null block for a general
// entry, when there is no document or the block is not found.
BOOL CMessageTextPageBase::GetChosenParameter(CBlockObj** ppBlock, int* pParamId, int* pIndex) const {
  CFenraDoc* pDoc = Document();
  const CListBox* pGeneral = List(this, IDC_GENERAL_LIST);
  const CListBox* pParams = List(this, IDC_PARAM_LIST);
  if (pGeneral && pGeneral->GetCurSel() >= 0) {
    const int s = pGeneral->GetCurSel();
    *ppBlock = pDoc ? pDoc->FindBlockByNumber(m_nBlockId) : nullptr;
    *pParamId = GetMessageTextParam(810, !IsOlderSeries(), s);
    *pIndex = WIDGET_PARAM;  // the image carries the message's own time and dates by the value alone
    return TRUE;
  }
  if (!pParams || pParams->GetCurSel() < 0) return FALSE;
  const int s = pParams->GetCurSel();
  CBlockObj* pBlock = nullptr;
  // The block is found from the list again and not taken from m_pTargetBlock, which the insert
  // commands overwrite with their own targets.
  if (const CListBox* pBlocks = List(this, IDC_BLOCK_LIST); pBlocks && pBlocks->GetCurSel() >= 0 && pDoc) {
    CString text;
    pBlocks->GetText(pBlocks->GetCurSel(), text);
    pBlock = pDoc->FindBlockByNumber(NumberAfterB(text) + 9000);
  }
  if (!pBlock) return FALSE;
  // Adds back the entry that OnSelchangeBlockList left out: for type 806 on the newer page, list
  // position 0 is parameter position 1.
  const int nFirst = (!IsOlderSeries() && pBlock->m_nType == 806) ? 1 : 0;
  *ppBlock = pBlock;
  *pParamId = GetMessageTextParam(pBlock->m_nType, !IsOlderSeries(), s + nFirst);
  *pIndex = s + nFirst;  // the element's kind: the parameter's position in its type's list
  return TRUE;
}

BOOL CMessageTextPageBase::IsChecked(UINT nId) const {
  const auto* p = static_cast<const CButton*>(GetDlgItem(static_cast<int>(nId)));
  return p && p->GetCheck() == BST_CHECKED;
}

void CMessageTextPageBase::SetChecked(UINT nId, BOOL bCheck) const {
  if (auto* p = static_cast<CButton*>(GetDlgItem(static_cast<int>(nId)))) p->SetCheck(bCheck ? BST_CHECKED : BST_UNCHECKED);
}

void CMessageTextPageBase::EnableControl(UINT nId, BOOL bEnable) const {
  if (CWnd* p = GetDlgItem(static_cast<int>(nId))) p->EnableWindow(bEnable);
}

void CMessageTextPageBase::ShowRefusal() const {
  AfxMessageBox(PlacementRefusedText(m_nBlockId), MB_ICONEXCLAMATION);
}

// One number serves as control id and as string id. A missing control, an empty text or a tooltip
// window not yet created just leaves out that tip.
void CMessageTextPageBase::AddTips(std::initializer_list<UINT> ids) {
  for (UINT nId : ids) {
    const CString text = AfxLoadString(nId);
    if (CWnd* p = GetDlgItem(static_cast<int>(nId)); p && !text.IsEmpty() && m_tip.GetSafeHwnd()) m_tip.AddTool(p, text);
  }
}

// The page's own controls return TRUE for every notification code, also those not acted on, so the
// base class sees only other ids. A double click in either parameter list does the same as the
// Insert button.
BOOL CMessageTextPageBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  switch (nId) {
    case IDC_ACKNOWLEDGE:
    case IDC_PROTECTION:
      if (nCode == BN_CLICKED) SetModified(TRUE);
      return TRUE;
    case IDC_PRIORITY:
      if (nCode == CBN_SELCHANGE) SetModified(TRUE);
      return TRUE;
    case IDC_BLOCK_LIST:
      if (nCode == LBN_SELCHANGE) OnSelchangeBlockList();
      return TRUE;
    case IDC_PARAM_LIST:
    case IDC_GENERAL_LIST:
      if (nCode == LBN_SELCHANGE) OnSelchangeParamList(nId);
      else if (nCode == LBN_DBLCLK) InsertParameter();
      return TRUE;
    case IDC_INSERT:
      if (nCode == BN_CLICKED) InsertParameter();
      return TRUE;
    case ID_EDIT_COPY: m_Grid.OnEditCopy(); return TRUE;
    case ID_EDIT_CUT: m_Grid.OnEditCut(); return TRUE;
    case ID_EDIT_PASTE: m_Grid.OnEditPaste(); return TRUE;
    default: return CBlockPage::OnCommand(wParam, lParam);
  }
}

BOOL CMessageTextPageBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
  if (pHdr && pHdr->idFrom == IDC_MESSAGE_GRID) {
    // Every grid notification is answered 1; the label edits may go on.
    *pResult = (pHdr->code == LVN_BEGINLABELEDITW || pHdr->code == LVN_ENDLABELEDITW) ? 0 : 1;
    // A changed cell (typed, emptied, pasted, cut) or a changed widget: Apply
    // lights at once.
    if (pHdr->code == LVN_ENDLABELEDITW || pHdr->code == GVN_WIDGETSCHANGED) SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnNotify(wParam, lParam, pResult);
}

BOOL CMessageTextPageBase::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // Enter moves on like Tab and never closes the sheet.
    CWnd* pFocus = CWnd::GetFocus();
    // With the focus in the grid, Enter is passed on as a Tab key and the grid itself handles it;
    // anywhere else the focus goes to the next control.
    if (pFocus && m_Grid.m_hWnd && pFocus->m_hWnd == m_Grid.m_hWnd) {
      m_Grid.OnKeyDown(VK_TAB, 1, 0);
    } else if (CWnd* pNext = GetNextDlgTabItem(pFocus)) {
      pNext->SetFocus();
    }
    // The key is used up here, before the dialog handling could turn it into a press of the
    // default button.
    return TRUE;
  }
  return CBlockPage::PreTranslateMessage(pMsg);
}

void CMessageTextPageBase::OnSize(UINT, int cx, int cy) {
  Default();
  // A tiny size, as when the sheet is minimised, is not recorded, so the next real size is
  // compared with the last real one.
  if (cx < 2 || cy < 2 || m_sizeClient.cx < 0) return;
  const int dx = cx - m_sizeClient.cx, dy = cy - m_sizeClient.cy;
  // Stored each time, so the shifts add up: going from 400 to 430 and then to 420 moves a control
  // by 30 and then by -10.
  m_sizeClient = CSize(cx, cy);
  for (UINT nId : m_controlIds) {
    CWnd* p = GetDlgItem(static_cast<int>(nId));
    if (!p || (dx == 0 && dy == 0)) continue;
    CRect rc;
    p->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the page.
    ScreenToClient(&rc);
    if (nId == IDC_MESSAGE_GRID && IsOlderSeries()) rc = pagerules::ResizedOlderGrid(rc, dx, dy);
    else if (nId == IDC_SIZE_GRIP) rc.OffsetRect(dx, dy);   // the grip keeps to the bottom right corner
    else rc.OffsetRect(dx, 0);                               // the others keep their sizes and follow the right edge
    p->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
  }
  // A page has no size grip of its own: the sheet around it is what sizes it.
  if (CWnd* pGrip = GetDlgItem(IDC_SIZE_GRIP)) pGrip->ShowWindow(SW_HIDE);
}
