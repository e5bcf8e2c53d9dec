// Connector pairs: cutting a wire into a pair and joining it again, the
// partner of a connector, the connector's free spot, and the test whether a
// copy takes a whole pair. The cutting of every wire that crosses a block is
// in CrossingCuts.cpp.
#include <algorithm>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "editor/ConnectorSpots.h"
#include "editor/FenraView.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"

BOOL CFenraView::IsConnectorPairCovered(CBlockObj* pConnector) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pConnector || m_selBlocks.IsEmpty()) return FALSE;
  CBlockObj* pPartner = pDoc->FindConnectorPartner(pConnector);
  int nSelected = 0;
  for (CBlockObj* c : {pConnector, pPartner}) {
    CConnectLineObj* w = c ? pDoc->FindConnectorLine(c) : nullptr;
    const CBlockObj* pFar = w ? FarEndFromConnector(*w, c).pBlock : nullptr;
    if (pFar && pFar->m_bSelected) ++nSelected;
  }
  return nSelected == 2;
}

// ---- cutting a wire into a pair, joining it again ---------------------------------

using namespace connector_spots;

namespace {

constexpr UINT IDS_NO_PAIR_LEFT = 612;

}  // namespace

void CFenraView::OnCutJoinConnection() {
  if (m_nEditMode == EDIT_MODE_CUT_JOIN) {
    m_nEditMode = EDIT_MODE_SELECT;
  } else {
    if (IsSimulating()) OnSimulation();
    m_nEditMode = EDIT_MODE_CUT_JOIN;
    if (GetSafeHwnd() && m_hCutJoinCursor) ::SetCursor(m_hCutJoinCursor);
  }
  InvalidateView();
}

void CFenraView::OnUpdateCutJoinConnection(CCmdUI* pCmdUI) {
  const CFenraDoc* pDoc = GetDocument();
  pCmdUI->Enable(pDoc && !pDoc->m_lineList.IsEmpty());
  pCmdUI->SetCheck(m_nEditMode == EDIT_MODE_CUT_JOIN);
}

void CFenraView::OnSeparate() { SeparateOrJoinAt(m_ptLastClick); }

void CFenraView::SeparateOrJoinAt(POINT pt) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  CConnectLineObj* w = pDoc->LineAtPoint(pt);
  if (!w) {
    if (CBlockObj* b = pDoc->BlockAtPoint(pt)) {
      ClearSelection(SELECTION_ALL);
      m_pCurLine = nullptr;
      m_pCurBlock = b;
      SelectObject(b);
      if (IsConnectorBlock(b)) OnJoin();
    }
  } else if (pDoc->IsLadder() && ((w->m_pSrcBlock && w->m_pSrcBlock->IsKindOf(RUNTIME_CLASS(CPowerBusObj))) ||
                                  (w->m_pDstBlock && w->m_pDstBlock->IsKindOf(RUNTIME_CLASS(CPowerBusObj))))) {
    w->m_bSelected = 0;
  } else {
    ClearSelection(SELECTION_ALL);
    m_pCurBlock = nullptr;
    m_pCurLine = w;
    SelectObject(w);
    // A connector's wire, drawn from either end, is joined again.
    const auto isConnector = [](const CBlockObj* b) { return b && IsConnectorBlock(b); };
    if (isConnector(w->m_pDstBlock) || isConnector(w->m_pSrcBlock)) OnJoin();
    else SeparateConnection();
  }
  InvalidateView();
}

void CFenraView::OnJoin() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  POINT a, b;
  // The point of the real block's pin at the far end of a connector's wire.
  auto startOf = [&](CBlockObj* c, POINT* p) {
    CConnectLineObj* w = c ? pDoc->FindConnectorLine(c) : nullptr;
    if (!w) return FALSE;
    *p = FarEndFromConnector(*w, c).pt;
    return TRUE;
  };
  // The connector at either end of the current wire, whichever end it was drawn from.
  CBlockObj* pCurConnector = nullptr;
  if (m_pCurLine)
    for (CBlockObj* pEnd : {m_pCurLine->m_pDstBlock, m_pCurLine->m_pSrcBlock})
      if (!pCurConnector && pEnd && IsConnectorBlock(pEnd)) pCurConnector = pEnd;
  if (pCurConnector) {
    a = FarEndFromConnector(*m_pCurLine, pCurConnector).pt;
    if (!startOf(pDoc->FindConnectorPartner(pCurConnector), &b)) return;
    m_pCurLine = nullptr;
  } else if (m_pCurBlock && IsConnectorBlock(m_pCurBlock)) {
    if (!startOf(m_pCurBlock, &a) || !startOf(pDoc->FindConnectorPartner(m_pCurBlock), &b)) return;
    m_pCurBlock = nullptr;
  } else {
    return;
  }
  // The pair goes only for the wire that replaces it: when that wire is
  // refused (a loop, a ladder pin rule) the document is given back as it was.
  CMemFile before;
  WriteDocument(*pDoc, before);
  DeleteSelection();
  const int nLines = pDoc->m_lineList.GetCount();
  ConnectPins(a.x, a.y, nullptr, -1, FALSE);
  ConnectPins(b.x, b.y, nullptr, -1, FALSE);
  if (pDoc->m_lineList.GetCount() > nLines) return;
  ResetEditState();
  const std::vector<BYTE> bytes = before.Detach();
  ReadDocumentBytes(*pDoc, bytes.data(), bytes.size(), nullptr);
  RefreshAfterRestore();
}

