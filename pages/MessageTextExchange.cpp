#include "pages/MessageTextExchange.h"

#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/MessageTextPage.h"
#include "pages/ParamRecords.h"

using namespace blockfields;

namespace {

constexpr int kRows = CBlockMSGTEXT::ROWS;
constexpr int kCols = CBlockMSGTEXT::COLUMNS;
constexpr int kOldCols = CBlockMSGTEXT::OLD_SERIES_COLUMNS;

// A priority change frees the old entry of the view's table and takes the new one.
void SetPriority(CFenraView* pView, CBlockObj& b, int nPriority) {
  int& nOld = ParamArr(b, 3);
  if (nOld == nPriority) return;
  if (pView && nOld >= 0 && nOld < 16) pView->m_bPriorityUsed[nOld] = 0;
  nOld = nPriority;
  if (pView && nPriority >= 0 && nPriority < 16) pView->m_bPriorityUsed[nPriority] = 1;
}

void CopyCommonIn(CBlockObj& b, CMessageTextPageBase& page, CFenraView* pView) {
  page.m_strBlockName = b.m_strName;
  page.m_nPriority = ParamArr(b, 3);
  page.m_bAcknowledge = ParamArr(b, 4);
  page.m_bProtection = Param3(b);
  page.m_nBlockId = b.m_nId;
  page.m_pView = pView;
}

// The non-fixed cells (rows 1-4, columns 1-24) of both sets.
void CopyNewerCellsOut(const CMessageTexts_New& page, CBlockMSGTEXT& msg) {
  for (int r = 1; r < kRows; ++r)
    for (int c = 1; c < kCols; ++c) {
      msg.m_strCell[r][c] = page.m_strCells1[r][c];
      msg.m_strCell2[r][c] = page.m_strCells2[r][c];
    }
}

}  // namespace

CPropertyPage* NewMessageTextPage(CFenraView* pView) {
  CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
  if (pDoc && pDoc->m_hardware.GetSeries() < 0x51) return new CMessageTexts;
  return new CMessageTexts_New;
}

BOOL CopyMessageBlockToPage(CFenraView* pView, CBlockObj* pBlock, CPropertyPage* pPage) {
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(pBlock);
  if (!pMsg) return FALSE;
  if (auto* pNew = dynamic_cast<CMessageTexts_New*>(pPage)) {
    CopyCommonIn(*pBlock, *pNew, pView);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        pNew->m_strCells1[r][c] = pMsg->m_strCell[r][c];
        pNew->m_strCells2[r][c] = pMsg->m_strCell2[r][c];
      }
    pNew->SetSettings(pMsg->m_nSetting);
    return TRUE;
  }
  if (auto* pOld = dynamic_cast<CMessageTexts*>(pPage)) {
    CopyCommonIn(*pBlock, *pOld, pView);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kOldCols; ++c) pOld->m_strCells1[r][c] = pMsg->m_strCell[r][c];
    return TRUE;
  }
  return FALSE;
}

BOOL CopyMessagePageToBlock(CFenraView* pView, CPropertyPage* pPage, CBlockObj* pBlock) {
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(pBlock);
  auto* pBase = dynamic_cast<CMessageTextPageBase*>(pPage);
  if (!pMsg || !pBase) return FALSE;
  pBlock->m_strName = pBase->m_strBlockName;
  SetPriority(pView, *pBlock, pBase->m_nPriority);
  ParamArr(*pBlock, 4) = pBase->m_bAcknowledge;
  Param3(*pBlock) = pBase->m_bProtection;
  if (auto* pNew = dynamic_cast<CMessageTexts_New*>(pPage)) {
    CopyNewerCellsOut(*pNew, *pMsg);
    pNew->GetSettings(pMsg->m_nSetting);
  } else if (auto* pOld = dynamic_cast<CMessageTexts*>(pPage)) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kOldCols; ++c) pMsg->m_strCell[r][c] = pOld->m_strCells1[r][c];
  }
  return TRUE;
}

BOOL FillMessageRecord(CPropertyPage* pPage, MessageParamRecord& r) {
  auto* pBase = dynamic_cast<CMessageTextPageBase*>(pPage);
  if (!pBase) return FALSE;
  r.strName = pBase->m_strBlockName;
  r.nPriority = pBase->m_nPriority;
  r.nAcknowledge = pBase->m_bAcknowledge;
  r.nProtection = pBase->m_bProtection;
  if (auto* pNew = dynamic_cast<CMessageTexts_New*>(pPage)) {
    pNew->TakeGridIntoMembers();
    pNew->GetSettings(r.nSettings);
    r.pNewerPage = pNew;
  } else {
    r.pOlderPage = dynamic_cast<CMessageTexts*>(pPage);
  }
  return TRUE;
}

void ApplyMessageRecord(CFenraView* pView, CBlockObj* pBlock, const MessageParamRecord& r) {
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(pBlock);
  if (!pMsg) return;
  pBlock->m_strName = r.strName;
  SetPriority(pView, *pBlock, r.nPriority);
  if (r.nAcknowledge != ParamArr(*pBlock, 4)) {
    Param2(*pBlock) = r.nAcknowledge && pBlock->m_nOutput ? 1 : 0;
    ParamArr(*pBlock, 4) = r.nAcknowledge;
  }
  Param3(*pBlock) = r.nProtection;
  pBlock->m_strComment = r.strComment;
  if (CMessageTexts* pOld = r.pOlderPage) {
    // The older page's grid as it stands, and its elements that refer to a block.
    const CGridCtrl& grid = pOld->m_Grid;
    for (int row = 0; row < grid.GetRowCount() && row < kRows; ++row)
      for (int col = 0; col < grid.GetColumnCount() && col < kCols; ++col)
        pMsg->m_strCell[row][col] = grid.GetItemText(row, col);
    for (int k = 0; k < CBlockMSGTEXT::WIDGET_LINES; ++k) {
      for (CWidget* w : pMsg->m_aWidgets[k]) delete w;
      pMsg->m_aWidgets[k].RemoveAll();
      for (CObject* p : grid.m_arLineWidgets[k])
        if (auto* w = static_cast<CWidget*>(p); w && w->m_pBlock) {
          CWidget* copy = CloneWidget(w);
          copy->m_bSelected = FALSE;
          pMsg->m_aWidgets[k].Add(copy);
        }
    }
  } else if (CMessageTexts_New* pNew = r.pNewerPage) {
    CopyNewerCellsOut(*pNew, *pMsg);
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
    for (int i = 0; i < CBlockMSGTEXT::SETTINGS; ++i) pMsg->m_nSetting[i] = r.nSettings[i];
  }
}

void StackSheetButtons(CAllPropertySheet& sheet, int nScreenHeight) {
  CRect rcSheet;
  sheet.GetWindowRect(&rcSheet);
  CWnd* pOK = sheet.GetDlgItem(IDOK);
  if (!pOK || rcSheet.Height() <= nScreenHeight) return;
  CRect rcOK, rcClient;
  pOK->GetWindowRect(&rcOK);
  sheet.ScreenToClient(&rcOK);
  sheet.GetClientRect(&rcClient);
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
    p->MoveWindow(rcClient.left + nOldWidth - (rcSheet.Width() - rcClient.Width()), y, rc.Width(), rc.Height());
    y += rc.Height() + nGap;
  }
}
