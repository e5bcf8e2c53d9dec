// The block properties command: the double click and command 32829 open the
// property sheet of the current diagram comment and of the current block,
// modal in edit mode and modeless during simulation; the modeless sheets'
// bookkeeping (one per block, closed on leaving simulation) and the live
// application of their Apply. The sheets themselves are the parameter
// pages' (CBlockSheetFactory, installed at start).
#include <algorithm>
#include <vector>

#include "blocks/BlockComment.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/EvalValue.h"
#include "document/DocFile.h"
#include "document/ViewLists.h"
#include "editor/BlockSheets.h"
#include "editor/FenraView.h"
#include "platform/ui/PropSheet.h"
#include "simulation/SimHost.h"

namespace {

CBlockSheetFactory* g_pBlockSheetFactory = nullptr;

// Blocks operated by clicks during simulation: they open no sheet then.
bool IsSimulatedInput(const CBlockObj* p) {
  if (dynamic_cast<const CBlockIn*>(p) || dynamic_cast<const CBlockFKey*>(p) ||
      dynamic_cast<const CBlockAnalogIn*>(p) || dynamic_cast<const CBlockAContact*>(p))
    return true;
  if (dynamic_cast<const CBlockMake*>(p))
    return (p->m_nLinkId >= 100 && p->m_nLinkId <= 355) || (p->m_nLinkId >= 1300 && p->m_nLinkId <= 1304);
  return false;
}

CModelessBlockSheet* AsBlockSheet(CObject* p) { return dynamic_cast<CModelessBlockSheet*>(p); }

// Destroys the window of every sheet of the list. A sheet takes itself out
// of the list when its window goes, so the list is walked from its head
// afresh each time; an entry that stays (a window that does not remove
// itself, or one already gone) is dropped by the walk.
void CloseSheetList(CObList& list) {
  while (!list.IsEmpty()) {
    CObject* pHead = list.GetHead();
    auto* pWnd = dynamic_cast<CWnd*>(pHead);
    if (pWnd && pWnd->GetSafeHwnd()) pWnd->DestroyWindow();
    if (!list.IsEmpty() && list.GetHead() == pHead) list.RemoveHead();
  }
}

}  // namespace

void CFenraView::SetBlockSheetFactory(CBlockSheetFactory* pFactory) { g_pBlockSheetFactory = pFactory; }
CBlockSheetFactory* CFenraView::GetBlockSheetFactory() { return g_pBlockSheetFactory; }

void CFenraView::OnUpdateBlockProperties(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pCurBlock != nullptr || m_pCurComment != nullptr);
}

void CFenraView::GetBlockSheetCaption(CString& strCaption) {
  CFenraDoc* pDoc = GetDocument();
  strCaption.Empty();
  if (!m_pCurBlock || !pDoc) return;
  if (g_blockTypeTitles.IsEmpty()) CFenraDoc::InitBlockTypeNames();
  CString strTitle;
  g_blockTypeTitles.Lookup(m_pCurBlock->m_nType, strTitle);
  strCaption = pDoc->FormatBlockReference(m_pCurBlock) + u" " + strTitle;
}

CModelessBlockSheet* CFenraView::FindBlockSheet(int nBlockId) {
  for (CObList* pList : {&m_blockSheets, &m_ladSheets})
    for (CObject* p : *pList)
      if (CModelessBlockSheet* pSheet = AsBlockSheet(p); pSheet && pSheet->GetSheetBlockId() == nBlockId) return pSheet;
  return nullptr;
}

BOOL CFenraView::IsBlockSheetOpen() { return m_pCurBlock && FindBlockSheet(m_pCurBlock->m_nId) != nullptr; }

BOOL CFenraView::CreateBlockSheet(const CString& strCaption) {
  if (!m_pCurBlock || !g_pBlockSheetFactory || IsBlockSheetOpen()) return FALSE;
  CModelessBlockSheet* pSheet = g_pBlockSheetFactory->NewModelessBlockSheet(this, m_pCurBlock, strCaption);
  if (!pSheet) return FALSE;
  m_pNewBlockSheet = pSheet;
  return TRUE;
}

