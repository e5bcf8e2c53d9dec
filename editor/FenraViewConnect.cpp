// Connector pairs: cutting a wire into a pair and joining it again, the
// partner of a connector, the separation of wires that cross blocks, and the
// test whether a copy takes a whole pair.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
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
    if (w && w->m_pSrcBlock && w->m_pSrcBlock->m_bSelected) ++nSelected;
  }
  return nSelected == 2;
}

// ---- cutting a wire into a pair, joining it again ---------------------------------

namespace {

// The attempt number of each offset around a connector's first place: rows
// are y offsets -8..8, columns x offsets 0..7, in steps of 20 units.
constexpr int kSpotOrder[17][8] = {
    {106, 108, 110, 112, 114, 116, 118, 134}, {79, 81, 83, 85, 87, 89, 103, 132},
    {56, 58, 60, 62, 64, 76, 101, 130},       {37, 39, 41, 43, 53, 74, 99, 128},
    {22, 24, 26, 34, 51, 72, 97, 126},        {11, 13, 19, 32, 49, 70, 95, 124},
    {4, 8, 17, 30, 47, 68, 93, 122},          {1, 6, 15, 28, 45, 66, 91, 120},
    {0, 3, 10, 21, 36, 55, 78, 105},          {2, 7, 16, 29, 46, 67, 92, 121},
    {5, 9, 18, 31, 48, 69, 94, 123},          {12, 14, 20, 33, 50, 71, 96, 125},
    {23, 25, 27, 35, 52, 73, 98, 127},        {38, 40, 42, 44, 54, 75, 100, 129},
    {57, 59, 61, 63, 65, 77, 102, 131},       {80, 82, 84, 86, 88, 90, 104, 133},
    {107, 109, 111, 113, 115, 117, 119, 135},
};
constexpr int kLastSpotAttempt = 135;
constexpr int kSpotStep = 20;
constexpr int kConnectorWidth = 15;
constexpr int kConnectorHeight = 10;
constexpr UINT IDS_NO_PAIR_LEFT = 612;

// The rectangle of a wire segment, widened by 2 across its direction.
CRect SegmentRect(POINT a, POINT b) {
  CRect rc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  if (a.x == b.x) rc.InflateRect(2, 0);
  else rc.InflateRect(0, 2);
  return rc;
}

CRect BlockRect(const CBlockObj* b) {
  return CRect(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
}

BOOL Overlap(const CRect& a, const CRect& b) {
  CRect r;
  return r.IntersectRect(a, b);
}

// Rectangles found by where they lie: each is listed in every cell of a grid
// that it reaches (one too large for that is tried always), so that a test
// against thousands of them looks at the few nearby.
class CRectIndex {
 public:
  void Add(const CRect& rc) {
    const int nId = static_cast<int>(m_rects.size());
    m_rects.push_back(rc);
    const Cells c = CellsOf(rc);
    if (c.Count() > kMaxCells) {
      m_large.push_back(nId);
      return;
    }
    for (long long y = c.y0; y <= c.y1; ++y)
      for (long long x = c.x0; x <= c.x1; ++x) m_cells[Key(x, y)].push_back(nId);
  }
  // Whether hits(rc, r) holds for a rectangle r of the index (each near rc is tried).
  template <class Hits>
  bool Any(const CRect& rc, Hits hits) const {
    for (int nId : m_large)
      if (hits(rc, m_rects[static_cast<size_t>(nId)])) return true;
    const Cells c = CellsOf(rc);
    if (c.Count() > kMaxCells) {
      for (const CRect& r : m_rects)
        if (hits(rc, r)) return true;
      return false;
    }
    for (long long y = c.y0; y <= c.y1; ++y)
      for (long long x = c.x0; x <= c.x1; ++x) {
        const auto it = m_cells.find(Key(x, y));
        if (it == m_cells.end()) continue;
        for (int nId : it->second)
          if (hits(rc, m_rects[static_cast<size_t>(nId)])) return true;
      }
    return false;
  }

 private:
  static constexpr long long kCell = 64;
  static constexpr long long kMaxCells = 1024;
  struct Cells {
    long long x0, y0, x1, y1;
    long long Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  static long long Floor(long long v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
  // Every cell the rectangle touches, its edges included.
  static Cells CellsOf(const CRect& rc) {
    const long long l = std::min(rc.left, rc.right), r = std::max(rc.left, rc.right);
    const long long t = std::min(rc.top, rc.bottom), b = std::max(rc.top, rc.bottom);
    return {Floor(l), Floor(t), Floor(r), Floor(b)};
  }
  static long long Key(long long x, long long y) { return (y << 32) ^ (x & 0xFFFFFFFFLL); }
  std::vector<CRect> m_rects;
  std::vector<int> m_large;
  std::unordered_map<long long, std::vector<int>> m_cells;
};

// What a wire segment must not reach for the wire to stay whole: a block
// widened by 2 to the left and right and by 5 upwards.
CRect CrossingArea(const CBlockObj* b) {
  CRect r = BlockRect(b);
  r.left -= 2;
  r.right += 2;
  r.top -= 5;
  return r;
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
    if (w->m_pDstBlock && IsConnectorBlock(w->m_pDstBlock)) OnJoin();
    else SeparateConnection();
  }
  InvalidateView();
}

void CFenraView::OnJoin() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  POINT a, b;
  auto startOf = [&](CBlockObj* c, POINT* p) {
    CConnectLineObj* w = c ? pDoc->FindConnectorLine(c) : nullptr;
    if (!w) return FALSE;
    *p = w->m_ptStart;
    return TRUE;
  };
  if (m_pCurLine && m_pCurLine->m_pDstBlock && IsConnectorBlock(m_pCurLine->m_pDstBlock)) {
    a = m_pCurLine->m_ptStart;
    if (!startOf(pDoc->FindConnectorPartner(m_pCurLine->m_pDstBlock), &b)) return;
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
  const BOOL bWasModified = pDoc->IsModified();
  DeleteSelection();
  const int nLines = pDoc->m_lineList.GetCount();
  ConnectPins(a.x, a.y, nullptr, -1, FALSE);
  ConnectPins(b.x, b.y, nullptr, -1, FALSE);
  if (pDoc->m_lineList.GetCount() > nLines) return;
  ResetEditState();
  const std::vector<BYTE> bytes = before.Detach();
  ReadDocumentBytes(*pDoc, bytes.data(), bytes.size(), nullptr);
  pDoc->SetModifiedFlag(bWasModified);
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
  b->m_nWidth = kConnectorWidth;
  b->m_nHeight = kConnectorHeight;
  return b;
}

namespace {

// What a connector must not overlap: the blocks (other than itself), each
// widened by 2 (connectors) or 5 to the sides and by 5 upwards, and the
// wire segments.
std::vector<CRect> SpotObstacles(const CFenraDoc& doc, const CBlockObj* pBlock) {
  std::vector<CRect> rects;
  rects.reserve(static_cast<size_t>(doc.m_blockList.GetCount() + 4 * doc.m_lineList.GetCount()));
  for (CObject* o : doc.m_blockList) {
    const CBlockObj* b = static_cast<CBlockObj*>(o);
    if (b == pBlock) continue;
    const int nSide = IsConnectorBlock(b) ? 2 : 5;
    CRect r = BlockRect(b);
    r.left -= nSide;
    r.right += nSide;
    r.top -= 5;
    rects.push_back(r);
  }
  for (CObject* o : doc.m_lineList) {
    const CConnectLineObj* w = static_cast<CConnectLineObj*>(o);
    for (int i = 1; i < w->m_route.GetSize(); ++i) rects.push_back(SegmentRect(w->m_route[i - 1], w->m_route[i]));
  }
  return rects;
}

bool SpotOverlaps(const CRect& rc, const CRect& r) {
  return rc.left < r.right && r.left < rc.right && rc.top < r.bottom && r.top < rc.bottom;
}

// The connector's rectangle moved by 20 x offset, or FALSE when that lies
// outside the scrolled area.
BOOL SpotInArea(const CRect& rcBlock, POINT offset, SIZE sizeScroll, CRect* pSpot) {
  CRect rc = rcBlock;
  rc.OffsetRect(kSpotStep * offset.x, kSpotStep * offset.y);
  *pSpot = rc;
  return !(rc.left <= 0 || rc.top <= 0 || rc.left >= sizeScroll.cx || rc.top >= sizeScroll.cy ||
           rc.right >= sizeScroll.cx || rc.bottom >= sizeScroll.cy);
}

BOOL SpotTaken(const CRect& rcBlock, POINT offset, SIZE sizeScroll, const std::vector<CRect>& obstacles) {
  CRect rc;
  if (!SpotInArea(rcBlock, offset, sizeScroll, &rc)) return TRUE;
  for (const CRect& r : obstacles)
    if (SpotOverlaps(rc, r)) return TRUE;
  return FALSE;
}

}  // namespace

BOOL CFenraView::ConnectorSpotTaken(const CBlockObj* pBlock, POINT offset) const {
  const CFenraDoc* pDoc = GetDocument();
  return SpotTaken(BlockRect(pBlock), offset, m_sizeScroll, SpotObstacles(*pDoc, pBlock));
}

BOOL CFenraView::FindFreeSpotOffset(const CBlockObj* pBlock, POINT* pOffset, int nAttempt) const {
  const bool bFemale = pBlock->IsKindOf(RUNTIME_CLASS(CBlockFemale));
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 8; ++x)
      if (kSpotOrder[y][x] == nAttempt) {
        *pOffset = {bFemale ? -x : x, y - 8};
        return TRUE;
      }
  return FALSE;
}

void CFenraView::PlaceConnectorFreeSpot(CBlockObj* pBlock) {
  POINT offset = {0, 0};
  int n = 0;
  // The attempts look up the obstacles near them.
  CRectIndex obstacles;
  for (const CRect& r : SpotObstacles(*GetDocument(), pBlock)) obstacles.Add(r);
  const CRect rcBlock = BlockRect(pBlock);
  auto taken = [&](POINT at) {
    CRect rc;
    return !SpotInArea(rcBlock, at, m_sizeScroll, &rc) || obstacles.Any(rc, SpotOverlaps);
  };
  while (taken(offset)) {
    if (++n > kLastSpotAttempt) {
      offset = {0, 0};
      break;
    }
    FindFreeSpotOffset(pBlock, &offset, n);
  }
  pBlock->m_ptPos.x += kSpotStep * offset.x;
  pBlock->m_ptPos.y += kSpotStep * offset.y;
  pBlock->m_ptReserved = pBlock->m_ptPos;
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

int CFenraView::SeparateCrossingLines() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return 0;
  std::vector<CConnectLineObj*> lines;
  for (CObject* o : pDoc->m_lineList) lines.push_back(static_cast<CConnectLineObj*>(o));
  UpdateScrollSizes();
  int nCut = 0;
  m_bSeparatingAll = TRUE;
  // The blocks' areas are looked up by place; the connectors each cut adds
  // join them (a block list only grows here: the cuts delete wires).
  CRectIndex blocks;
  int nIndexed = 0;
  auto indexNewBlocks = [&] {
    int n = 0;
    for (CObject* o : pDoc->m_blockList)
      if (n++ >= nIndexed) blocks.Add(CrossingArea(static_cast<CBlockObj*>(o)));
    nIndexed = n;
  };
  indexNewBlocks();
  for (CConnectLineObj* w : lines) {
    if (!pDoc->m_lineList.Find(w)) continue;
    BOOL bCrosses = FALSE;
    for (int i = 1; i < w->m_route.GetSize() && !bCrosses; ++i)
      bCrosses = blocks.Any(SegmentRect(w->m_route[i - 1], w->m_route[i]),
                            [](const CRect& a, const CRect& b) { return Overlap(a, b) != FALSE; });
    if (!bCrosses) continue;
    ClearSelection(SELECTION_ALL);
    m_pCurLine = w;
    SelectObject(w);
    SeparateConnection();
    ++nCut;
    indexNewBlocks();
  }
  m_bSeparatingAll = FALSE;
  m_pCurLine = nullptr;
  ClearSelection(SELECTION_ALL);
  // The cuts are one step of whatever called for them.
  if (nCut) SaveUndoSnapshot();
  return nCut;
}
