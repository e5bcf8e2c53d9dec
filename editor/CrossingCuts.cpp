// Cutting every wire that crosses a block into a connector pair, as the
// ladder conversion does with the diagram it has wired. One pass over the
// wires: each cut does what cutting the wire by hand (SeparateConnection)
// does, with the same result, but finds the blocks and wire segments near a
// place, the wires at a pin and the wires through a point in lookups that
// the pass keeps current, instead of going over the whole diagram in each of
// its wiring steps.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/DiagramEdit.h"
#include "editor/ConnectorSpots.h"
#include "editor/FenraView.h"

using namespace connector_spots;

class CCrossingCuts : public CFenraView::CWireLookup {
 public:
  // nWires: at most how many wires the pass may cut.
  CCrossingCuts(CFenraView& view, CFenraDoc& doc, int nWires) : m_view(view), m_doc(doc), m_nWires(nWires) {
    Build();
  }
  ~CCrossingCuts() override { m_view.m_pWireLookup = nullptr; }
  CCrossingCuts(const CCrossingCuts&) = delete;
  CCrossingCuts& operator=(const CCrossingCuts&) = delete;

  // Whether the wire is still in the document.
  bool Holds(const CConnectLineObj* w) const { return m_lines.count(w) != 0; }

  // Whether a segment of the wire reaches a block's crossing area.
  bool Crosses(const CConnectLineObj* w) const {
    for (int i = 1; i < w->m_route.GetSize(); ++i) {
      const CRect seg = SegmentRect(w->m_route[i - 1], w->m_route[i]);
      if (m_crossing.Visit(seg, [&](int, const CRect& r) {
            CRect common;
            return common.IntersectRect(seg, r) != FALSE;
          }))
        return true;
    }
    return false;
  }

  // Cuts the wire into a connector pair.
  void Cut(CConnectLineObj* w) {
    if (TakesWiringSteps(w)) CutStepByStep(w);
    else CutDirectly(w);
  }

  const std::vector<CConnectLineObj*>& LinesAt(const CBlockObj* pBlock, int nPin) const override {
    return m_pins->At(pBlock, nPin);
  }

  std::vector<int> CountLinesAt(const std::vector<POINT>& points) const override {
    std::vector<int> counts;
    counts.reserve(points.size());
    std::vector<const CConnectLineObj*> hit;
    for (const POINT& pt : points) {
      hit.clear();
      m_hits.Visit(CRect(pt.x, pt.y, pt.x, pt.y), [&](int nId, const CRect& r) {
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
          hit.push_back(m_hitLine[static_cast<size_t>(nId)]);
        return false;
      });
      std::sort(hit.begin(), hit.end());
      counts.push_back(static_cast<int>(std::unique(hit.begin(), hit.end()) - hit.begin()));
    }
    return counts;
  }

 private:
  struct LineEntry {
    POSITION pos = nullptr;
    std::vector<int> obstacles;  // ids in m_obstacles
    std::vector<int> hits;       // ids in m_hits
  };

  // Every lookup from the document as it is now.
  void Build() {
    m_view.m_pWireLookup = nullptr;
    m_crossing = CRectIndex();
    m_obstacles = CRectIndex();
    m_pinAreas = CRectIndex();
    m_hits = CRectIndex();
    m_blocks.clear();
    m_blockOrder.clear();
    m_hitLine.clear();
    m_lines.clear();
    for (CObject* o : m_doc.m_blockList) IndexBlock(static_cast<CBlockObj*>(o));
    for (POSITION pos = m_doc.m_lineList.GetHeadPosition(); pos;) {
      const POSITION cur = pos;
      IndexLine(static_cast<CConnectLineObj*>(m_doc.m_lineList.GetNext(pos)), cur);
    }
    m_pins = std::make_unique<CPinLineMap>(m_doc);
    // A pair for every wire fits under the connector limits, or every cut
    // goes through the wiring steps, which refuse a pair past them.
    BlockTypeTally tally;
    tally.nNewBlocks = m_nWires;
    m_bPairsFit = m_doc.CanAddBlocks(BLOCK_TYPE_MALE, &tally) && m_doc.CanAddBlocks(BLOCK_TYPE_FEMALE, &tally);
    m_bMarksCleared = false;
    m_view.m_pWireLookup = this;
  }

  void IndexBlock(CBlockObj* b) {
    m_crossing.Add(CrossingArea(b));
    m_obstacles.Add(SpotObstacle(b));
    // Where a click finds the block with its pins.
    m_pinAreas.Add(CRect(b->m_ptPos.x - 9, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth + 9, b->m_ptPos.y + b->m_nHeight));
    m_blockOrder[b] = static_cast<int>(m_blocks.size());
    m_blocks.push_back(b);
  }

