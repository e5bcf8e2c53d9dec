// The newer message text page's nine insert commands: parameters, analog
// inputs and flags, status names, scale times, bars, scopes, pointers,
// graph pictures and special characters, each placed at the target cell of
// the set on display after the placement check.
#include "blocks/BlockIO.h"
#include "blocks/BlockTypes.h"
#include "document/FenraDoc.h"
#include "document/MessageElements.h"
#include "editor/FenraView.h"
#include "messagetext/IoStatusNameDlg.h"
#include "messagetext/MessageInsert.h"
#include "messagetext/WidgetDialogs.h"
#include "messagetext/core/ParamCatalogue.h"
#include "pages/MessageTextPage.h"
#include "shell/AIFilterDlg.h"

namespace {
constexpr UINT IDS_NO_VALUE_BLOCK = 7135;  // "No block contains actual value in the circuit program"

// The first message-text entry of a type's row (position 0 of the series' list).
int FirstMessageParam(int nType) { return GetMessageTextParam(nType, TRUE, 0); }

// Turns a position in the type's list of graphic values into a parameter id, or -1 when the
// position is outside the list.
int GraphicParam(int nType, int nIndex) {
  const CArray<int, int> values = GetGraphicParams(nType);
  return nIndex >= 0 && nIndex < values.GetSize() ? values[nIndex] : -1;
}

}  // namespace

// The common path of the element inserts. A temporary element carries the kind, width and ids
// through the placement check, and the real one is created only when that passes. A refusal shows
// its message here and returns null, so callers just stop. On success the caller still has to set
// the block pointer, the text and the options of its kind.
CWidget* CMessageTexts_New::PlaceElement(int nKind, int nWidth, int nBlockId, int nParamId) {
  const CGridCellPos cell = InsertTarget();
  CRect rc;
  CWidget element;
  element.m_nKind = nKind;
  element.m_nWidth = nWidth;
  element.m_nBlockId = nBlockId;
  element.m_nParamId = nParamId;
  // The check also fills rc, the rectangle that CreateElementAt needs, so it cannot be left out or
  // moved below the creation.
  if (CheckElementPlacement(m_Grid, element, cell.row, cell.col, &rc) != INSERT_OK) {
    ShowRefusal();
    return nullptr;
  }
  CWidget* w = CreateElementAt(m_Grid, nKind, cell.row, cell.col, nWidth, rc);
  if (w) {
    w->m_nBlockId = nBlockId;
    w->m_nParamId = nParamId;
  }
  if (m_Grid.m_hWnd) m_Grid.Invalidate();
  SetModified(TRUE);
  return w;
}

// Looks for one block with the BLOCK_CAP_MSG_GRAPHIC bit. The scale time, bar and similar commands
// ask this first, so that their dialogs do not open with nothing to choose. No document counts as
// no such block.
BOOL CMessageTexts_New::HasGraphicBlock() const {
  const CFenraDoc* pDoc = Document();
  if (!pDoc) return FALSE;
  for (CObject* p : pDoc->m_blockList)
    if (static_cast<const CBlockObj*>(p)->m_byCaps & BLOCK_CAP_MSG_GRAPHIC) return TRUE;
  return FALSE;
}

void CMessageTexts_New::InsertParameter() {
  CBlockObj* pBlock = nullptr;
  int nParamId = -1, nIndex = -1;
  if (!GetChosenParameter(&pBlock, &nParamId, &nIndex)) return;
  m_pTargetBlock = pBlock;
  // The kind is what GetChosenParameter returned as index: WIDGET_PARAM for a general entry,
  // otherwise the parameter's position in its type's list. Without a block the element gets the id
  // -1.
  CWidget* w = PlaceElement(nIndex, GetParameterWidth(nParamId), pBlock ? pBlock->m_nId : -1, nParamId);
  if (!w) return;
  w->m_pBlock = pBlock;
  w->m_strText = ParameterElementText(nParamId);
}

