/*
 * Moves a message text block's priority, flags, cells, settings and elements between the block and
 * its two kinds of page. NewMessageTextPage picks the kind by the document's series; CopyFromBlock
 * and CopyToBlock then carry the plain fields. For Apply in simulation, NewRecord makes a
 * CMessageRecord whose ApplyFields also clones the page's elements. That record points to its page
 * instead of holding the cells, so the page has to exist until ApplyFields has run. Priority
 * changes go through SetPriority, which keeps the view's table of used priorities in step with the
 * block.
 */
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/MessageTextPage.h"
#include "shell/ChineseText.h"

using namespace blockfields;

namespace {

constexpr int kRows = CBlockMSGTEXT::ROWS;
constexpr int kCols = CBlockMSGTEXT::COLUMNS;
constexpr int kOldCols = CBlockMSGTEXT::OLD_SERIES_COLUMNS;

// A priority change frees the old entry of the view's table (the priority
// the block was read with) and takes the new one.
void SetPriority(CFenraView* pView, CBlockObj& b, int nPriority) {
  // If the block reads as priority 3 and the page gives 7, entry 3 is cleared and entry 7 set. A
  // priority of 16 or more has no entry, and without a view only the block's field changes. The
  // old priority is asked for before the field is overwritten, or its entry could not be found any
  // more.
  int& nHeld = ParamArr(b, 3);
  if (nHeld == nPriority) return;
  if (const int nOld = MessagePriority(b); pView && nOld < 16) pView->m_bPriorityUsed[nOld] = 0;
  nHeld = nPriority;
  if (pView && nPriority >= 0 && nPriority < 16) pView->m_bPriorityUsed[nPriority] = 1;
}

// The non-fixed cells (rows 1-4, columns 1-24) of both sets.
void CopyNewerCellsOut(const CMessageTexts_New& page, CBlockMSGTEXT& msg) {
  // Both loops start at 1, so what the block holds in row 0 and column 0 survives.
  for (int r = 1; r < kRows; ++r)
    for (int c = 1; c < kCols; ++c) {
      msg.m_strCell[r][c] = page.m_strCells1[r][c];
      msg.m_strCell2[r][c] = page.m_strCells2[r][c];
    }
}

}  // namespace

// Series 0x50 gets the older page, 0x51 the newer one, and so does a null document. The page is
// allocated with new and passes to the caller.
CBlockPage* NewMessageTextPage(const CFenraDoc* pDoc) {
  if (pDoc && pDoc->m_hardware.GetSeries() < 0x51) return new CMessageTexts;
  return new CMessageTexts_New;
}

// ---- the fields both pages share ----------------------------------------------------

void CMessageTextPageBase::CopyFromBlock(CBlockObj& b) {
  m_nPriority = MessagePriority(b);
  m_bAcknowledge = ParamArr(b, 4);
  m_bProtection = Param3(b);
}

void CMessageTextPageBase::CopyToBlock(CBlockObj& b) {
  SetPriority(m_pView, b, m_nPriority);
  ParamArr(b, 4) = m_bAcknowledge;
  Param3(b) = m_bProtection;
}

// ---- the newer page --------------------------------------------------------------------

void CMessageTexts_New::CopyFromBlock(CBlockObj& b) {
  CMessageTextPageBase::CopyFromBlock(b);
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(&b);
  if (!pMsg) return;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      m_strCells1[r][c] = pMsg->m_strCell[r][c];
      m_strCells2[r][c] = pMsg->m_strCell2[r][c];
    }
  SetSettings(pMsg->m_nSetting);
}

// Writes the cells of both sets and the settings, but no elements. A block of another class gets
// the shared fields alone.
void CMessageTexts_New::CopyToBlock(CBlockObj& b) {
  CMessageTextPageBase::CopyToBlock(b);
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(&b);
  if (!pMsg) return;
  CopyNewerCellsOut(*this, *pMsg);
  GetSettings(pMsg->m_nSetting);
}