  void IndexLine(CConnectLineObj* w, POSITION pos) {
    LineEntry& e = m_lines[w];
    e.pos = pos;
    for (int i = 1; i < w->m_route.GetSize(); ++i) {
      e.obstacles.push_back(m_obstacles.Add(SegmentRect(w->m_route[i - 1], w->m_route[i])));
      // Where the wire's hit test with the 1-unit tolerance finds the segment.
      RECT rc;
      if (!w->SegmentHitRect(i, 1, &rc)) continue;
      const int nHit = m_hits.Add(CRect(rc));
      e.hits.push_back(nHit);
      m_hitLine.resize(static_cast<size_t>(nHit) + 1, nullptr);
      m_hitLine[static_cast<size_t>(nHit)] = w;
    }
  }

  // The first block of the list whose area with its pins holds the point,
  // as a wiring click finds it.
  CBlockObj* BlockWithPinsAt(POINT pt) const {
    int nFirst = -1;
    m_pinAreas.Visit(CRect(pt.x, pt.y, pt.x, pt.y), [&](int nId, const CRect& r) {
      if (r.PtInRect(pt) && (nFirst < 0 || nId < nFirst)) nFirst = nId;
      return false;
    });
    return nFirst < 0 ? nullptr : m_blocks[static_cast<size_t>(nFirst)];
  }

  // Whether the click at pt finds this block and pin, with a point to start
  // a wire from.
  bool ClickFinds(POINT pt, CBlockObj* b, int nPin) const {
    POINT centre;
    return BlockWithPinsAt(pt) == b && m_view.PinAtPoint(b, pt.x, pt.y) == nPin &&
           m_view.GetPinCentre(b, nPin, pt.y, &centre);
  }

  // A wire the direct cut does not do as the wiring steps would: a ladder
  // diagram's, one that does not run from an output to an input, one at a
  // connector or at an input with other wires, one whose ends the clicks on
  // them would not find, a cut past the connector limits, or a wire being
  // drawn. The wiring steps cut those.
  bool TakesWiringSteps(const CConnectLineObj* w) const {
    CBlockObj* s = w->m_pSrcBlock;
    CBlockObj* d = w->m_pDstBlock;
    const int nOut = w->m_nSrcPin, nIn = w->m_nDstPin;
    if (m_doc.IsLadder() || !m_bPairsFit || m_view.m_nWireClicks != 0 || m_view.m_nWireTargetState != 0) return true;
    if (!s || !d || nOut < BLOCK_FIRST_OUTPUT || nOut >= BLOCK_PIN_COUNT || nIn < 0 || nIn >= BLOCK_FIRST_OUTPUT)
      return true;
    if (IsConnectorBlock(s) || IsConnectorBlock(d) || !m_blockOrder.count(s) || !m_blockOrder.count(d)) return true;
    if (m_pins->At(d, nIn).size() != 1) return true;
    return !ClickFinds(w->m_ptEnd, d, nIn) || !ClickFinds(w->m_ptStart, s, nOut);
  }

  void CutStepByStep(CConnectLineObj* w) {
    m_view.m_pWireLookup = nullptr;
    m_view.ClearSelection(SELECTION_ALL);
    m_view.m_pCurLine = w;
    m_view.SelectObject(w);
    m_view.SeparateConnection();
    Build();
  }

  void CutDirectly(CConnectLineObj* w) {
    if (!m_bMarksCleared) {
      // What deleting the selected wire does to the marks and the selection.
      for (CObject* o : m_doc.m_blockList) static_cast<CBlockObj*>(o)->m_bMarked = 0;
      for (CObject* o : m_doc.m_lineList) {
        auto* q = static_cast<CConnectLineObj*>(o);
        q->m_bMarked = q->m_bVisited = 0;
      }
      m_view.ClearSelection(SELECTION_ALL);
      m_bMarksCleared = true;
    }
    m_view.m_pCurLine = w;
    POINT ptFemale = {0, 0}, ptMale = {0, 0};
    CBlockObj* pFemale = m_view.CreateConnector(BLOCK_TYPE_FEMALE, &ptFemale);
    CBlockObj* pMale = m_view.CreateConnector(BLOCK_TYPE_MALE, &ptMale);
    CBlockObj* s = w->m_pSrcBlock;
    CBlockObj* d = w->m_pDstBlock;
    const int nOut = w->m_nSrcPin, nIn = w->m_nDstPin;
    DeleteLine(w);
    m_view.m_pCurBlock = nullptr;
    m_view.m_pCurLine = nullptr;
    m_view.m_pCurComment = nullptr;
    for (CBlockObj* c : {pFemale, pMale}) {
      MoveToSpot(c, FreeSpotOffset(c, m_view.m_sizeScroll, ObstaclesNear(c)));
      if (m_doc.AddBlock(c)) IndexBlock(c);
    }
    AddLine(d, nIn, pFemale, BLOCK_FIRST_OUTPUT);
    AddLine(s, nOut, pMale, 0);
    m_view.m_nWireClicks = 0;
    m_view.m_bWireDrag = FALSE;
    m_view.m_bSnapshotAfterWire = TRUE;
  }