void CMessageTexts_New::OnInsertAI() {
  // An empty list ends the command with a message before the dialog opens. FALSE asks for the
  // inputs and goes with mode 0 below; the flags use TRUE and mode 1.
  if (ListAnalogNumbers(Document(), FALSE).GetSize() == 0) {
    AfxMessageBox(AfxLoadUiString(7133), MB_ICONSTOP);  // "No AI in the circuit program"
    return;
  }
  CAIFilterDlg dlg(nullptr);
  dlg.m_nMode = 0;
  dlg.m_pDoc = Document();
  if (dlg.DoModal() == IDOK) InsertAnalogValue(dlg.m_nNumber);
}

void CMessageTexts_New::OnInsertAM() {
  if (ListAnalogNumbers(Document(), TRUE).GetSize() == 0) {
    AfxMessageBox(AfxLoadUiString(7134), MB_ICONSTOP);  // "No AM in the circuit program"
    return;
  }
  CAIFilterDlg dlg(nullptr);
  dlg.m_nMode = 1;
  dlg.m_pDoc = Document();
  if (dlg.DoModal() == IDOK) InsertAnalogValue(dlg.m_nNumber);
}

// Works for a number that no block in the program has. The type then comes from the number itself,
// 4287 giving 608 and 4288 giving 610, and the number stands in for the block's id. The element's
// block pointer stays null in that case.
CWidget* CMessageTexts_New::InsertAnalogValue(int nNumber) {
  CFenraDoc* pDoc = Document();
  m_pTargetBlock = pDoc ? pDoc->FindBlockByNumber(nNumber) : nullptr;
  const int nType = m_pTargetBlock ? m_pTargetBlock->m_nType : nNumber >= 4288 ? 610 : 608;
  const int nParamId = FirstMessageParam(nType);
  const int nBlockId = m_pTargetBlock ? m_pTargetBlock->m_nId : nNumber;
  CWidget* w = PlaceElement(WIDGET_PARAM, GetParameterWidth(nParamId), nBlockId, nParamId);  // the value alone
  if (!w) return nullptr;
  w->m_pBlock = m_pTargetBlock;
  w->m_strText = ParameterElementText(nParamId);
  return w;
}

void CMessageTexts_New::OnInsertStatusName() {
  CIOSN dlg(nullptr);
  dlg.m_nCharSet = m_nCharSet;
  // The dialog's cells are one flat array, row by row. Row 0 and column 0 are headings, so the
  // default texts begin at column 1: the O of OFF goes to index STATE_COLUMNS + 1, and the O of ON
  // one row further.
  for (int r = 0; r < CWidget::STATE_ROWS; ++r)
    for (int c = 0; c < CWidget::STATE_COLUMNS; ++c)
      dlg.m_strCells[r * CWidget::STATE_COLUMNS + c] = (r == 0 || c == 0) ? u"W" : u" ";
  const char16_t* kNames[2] = {u"OFF", u"ON"};
  for (int r = 1; r <= 2; ++r)
    for (int c = 0; kNames[r - 1][c]; ++c) dlg.m_strCells[r * CWidget::STATE_COLUMNS + c + 1] = CString(kNames[r - 1][c], 1);
  if (dlg.DoModal() != IDOK) return;
  CWidget* w = InsertStatusName(dlg.m_nChosenId);
  if (!w) return;
  // The headings stay behind in the dialog: only cells from row 1 and column 1 on are copied to
  // the element.
  for (int r = 1; r < CWidget::STATE_ROWS; ++r)
    for (int c = 1; c < CWidget::STATE_COLUMNS; ++c) w->m_strStateText[r][c] = dlg.m_strCells[r * CWidget::STATE_COLUMNS + c];
}