void CFenraView::OnGoToPartner() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !m_pCurBlock || !IsConnectorBlock(m_pCurBlock)) return;
  CBlockObj* pPartner = pDoc->FindConnectorPartner(m_pCurBlock);
  if (!pPartner) return;
  ClearSelection(SELECTION_ALL);
  SelectObject(pPartner);
  m_pCurBlock = pPartner;
  InvalidateView();
}

CBlockObj* CFenraView::CreateConnector(int nType, POINT* pOut) {
  CConnectLineObj* w = m_pCurLine;
  POINT pos = {0, 0};
  if (w) {
    if (nType == BLOCK_TYPE_MALE) {
      if (w->m_nSrcPin >= BLOCK_FIRST_OUTPUT) *pOut = w->m_ptStart, pos = {w->m_ptStart.x + 20, w->m_ptStart.y - 5};
      else if (w->m_nDstPin >= BLOCK_FIRST_OUTPUT) *pOut = w->m_ptEnd, pos = {w->m_ptEnd.x + 20, w->m_ptEnd.y - 5};
    } else {
      if (w->m_nSrcPin < BLOCK_FIRST_OUTPUT) *pOut = w->m_ptStart, pos = {w->m_ptStart.x - 35, w->m_ptStart.y - 5};
      else if (w->m_nDstPin < BLOCK_FIRST_OUTPUT) *pOut = w->m_ptEnd, pos = {w->m_ptEnd.x - 35, w->m_ptEnd.y - 5};
    }
  }
  CBlockObj* b = nType == BLOCK_TYPE_MALE     ? static_cast<CBlockObj*>(new CBlockMale(nType))
                 : nType == BLOCK_TYPE_FEMALE ? static_cast<CBlockObj*>(new CBlockFemale(nType))
                                              : new CBlockObj(nType, 4);
  b->m_ptPos = b->m_ptReserved = pos;
  b->m_nWidth = CONNECTOR_WIDTH;
  b->m_nHeight = CONNECTOR_HEIGHT;
  return b;
}

namespace {

// What a connector must not overlap: the blocks other than itself and the
// wire segments.
std::vector<CRect> SpotObstacles(const CFenraDoc& doc, const CBlockObj* pBlock) {
  std::vector<CRect> rects;
  rects.reserve(static_cast<size_t>(doc.m_blockList.GetCount() + 4 * doc.m_lineList.GetCount()));
  for (CObject* o : doc.m_blockList) {
    const CBlockObj* b = static_cast<CBlockObj*>(o);
    if (b != pBlock) rects.push_back(SpotObstacle(b));
  }
  for (CObject* o : doc.m_lineList) {
    const CConnectLineObj* w = static_cast<CConnectLineObj*>(o);
    for (int i = 1; i < w->m_route.GetSize(); ++i) rects.push_back(SegmentRect(w->m_route[i - 1], w->m_route[i]));
  }
  return rects;
}

}  // namespace

BOOL CFenraView::ConnectorSpotTaken(const CBlockObj* pBlock, POINT offset) const {
  return SpotTaken(BlockRect(pBlock), offset, m_sizeScroll, SpotObstacles(*GetDocument(), pBlock));
}

BOOL CFenraView::FindFreeSpotOffset(const CBlockObj* pBlock, POINT* pOffset, int nAttempt) const {
  return SpotOffset(pBlock, nAttempt, pOffset);
}

void CFenraView::PlaceConnectorFreeSpot(CBlockObj* pBlock) {
  // Only the obstacles that reach the window of its attempts can take a spot.
  const CRect rcWindow = SpotWindow(pBlock);
  std::vector<CRect> near;
  for (const CRect& r : SpotObstacles(*GetDocument(), pBlock))
    if (SpotOverlaps(rcWindow, r)) near.push_back(r);
  MoveToSpot(pBlock, FreeSpotOffset(pBlock, m_sizeScroll, near));
}

void CFenraView::SeparateConnection() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !m_pCurLine) return;
  if (!pDoc->CanAddBlocks(BLOCK_TYPE_FEMALE, nullptr) || !pDoc->CanAddBlocks(BLOCK_TYPE_MALE, nullptr)) {
    // No numbers left for a pair: the wire stays as it is.
    m_nEditMode = EDIT_MODE_SELECT;
    if (GetSafeHwnd() && GetCapture() == this) ReleaseCapture();
    AfxMessageBox(AfxLoadString(IDS_NO_PAIR_LEFT), MB_ICONSTOP);
    return;
  }
  POINT ptF = {0, 0}, ptM = {0, 0};
  CBlockObj* f = CreateConnector(BLOCK_TYPE_FEMALE, &ptF);
  CBlockObj* m = CreateConnector(BLOCK_TYPE_MALE, &ptM);
  DeleteSelection();
  for (CBlockObj* b : {f, m}) {
    PlaceConnectorFreeSpot(b);
    pDoc->AddBlock(b);
  }
  m_bSnapshotAfterWire = FALSE;
  ConnectPins(ptF.x, ptF.y, nullptr, -1, FALSE);
  ConnectPins(f->m_ptPos.x + f->m_nWidth, f->m_ptPos.y + f->m_nHeight / 2, f, BLOCK_FIRST_OUTPUT, FALSE);
  ConnectPins(ptM.x, ptM.y, nullptr, -1, FALSE);
  ConnectPins(m->m_ptPos.x, m->m_ptPos.y + m->m_nHeight / 2, m, 0, FALSE);
  m_bSnapshotAfterWire = TRUE;
  if (!m_bSeparatingAll) SaveUndoSnapshot();
}