  // Deletes the wire as deleting it when selected does: an end pin that
  // keeps no wire loses its entry, and the junction dots of the wires left
  // at its pins are checked again.
  void DeleteLine(CConnectLineObj* w) {
    CObList revalidate;
    const struct {
      CBlockObj* b;
      int nPin;
    } ends[2] = {{w->m_pSrcBlock, w->m_nSrcPin}, {w->m_pDstBlock, w->m_nDstPin}};
    for (const auto& end : ends) {
      if (!end.b || end.nPin < 0 || end.nPin >= BLOCK_PIN_COUNT) continue;
      bool bShared = false;
      for (CConnectLineObj* o : m_pins->At(end.b, end.nPin)) {
        if (o == w) continue;
        bShared = true;
        if (!revalidate.Find(o)) revalidate.AddTail(o);
      }
      if (!bShared) end.b->m_nSrcId[end.nPin] = end.nPin < BLOCK_FIRST_OUTPUT ? SRC_UNCONNECTED : 0;
    }
    const auto it = m_lines.find(w);
    for (int nId : it->second.obstacles) m_obstacles.Remove(nId);
    for (int nId : it->second.hits) m_hits.Remove(nId);
    m_doc.m_lineList.RemoveAt(it->second.pos);
    m_lines.erase(it);
    m_pins->Remove(w);
    delete w;
    m_view.ValidateJunctions(revalidate);
  }

  // What the connector must not overlap near its attempts.
  std::vector<CRect> ObstaclesNear(const CBlockObj* pConnector) const {
    const CRect rcWindow = SpotWindow(pConnector);
    std::vector<CRect> near;
    // An obstacle listed in several cells is taken once.
    ++m_nVisit;
    m_obstacles.Visit(rcWindow, [&](int nId, const CRect& r) {
      if (m_visited.size() <= static_cast<size_t>(nId)) m_visited.resize(static_cast<size_t>(nId) + 1, 0);
      unsigned& mark = m_visited[static_cast<size_t>(nId)];
      if (mark != m_nVisit && SpotOverlaps(rcWindow, r)) near.push_back(r);
      mark = m_nVisit;
      return false;
    });
    return near;
  }

  // The wire that two wiring clicks make from the start pin to the end pin.
  void AddLine(CBlockObj* pStart, int nStartPin, CBlockObj* pEnd, int nEndPin) {
    POINT a = {0, 0};
    m_view.GetPinCentre(pStart, nStartPin, 0, &a);
    POINT b = a;
    m_view.GetPinCentre(pEnd, nEndPin, a.y, &b);
    auto* w = new CConnectLineObj;
    w->m_ptStart = a;
    w->m_ptEnd = b;
    w->m_pSrcBlock = pStart;
    w->m_nSrcPin = nStartPin;
    w->m_nSrcId = pStart->m_nId;
    w->m_pDstBlock = pEnd;
    w->m_nDstPin = nEndPin;
    w->m_nDstId = pEnd->m_nId;
    w->m_nFlag = m_view.m_wireDraft.m_nFlag;
    const int nMid = (a.x + b.x) / 2;
    w->m_route.Add(a);
    w->m_route.Add(POINT{nMid, a.y});
    w->m_route.Add(POINT{nMid, b.y});
    w->m_route.Add(b);
    w->m_pDocument = &m_doc;
    m_doc.AddLine(w);
    m_pins->Add(w);
    m_view.FinishNewLine(w, TRUE);
    IndexLine(w, m_doc.m_lineList.GetTailPosition());
    m_view.m_ptWireLast = a;
  }

  CFenraView& m_view;
  CFenraDoc& m_doc;
  const int m_nWires;
  bool m_bPairsFit = false;
  bool m_bMarksCleared = false;
  CRectIndex m_crossing;   // the blocks' crossing areas
  CRectIndex m_obstacles;  // what a connector must not overlap: blocks and wire segments
  CRectIndex m_pinAreas;   // the blocks with their pins, by list order
  CRectIndex m_hits;       // the wire segments with the hit tolerance
  std::vector<CBlockObj*> m_blocks;                   // by list order
  std::unordered_map<const CBlockObj*, int> m_blockOrder;
  std::vector<CConnectLineObj*> m_hitLine;            // the wire of each m_hits entry
  std::unordered_map<const CConnectLineObj*, LineEntry> m_lines;
  std::unique_ptr<CPinLineMap> m_pins;
  mutable std::vector<unsigned> m_visited;  // the last search that met each obstacle
  mutable unsigned m_nVisit = 0;
};

int CFenraView::SeparateCrossingLines() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return 0;
  std::vector<CConnectLineObj*> lines;
  for (CObject* o : pDoc->m_lineList) lines.push_back(static_cast<CConnectLineObj*>(o));
  UpdateScrollSizes();
  int nCut = 0;
  m_bSeparatingAll = TRUE;
  {
    // Wires made by the cuts are not examined again.
    CCrossingCuts cuts(*this, *pDoc, static_cast<int>(lines.size()));
    for (CConnectLineObj* w : lines) {
      if (!cuts.Holds(w) || !cuts.Crosses(w)) continue;
      cuts.Cut(w);
      ++nCut;
    }
  }
  m_bSeparatingAll = FALSE;
  m_pCurLine = nullptr;
  ClearSelection(SELECTION_ALL);
  // The cuts are one step of whatever called for them.
  if (nCut) SaveUndoSnapshot();
  return nCut;
}