CWidget* CMessageTexts_New::InsertStatusName(int nNumber) {
  CFenraDoc* pDoc = Document();
  m_pTargetBlock = pDoc ? pDoc->FindBlockByNumber(nNumber) : nullptr;
  // Eight columns is the default width. The catalogue's width replaces it only for a block that
  // exists, has a catalogue row and is not of category 2.
  int nWidth = 8;
  const int nParamId = pDoc ? OnOffElementParam(*pDoc, nNumber) : 0;  // as the upload reads it back
  if (m_pTargetBlock && FindParamCatalogueRow(m_pTargetBlock->m_nType) &&
      CFenraDoc::GetBlockCategory(m_pTargetBlock->m_nType) != 2)
    nWidth = GetParameterWidth(nParamId);
  CWidget* w = PlaceElement(WIDGET_ONOFF, nWidth, nNumber, nParamId);
  if (!w) return nullptr;
  w->m_pBlock = m_pTargetBlock;
  if (m_pTargetBlock) {
    // The titles are filled on first use. A type without a title leaves the element's text as it
    // was, because Lookup writes only when it finds the key.
    if (g_blockTypeTitles.IsEmpty()) CFenraDoc::InitBlockTypeNames();
    g_blockTypeTitles.Lookup(m_pTargetBlock->m_nType, w->m_strText);
  }
  return w;
}

void CMessageTexts_New::OnInsertScaleTime() {
  if (!HasGraphicBlock()) {
    AfxMessageBox(AfxLoadUiString(IDS_NO_VALUE_BLOCK), MB_ICONSTOP);
    return;
  }
  // An empty text means there is room for one more element of this kind. Asking before the dialog
  // opens spares the user choices that could not be placed.
  if (CString limit = WidgetLimitText(m_Grid, WIDGET_TIME); !limit.IsEmpty()) {
    AfxMessageBox(limit, MB_ICONINFORMATION);
    return;
  }
  CScaleTimeDlg dlg(nullptr);
  if (dlg.DoModal() != IDOK) return;
  if (CWidget* w = InsertScaleTime(dlg.m_nChosenId, dlg.m_nValueIndex)) {
    // InsertScaleTime knows nothing of the time unit, so the dialog's values are added once the
    // element exists.
    w->m_nOption = dlg.m_nTimeUnit;
    w->m_nValueIndex = dlg.m_nValueIndex;
  }
}

CWidget* CMessageTexts_New::InsertScaleTime(int nBlockId, int nIndex) {
  CFenraDoc* pDoc = Document();
  m_pTargetBlock = pDoc ? pDoc->FindBlockByNumber(nBlockId) : nullptr;
  // The dialog gives a position, not a parameter id. A missing block or a position outside the
  // type's list gives -1.
  const int nParamId = m_pTargetBlock ? GraphicParam(m_pTargetBlock->m_nType, nIndex) : -1;
  CWidget* w = PlaceElement(WIDGET_TIME, 11, nBlockId, nParamId);
  if (!w) return nullptr;
  w->m_pBlock = m_pTargetBlock;
  w->m_strText = ParameterElementText(nParamId);
  return w;
}

// Serves several kinds of element with one dialog. The kind decides the limit that is checked, the
// starting length and, in InsertGraphicElement, the width.
void CMessageTexts_New::OnInsertGraphic(int nKind) {
  if (!HasGraphicBlock()) {
    AfxMessageBox(AfxLoadUiString(IDS_NO_VALUE_BLOCK), MB_ICONSTOP);
    return;
  }
  if (CString limit = WidgetLimitText(m_Grid, nKind); !limit.IsEmpty()) {
    AfxMessageBox(limit, MB_ICONINFORMATION);
    return;
  }
  CBarGraphDlg dlg(nullptr);
  dlg.m_nKind = nKind;
  if (nKind == WIDGET_SCOPE) dlg.m_nLength = 5;
  if (dlg.DoModal() != IDOK) return;
  if (CWidget* w = InsertGraphicElement(dlg.m_nChosenId, dlg.m_nValueIndex, dlg.m_nLength, nKind)) {
    w->m_nMinValue = dlg.m_nMinValue;
    w->m_nMaxValue = dlg.m_nMaxValue;
    w->m_nValueIndex = dlg.m_nValueIndex;
  }
}