BOOL CFenraView::ShowBlockSheet() {
  CModelessBlockSheet* pSheet = m_pNewBlockSheet;
  m_pNewBlockSheet = nullptr;
  if (!pSheet) return FALSE;
  auto* pSheetWnd = dynamic_cast<CPropertySheet*>(pSheet->GetSheetWnd());
  if (!pSheetWnd || !pSheetWnd->Create(this, static_cast<DWORD>(-1), 0)) {
    delete pSheet;
    return FALSE;
  }
  // The sheets of ladder contacts and coils are kept apart.
  const BOOL bLadder = m_pCurBlock && m_pCurBlock->m_nType >= 700 && m_pCurBlock->m_nType <= 705;
  (bLadder ? m_ladSheets : m_blockSheets).AddTail(pSheetWnd);
  return TRUE;
}

BOOL CFenraView::RetargetBlockSheet(int nOldId, int nNewId) {
  CModelessBlockSheet* pSheet = FindBlockSheet(nOldId);
  if (!pSheet) return FALSE;
  pSheet->SetSheetBlockId(nNewId);
  return TRUE;
}

void CFenraView::RemoveBlockSheet(CWnd* pSheet) {
  if (POSITION pos = m_blockSheets.Find(pSheet)) m_blockSheets.RemoveAt(pos);
  if (POSITION pos = m_ladSheets.Find(pSheet)) m_ladSheets.RemoveAt(pos);
}

void CFenraView::CloseModelessSheets() {
  CloseSheetList(m_blockSheets);
  CloseSheetList(m_ladSheets);
  if (m_pMsgTextSheet && m_pMsgTextSheet->GetSafeHwnd()) m_pMsgTextSheet->DestroyWindow();
  m_pMsgTextSheet = nullptr;
}

void CFenraView::ShowSheetValue(CBlockObj* pBlock) {
  if (m_blockSheets.IsEmpty() || !pBlock) return;
  for (CObject* p : m_blockSheets) {
    CModelessBlockSheet* pSheet = AsBlockSheet(p);
    if (!pSheet || pSheet->GetSheetBlockId() != pBlock->m_nId) continue;
    // A sheet on its comment page is passed over.
    if (pSheet->ShowCurrentValue(pBlock)) return;
  }
}

// ---- the command -----------------------------------------------------------------

void CFenraView::RunCommentSheet() {
  CFenraDoc* pDoc = GetDocument();
  CBlockComment* pComment = CurrentComment();
  CommentSheetResult result;
  if (!pDoc || !pComment || !g_pBlockSheetFactory) return;
  const ULONGLONG nBefore = ProgramDigestForUndo();
  if (!g_pBlockSheetFactory->RunCommentSheet(this, pComment, &result)) return;
  if (result.strText.IsEmpty()) {
    // An emptied comment goes; no undo snapshot is taken for it.
    if (POSITION pos = pDoc->m_commentList.Find(pComment)) pDoc->m_commentList.RemoveAt(pos);
    if (POSITION pos = m_selComments.Find(pComment)) m_selComments.RemoveAt(pos);
    delete pComment;
    m_pCurComment = nullptr;
    if (IsSimulating() && pDoc->m_commentList.IsEmpty() && pDoc->m_blockList.IsEmpty()) {
      m_bSimCheck = TRUE;
      OnSimulation();
    }
    InvalidateView();
    return;
  }
  pComment->m_strText = result.strText;
  pComment->m_size = {result.nWidth, result.nHeight};
  pComment->m_nLines = result.nLines;
  pComment->m_clrText = result.crText;
  pComment->m_lf = result.lf;
  GrowDiagramToComment(pComment);
  SaveUndoSnapshotIfChanged(nBefore);
  InvalidateView();
}

void CFenraView::GrowDiagramToComment(const CBlockComment* pComment) {
  // The box's last column and row must lie on the sheet: a box ending on the
  // sheet's edge (where placing a comment may put it) lies on it. A comment
  // reaching past the largest sheet leaves the sheet as it is.
  DiagramExtent box;
  box.Add(pComment);
  if (GrowSheetToHold(*GetDocument(), box.right - 1, box.bottom - 1) == SheetGrowth::Grown) UpdateScrollSizes();
}