std::unique_ptr<CPageRecord> CMessageTexts_New::NewRecord() {
  auto r = std::make_unique<CMessageRecord>();
  // The cells do not go into the record: ApplyFields reads them later from the page's members
  // through pNewerPage. They therefore have to match the grid by the time the record is handed
  // out.
  TakeGridIntoMembers();
  r->nPriority = m_nPriority;
  r->nAcknowledge = m_bAcknowledge;
  r->nProtection = m_bProtection;
  GetSettings(r->nSettings);
  r->pNewerPage = this;
  return r;
}

void CMessageTexts_New::TranslateControls() {
  TranslateIds({1371, 1355, 1353, 1068, 1356, 1232, 1233, 1357, 1382, 1383, 1234, 1236, 1237, 1238, 1352, 1402,
                1121, 1354, 1423, 1025, 1026});
  ShowCharSetNames();
}

// ---- the older page --------------------------------------------------------------------

void CMessageTexts::CopyFromBlock(CBlockObj& b) {
  CMessageTextPageBase::CopyFromBlock(b);
  if (auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(&b))
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kOldCols; ++c) m_strCells1[r][c] = pMsg->m_strCell[r][c];
}

// Covers the first kOldCols columns, row 0 and column 0 included. Cells of the block beyond them,
// and its second set, stay as they were.
void CMessageTexts::CopyToBlock(CBlockObj& b) {
  CMessageTextPageBase::CopyToBlock(b);
  if (auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(&b))
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kOldCols; ++c) pMsg->m_strCell[r][c] = m_strCells1[r][c];
}

// No cells are gathered here, unlike on the newer page, because ApplyFields reads the older page's
// grid directly.
std::unique_ptr<CPageRecord> CMessageTexts::NewRecord() {
  auto r = std::make_unique<CMessageRecord>();
  r->nPriority = m_nPriority;
  r->nAcknowledge = m_bAcknowledge;
  r->nProtection = m_bProtection;
  r->pOlderPage = this;
  return r;
}

void CMessageTexts::TranslateControls() { TranslateIds({1371, 1025, 1353, 1068, 1354, 1352, 1121, 1084}); }

// ---- Apply in simulation ---------------------------------------------------------------

BOOL CMessageRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockMSGTEXT*>(&b) != nullptr; }