CWidget* CMessageTexts_New::InsertGraphicElement(int nBlockId, int nIndex, int nLength, int nKind) {
  CFenraDoc* pDoc = Document();
  m_pTargetBlock = pDoc ? pDoc->FindBlockByNumber(nBlockId) : nullptr;
  const int nParamId = m_pTargetBlock ? GraphicParam(m_pTargetBlock->m_nType, nIndex) : -1;
  // Only a bar is as wide as its length: a bar of length 4 takes 4 columns, while a scope of
  // length 5 still takes 12. The length is kept in m_nOption for both.
  CWidget* w = PlaceElement(nKind, nKind == WIDGET_BAR ? nLength : 12, nBlockId, nParamId);
  if (!w) return nullptr;
  w->m_pBlock = m_pTargetBlock;
  w->m_strText = ParameterElementText(nParamId);
  w->m_nOption = nLength;
  return w;
}

void CMessageTexts_New::OnInsertGraph() {
  if (CString limit = WidgetLimitText(m_Grid, WIDGET_GRAPH); !limit.IsEmpty()) {
    AfxMessageBox(limit, MB_ICONINFORMATION);
    return;
  }
  CGraphDlg dlg(nullptr);
  if (dlg.DoModal() == IDOK) InsertGraph(dlg.m_nPicture);
}

// A picture refers to no block, hence the two -1 ids and the cleared target block. This is also
// why its command does not ask HasGraphicBlock.
CWidget* CMessageTexts_New::InsertGraph(int nPicture) {
  m_pTargetBlock = nullptr;
  CWidget* w = PlaceElement(WIDGET_GRAPH, 12, -1, -1);
  if (!w) return nullptr;
  w->m_pBlock = nullptr;
  w->m_nOption = nPicture;
  return w;
}

void CMessageTexts_New::OnInsertSpecialChar() {
  // A set pointer means the palette is already open, and a second one is not made.
  if (m_pSpecialChars) return;
  m_pSpecialChars = new CSpecialChars(this, this);
  if (!m_pSpecialChars->CreatePalette()) {
    delete m_pSpecialChars;
    // The pointer is cleared after a failed creation; otherwise the next command would take the
    // palette for open and do nothing.
    m_pSpecialChars = nullptr;
    return;
  }
  m_pSpecialChars->ShowWindow(SW_SHOW);
}

// A ch of 0 closes the palette without inserting anything. Returns 1 when there was a palette to
// close, 0 otherwise.
int CMessageTexts_New::CloseSpecialChars(int ch) {
  if (!m_pSpecialChars) return 0;
  if (ch != 0) InsertCharAtCell(ch);
  CSpecialChars* pPalette = m_pSpecialChars;
  // Cleared before the window is destroyed, so a call that comes back here during DestroyWindow
  // finds no palette and cannot delete it twice.
  m_pSpecialChars = nullptr;
  if (pPalette->m_hWnd) pPalette->DestroyWindow();
  delete pPalette;
  return 1;
}

// A refused character returns FALSE and leaves the page unmodified, so Apply does not light for
// nothing.
BOOL CMessageTexts_New::InsertCharAtCell(int ch) {
  const CGridCellPos cell = InsertTarget();
  if (!InsertSpecialCharAt(m_Grid, cell.row, cell.col, static_cast<char16_t>(ch))) return FALSE;
  SetModified(TRUE);
  return TRUE;
}

LRESULT CMessageTexts_New::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SPECIAL_CHAR_CHOSEN) {
    CloseSpecialChars(static_cast<int>(wParam));
    return 0;
  }
  return CMessageTextPageBase::WindowProc(message, wParam, lParam);
}
