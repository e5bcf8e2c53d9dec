// The message text page of the older series: one set of 4 x 12 cells whose
// value elements are block parameters only, at most one per line.
#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "messagetext/MessageInsert.h"
#include "pages/MessageTextPage.h"

namespace {
constexpr UINT kOldControls[] = {1371, 1266, 1353, 1118, 1068, 1354, 1120, 1352, 1123,
                                 1121, 1084, 1122, 1124, 1025, 1126};
}  // namespace

// With a single set there is no switching: the block's elements are copied into the CS1 store and
// on into the working lists, and OnOK writes the working lists back.
IMPLEMENT_DYNCREATE(CMessageTexts, CMessageTextPageBase)

CMessageTexts::CMessageTexts() : CMessageTextPageBase(4564) {
  // One header column and 12 cells; has to agree with m_strCells1 and the 13 passed to FillGrid
  // and ReadGrid.
  m_nGridColumns = 13;
  m_controlIds.assign(std::begin(kOldControls), std::end(kOldControls));
}

BOOL CMessageTexts::OnInitDialog() {
  CMessageTextPageBase::OnInitDialog();
  m_Grid.m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE_OLD;
  FillGrid(&m_strCells1[0][0], 13, FALSE);
  m_Grid.AutoSize();
  m_Grid.EnableDragRowMode(FALSE);
  m_Grid.SetFocusCell(1, 1);
  m_Grid.SetColumnWidth(0, 0);
  m_Grid.SetRowHeight(0, 0);
  m_Grid.ExpandToFit(FALSE);
  UpdateData(FALSE);
  FillLists();
  if (CBlockMSGTEXT* pMsg = MessageBlock()) {
    LoadWidgets(pMsg->m_aWidgets, m_Grid.m_arLineWidgetsCS1);
    for (int k = 0; k < GRID_LCD_LINES; ++k) CopyWidgetList(m_Grid.m_arLineWidgetsCS1[k], m_Grid.m_arLineWidgets[k]);
    m_Grid.Invalidate();
  }
  CreateTip();
  AddTips({1118, 1068, 1122, 1124, 1121});
  return TRUE;
}

// Places the parameter chosen in the lists at the last pressed cell. Without a choice, or when the
// placement is refused, the page stays unmodified.
void CMessageTexts::InsertParameter() {
  CBlockObj* pBlock = nullptr;
  int nParamId = -1, nIndex = -1;
  if (!GetChosenParameter(&pBlock, &nParamId, &nIndex)) return;
  m_pTargetBlock = pBlock;
  const int nWidth = GetParameterWidth(nParamId);
  const CGridCellPos cell = InsertTarget();
  CRect rc;
  // The check also fills rc, which CreateElementAt then needs.
  if (CheckOlderElementPlacement(m_Grid, cell.row, cell.col, nWidth, &rc) != INSERT_OK) {
    ShowRefusal();
    return;
  }
  CWidget* w = CreateElementAt(m_Grid, nIndex, cell.row, cell.col, nWidth, rc);
  if (!w) return;
  w->m_pBlock = pBlock;
  // A parameter that belongs to no block is marked by the id -1.
  w->m_nBlockId = pBlock ? pBlock->m_nId : -1;
  w->m_nParamId = nParamId;
  w->m_strText = ParameterElementText(nParamId);
  Invalidate();
  SetModified(TRUE);
}

BOOL CMessageTexts::OnCommand(WPARAM wParam, LPARAM lParam) { return CMessageTextPageBase::OnCommand(wParam, lParam); }

// Ends editing and drops unplaced elements first, so that neither is missed when the cells and
// lists are stored.
void CMessageTexts::OnOK() {
  if (!m_hWnd) return;
  m_Grid.StopEditing();
  DropUnplacedWidgets();
  ReadGrid(&m_strCells1[0][0], 13, 0, 0);
  if (CBlockMSGTEXT* pMsg = MessageBlock()) StoreWidgets(m_Grid.m_arLineWidgets, pMsg->m_aWidgets);
  CBlockPage::OnOK();
}