void CFenraView::OnBlockProperties() {
  m_tip.ShowTip(CString(), nullptr);
  if (m_pCurComment) RunCommentSheet();
  if (!m_pCurBlock) return;
  if (IsSimulating()) {
    // One sheet per block: a second request brings the open one to the front.
    if (CModelessBlockSheet* pOpen = FindBlockSheet(m_pCurBlock->m_nId)) {
      if (CWnd* pWnd = pOpen->GetSheetWnd(); pWnd && pWnd->GetSafeHwnd()) pWnd->BringWindowToTop();
      return;
    }
  }
  CString strCaption;
  GetBlockSheetCaption(strCaption);
  if (g_pBlockSheetFactory && g_pBlockSheetFactory->HasBlockSheet(m_pCurBlock)) {
    if (!IsSimulating()) {
      // While the modal sheet runs, the document takes no toolbox commands
      // and no double clicks.
      CFenraDoc* pDoc = GetDocument();
      const BOOL bWasBusy = pDoc && pDoc->m_bBusy;
      if (pDoc) pDoc->m_bBusy = TRUE;
      CBlockObj* pBlock = m_pCurBlock;
      const ULONGLONG nBefore = ProgramDigestForUndo();
      const BOOL bOk = g_pBlockSheetFactory->RunBlockSheet(this, pBlock, strCaption);
      if (pDoc) pDoc->m_bBusy = bWasBusy;
      if (bOk) SaveUndoSnapshotIfChanged(nBefore);
    } else if (CreateBlockSheet(strCaption)) {
      CBlockObj* pBlock = m_pCurBlock;
      if (ShowBlockSheet()) ShowSheetValue(pBlock);
    }
  }
  m_tip.ShowTip(CString(), nullptr);
  InvalidateView();
}

BOOL CFenraView::DoubleClick(CPoint pt) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || pDoc->m_bBusy) return FALSE;
  CBlockObj* pBlock = pDoc->BlockAtPoint(pt);
  m_pCurBlock = pBlock;
  if (IsSimulating() && pBlock) {
    if (IsSimulatedInput(pBlock)) {
      m_pCurBlock = nullptr;
      return FALSE;
    }
    ClearSelection(SELECTION_BLOCKS);
    SelectObject(pBlock);
    m_pCurBlock = pBlock;
  }
  if (!pBlock && !m_pCurComment) {
    // On a function block's pins: the wire being drawn is dropped, and in
    // select mode a double click on a digital input negates it.
    CBlockObj* pPinBlock = pDoc->IsLadder() ? nullptr : pDoc->BlockAtPointWithPins(pt);
    if (pPinBlock && (pPinBlock->m_nId < FIRST_FUNCTION_BLOCK_NUMBER || pPinBlock->m_nId > 10999)) pPinBlock = nullptr;
    if (pPinBlock && (m_nEditMode == EDIT_MODE_PLACE || m_nEditMode == EDIT_MODE_CONNECT)) {
      ResetEditState();
    } else if (pPinBlock && m_nEditMode == EDIT_MODE_SELECT) {
      const int nPin = PinAtPoint(pPinBlock, pt.x, pt.y);
      if (nPin >= 0 && nPin < BLOCK_MAX_INPUTS && nPin < pPinBlock->m_nInputs &&
          pPinBlock->m_nPinKind[nPin] == PIN_DIGITAL) {
        pPinBlock->m_bPinInvert[nPin] = !pPinBlock->m_bPinInvert[nPin];
        SaveUndoSnapshot();
      }
    }
    InvalidateView();
    return FALSE;
  }
  if (GetCapture() == this) ReleaseCapture();
  OnBlockProperties();
  const int nOwnMode = pBlock ? EDIT_MODE_PLACE : EDIT_MODE_COMMENT;
  if (m_nEditMode != EDIT_MODE_SIMULATION && m_nEditMode != nOwnMode) m_nEditMode = EDIT_MODE_SELECT;
  InvalidateView();
  return TRUE;
}

LRESULT CFenraView::OnApplyBlockParams(WPARAM wParam, LPARAM lParam) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !g_pBlockSheetFactory) return 0;
  CBlockObj* pSaved = m_pCurBlock;
  CBlockObj* pTarget = m_pCurBlock;
  const int nType = static_cast<int>(wParam);
  if (IsSimulating()) {
    pTarget = pDoc->FindBlockByNumber(g_pBlockSheetFactory->RecordBlockId(nType, lParam));
    if (pTarget) pTarget->m_nValueTextState = -2;  // the value text is rebuilt at the next drawing
    m_pCurBlock = pTarget;
  }
  if (pTarget) g_pBlockSheetFactory->ApplyBlockParams(this, pTarget, nType, lParam);
  if (IsSimulating()) m_pCurBlock = pSaved;
  InvalidateView();
  return 0;
}
