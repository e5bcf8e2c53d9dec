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
#include "document/WireRules.h"
#include "editor/ConnectorSpots.h"
#include "editor/FenraView.h"
#include "platform/ui/Resource.h"
#include "platform/core/CoreText.h"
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

bool IsJoined(const CFenraDoc& doc, const WireEnd& a, const WireEnd& b) {
  for (CObject* o : doc.m_lineList) {
    const auto* q = static_cast<const CConnectLineObj*>(o);
    if ((q->m_pSrcBlock == a.pBlock && q->m_nSrcPin == a.nPin && q->m_pDstBlock == b.pBlock && q->m_nDstPin == b.nPin) ||
        (q->m_pSrcBlock == b.pBlock && q->m_nSrcPin == b.nPin && q->m_pDstBlock == a.pBlock && q->m_nDstPin == a.nPin))
      return true;
  }
  return false;
}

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
  // The connector clicked, or the one at either end of the wire clicked.
  CBlockObj* pConnector = m_pCurBlock && IsConnectorBlock(m_pCurBlock) ? m_pCurBlock : nullptr;
  if (!pConnector && m_pCurLine)
    for (CBlockObj* pEnd : {m_pCurLine->m_pDstBlock, m_pCurLine->m_pSrcBlock})
      if (!pConnector && pEnd && IsConnectorBlock(pEnd)) pConnector = pEnd;
  CBlockObj* pPartner = pConnector ? pDoc->FindConnectorPartner(pConnector) : nullptr;
  if (!pPartner) return;
  // Every output that feeds the sending connector is wired to every input
  // the receiving one feeds: each branch of the pair becomes a wire.
  const bool bSending = GetNumberingClass(pConnector) == NumberingClass::Male;
  CBlockObj* pSending = bSending ? pConnector : pPartner;
  CBlockObj* pReceiving = bSending ? pPartner : pConnector;
  const std::vector<WireEnd> sources = WireEndsAt(*pDoc, pSending);
  const std::vector<WireEnd> targets = WireEndsAt(*pDoc, pReceiving);
  if (sources.empty() || targets.empty()) return;
  // The pair goes only for the wires that replace it: when one of them is
  // refused (a loop, a ladder pin rule) the document is given back as it
  // was, and the user is told why.
  CMemFile before;
  WriteDocument(*pDoc, before);
  ClearSelection(SELECTION_ALL);
  m_pCurLine = nullptr;
  SelectObject(pSending);
  SelectObject(pReceiving);
  DeleteSelection();
  m_bSnapshotAfterWire = FALSE;
  CString why;
  for (const WireEnd& from : sources) {
    for (const WireEnd& to : targets) {
      if (IsJoined(*pDoc, from, to)) continue;  // a wire beside the pair already joins them
      why = DrawWireByClicks(from, to);
      if (!why.IsEmpty()) break;
    }
    if (!why.IsEmpty()) break;
  }
  m_bSnapshotAfterWire = TRUE;
  ResetEditState();
  if (why.IsEmpty()) {
    SaveUndoSnapshot();
    return;
  }
  const std::vector<BYTE> bytes = before.Detach();
  ReadDocumentBytes(*pDoc, bytes.data(), bytes.size(), nullptr);
  RefreshAfterRestore();
  AfxMessageBox(CoreTextFormatted(coretext::COMMAND_NOTHING_CHANGED, why.GetString()), MB_ICONSTOP);
}

std::vector<WireEnd> CFenraView::WireEndsAt(const CFenraDoc& doc, CBlockObj* pConnector) {
  std::vector<WireEnd> ends;
  for (CObject* o : doc.m_lineList) {
    const auto& w = *static_cast<const CConnectLineObj*>(o);
    if (w.m_pSrcBlock != pConnector && w.m_pDstBlock != pConnector) continue;
    const WireEnd far = FarEndFromConnector(w, pConnector);
    if (far.pBlock && far.pBlock != pConnector) ends.push_back(far);
  }
  return ends;
}

CString CFenraView::DrawWireByClicks(const WireEnd& from, const WireEnd& to) {
  CFenraDoc* pDoc = GetDocument();
  ResetEditState();
  const int nLines = pDoc->m_lineList.GetCount();
  ConnectPins(from.pt.x, from.pt.y, from.pBlock, from.nPin, FALSE);
  ConnectPins(to.pt.x, to.pt.y, to.pBlock, to.nPin, FALSE);
  const int nState = m_nWireTargetState;
  ResetEditState();
  if (pDoc->m_lineList.GetCount() > nLines) return CString();
  // The editor's reason: the document's rule where it refuses, else a loop
  // or an input that takes no further wire.
  const bool bFromOutput = from.nPin >= BLOCK_FIRST_OUTPUT;
  const WireEnd& out = bFromOutput ? from : to;
  const WireEnd& in = bFromOutput ? to : from;
  if (CString why = WireRefusal(*pDoc, out.pBlock, out.nPin, in.pBlock, in.nPin); !why.IsEmpty()) return why;
  const CString strOut = pDoc->FormatBlockReference(out.pBlock), strIn = pDoc->FormatBlockReference(in.pBlock);
  if (nState != 1)
    return CoreTextFormatted(coretext::WIRE_CLOSES_LOOP, strOut.GetString(), in.nPin + 1, strIn.GetString());
  return CoreTextFormatted(coretext::WIRE_NOT_TAKEN, in.nPin + 1, strIn.GetString(), strOut.GetString());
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
    AfxMessageBox(AfxLoadUiString(IDS_NO_PAIR_LEFT), MB_ICONSTOP);
    return;
  }
  // The pair stands for the wire it cuts, so its two halves are what the
  // rule takes exactly when the wire is: a wire the rule refuses (one a
  // file brought) is not cut.
  const WireEnds e = GetWireEnds(*m_pCurLine);
  if (!JoinsOutputToInput(e)) return;
  if (const CString why = WireRefusal(*pDoc, *m_pCurLine); !why.IsEmpty()) {
    if (!m_bSeparatingAll) AfxMessageBox(CoreTextFormatted(coretext::COMMAND_NOTHING_CHANGED, why.GetString()), MB_ICONSTOP);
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
  // Both halves are made as the wire was, whatever other wires its pins
  // hold: from the input to the receiving connector, from the output to
  // the sending one.
  POINT ptIn, ptOut, ptFemale, ptMale;
  GetPinCentre(e.pIn, e.nInPin, ptF.y, &ptIn);
  GetPinCentre(f, BLOCK_FIRST_OUTPUT, ptIn.y, &ptFemale);
  GetPinCentre(e.pOut, e.nOutPin, ptM.y, &ptOut);
  GetPinCentre(m, 0, ptOut.y, &ptMale);
  CreateLineBetween(ptIn, e.pIn, e.nInPin, ptFemale, f, BLOCK_FIRST_OUTPUT);
  CreateLineBetween(ptOut, e.pOut, e.nOutPin, ptMale, m, 0);
  if (!m_bSeparatingAll) SaveUndoSnapshot();
}