void CMessageRecord::ApplyFields(CFenraView* pView, CBlockObj& b) const {
  // The cast holds only for a CBlockMSGTEXT, the class that FitsBlock tests for.
  auto* pMsg = static_cast<CBlockMSGTEXT*>(&b);
  // Compared before SetPriority overwrites the field; afterwards the two would be equal and the
  // display would never be made again.
  const BOOL bPriorityChanged = ParamArr(b, 3) != nPriority;
  SetPriority(pView, b, nPriority);
  if (nAcknowledge != ParamArr(b, 4)) {
    // Runs only when the acknowledge flag changes. Switched on while the output is set, Param2
    // becomes 1; switched on with the output off, or switched off, it becomes 0. An Apply that
    // leaves the flag alone does not disturb Param2 in the running simulation.
    Param2(b) = nAcknowledge && b.m_nOutput ? 1 : 0;
    ParamArr(b, 4) = nAcknowledge;
  }
  Param3(b) = nProtection;
  if (CMessageTexts* pOld = pOlderPage) {
    // The older page's grid as it stands, and its elements that refer to a block.
    const CGridCtrl& grid = pOld->m_Grid;
    for (int row = 0; row < grid.GetRowCount() && row < kRows; ++row)
      for (int col = 0; col < grid.GetColumnCount() && col < kCols; ++col)
        pMsg->m_strCell[row][col] = grid.GetItemText(row, col);
    // Each element keeps its index in its line's list, as OK keeps it.
    for (int k = 0; k < CBlockMSGTEXT::WIDGET_LINES; ++k) {
      // The block owns its elements, so the old ones are deleted before the list is emptied. The
      // new ones are clones, since the page goes on using and later deletes its own.
      for (CWidget* w : pMsg->m_aWidgets[k]) delete w;
      pMsg->m_aWidgets[k].RemoveAll();
      const CObArray& from = grid.m_arLineWidgets[k];
      for (int i = 0; i < from.GetSize(); ++i)
        if (auto* w = static_cast<CWidget*>(from[i]); w && w->m_pBlock) {
          CWidget* copy = CloneWidget(w);
          copy->m_bSelected = FALSE;
          // An element at index 2 of an empty list grows it to three slots, with 0 and 1 left
          // null. Code that walks these lists has to expect null slots.
          if (pMsg->m_aWidgets[k].GetSize() <= i) pMsg->m_aWidgets[k].SetSize(i + 1);
          pMsg->m_aWidgets[k][i] = copy;
        }
    }
  } else if (CMessageTexts_New* pNew = pNewerPage) {
    CopyNewerCellsOut(*pNew, *pMsg);
    // The two passes handle the two sets of elements, one after the other. Here an element without
    // a block is copied too, unlike on the older page.
    for (int nSet = 0; nSet < 2; ++nSet) {
      CArray<CWidget*, CWidget*>* pTo = nSet == 0 ? pMsg->m_aWidgets : pMsg->m_aWidgets2;
      const CObArray* pFrom = nSet == 0 ? pNew->m_Grid.m_arLineWidgetsCS1 : pNew->m_Grid.m_arLineWidgetsCS2;
      for (int k = 0; k < CBlockMSGTEXT::WIDGET_LINES; ++k) {
        for (CWidget* w : pTo[k]) delete w;
        pTo[k].RemoveAll();
        for (int i = 0; i < pFrom[k].GetSize(); ++i) {
          const auto* w = static_cast<const CWidget*>(pFrom[k][i]);
          if (!w) continue;
          CWidget* copy = CloneWidget(w);
          copy->m_bSelected = FALSE;
          if (pTo[k].GetSize() <= i) pTo[k].SetSize(i + 1);
          pTo[k][i] = copy;
        }
      }
    }
    // The settings come from the record, as they stood when NewRecord ran, while the cells and
    // elements above are read from the page now.
    for (int i = 0; i < CBlockMSGTEXT::SETTINGS; ++i) pMsg->m_nSetting[i] = nSettings[i];
  }
  // The display shows the messages in priority order, each tab with its
  // priority: an open one is made again to follow the new order.
  if (bPriorityChanged && pView && pView->IsSimulating()) pView->ReopenMessageTextDisplay();
}

// Does nothing when the sheet fits the screen height or has no OK button. The measurements are
// taken before the resize, and the placing of the buttons below relies on these old values.
void StackSheetButtons(CAllPropertySheet& sheet, int nScreenHeight) {
  CRect rcSheet;
  sheet.GetWindowRect(&rcSheet);
  CWnd* pOK = sheet.GetDlgItem(IDOK);
  if (!pOK || rcSheet.Height() <= nScreenHeight) return;
  CRect rcOK, rcClient;
  pOK->GetWindowRect(&rcOK);
  sheet.ScreenToClient(&rcOK);
  sheet.GetClientRect(&rcClient);
  // The space under the OK button serves as the margin and as the distance between the stacked
  // buttons. With a client bottom of 700 and an OK button 75 wide from 665 to 690, the gap is 10,
  // and the sheet becomes 85 wider and 35 lower.
  const int nGap = rcClient.bottom - rcOK.bottom;
  const int nOldWidth = rcSheet.Width();
  sheet.SetWindowPos(nullptr, 0, 0, nOldWidth + rcOK.Width() + nGap, rcSheet.Height() - (rcClient.bottom - rcOK.top),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  int y = nGap;
  for (UINT nId : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(ID_APPLY_NOW)}) {
    CWnd* p = sheet.GetDlgItem(static_cast<int>(nId));
    if (!p) continue;
    CRect rc;
    p->GetWindowRect(&rc);
    // The new column starts at the old client area's right edge. A sheet 500 wide with a client
    // width of 484 has 16 of frame, so x is 500 - 16 = 484. A button the sheet lacks is passed
    // over and takes no room in the column.
    p->MoveWindow(rcClient.left + nOldWidth - (rcSheet.Width() - rcClient.Width()), y, rc.Width(), rc.Height());
    y += rc.Height() + nGap;
  }
}
