// CConnectLineObj: a wire from a pin of one block to a pin of another along
// an orthogonal route.
#pragma once

#include <unordered_map>
#include <vector>

#include "blocks/BlockObj.h"

// A free route point or junction marker has both coordinates at this value.
constexpr int ROUTE_POINT_UNUSED = -9999;
constexpr int LINE_JUNCTION_SLOTS = 6;
// Hit-test tolerance of a wire, in diagram units.
constexpr int LINE_HIT_TOLERANCE = 4;

using CPointArray = CArray<POINT, const POINT&>;

class CConnectLineObj : public CObject {
  DECLARE_SERIAL(CConnectLineObj)

 public:
  CConnectLineObj();
  ~CConnectLineObj() override;
  CConnectLineObj(const CConnectLineObj&) = delete;
  CConnectLineObj& operator=(const CConnectLineObj&) = delete;

  // Loading also resolves the end blocks against the archive's document.
  void Serialize(CArchive& ar) override;
  // Points both ends at the blocks numbered m_nSrcId and m_nDstId (in a ladder
  // diagram a missing end becomes the power bus). FALSE when an end is left
  // without a block (NULL): such a wire is kept and drawn, and every user of
  // wires allows for the NULL end.
  BOOL ResolveEnds(CBlockDocument* pDoc);
  void Draw(CDC* pDC, COLORREF color);
  // The wire with a handle at each route point; pHidden (may be NULL) holds a
  // flag per route point whose handle is left out (another paints it over).
  void DrawSelected(CDC* pDC, COLORREF color, const char* pHidden = nullptr);

  // The route segment under (x, y) with a tolerance of 4: *pSegment is the
  // index of the segment's end point, *pOrientation 0 vertical, 1 horizontal,
  // -1 a segment at either end of the wire. pFilter (may be NULL) is a pair
  // {0, non-zero} that restricts a six-point route to its segment 3.
  BOOL HitTest(int x, int y, int* pSegment, int* pOrientation, const int* pFilter);
  BOOL HitTestWithin(int x, int y, int* pSegment, int* pOrientation, int nTolerance);
  // The area in which the hit tests find segment i (1 .. route size - 1)
  // with the tolerance: left and top edges included, right and bottom ones
  // not. FALSE for a slanted segment, which is never hit.
  BOOL SegmentHitRect(int i, int nTolerance, RECT* pRect) const;

  // First wire of the document passing within 4 of pt, or NULL.
  static CConnectLineObj* FindAtPoint(CBlockDocument* pDoc, POINT pt);
  // Number of wires of the document passing within 1 of (x, y).
  static int CountAtPoint(CBlockDocument* pDoc, int x, int y);

  // Copies ends, block pointers and numbers, pins, m_nFlag and the route.
  void CopyFrom(const CConnectLineObj* pSrc);

  BOOL IsJunctionSet(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_junctions.GetSize()) return FALSE;
    const POINT& p = m_junctions[nIndex];
    return !(p.x == ROUTE_POINT_UNUSED && p.y == ROUTE_POINT_UNUSED);
  }

  POINT m_ptStart = {0, 0};
  POINT m_ptEnd = {0, 0};
  int m_nSrcId = 0;
  int m_nDstId = 0;
  int m_nSrcPin = 0;
  int m_nDstPin = 0;
  CPointArray m_route;
  CBlockObj* m_pSrcBlock = nullptr;
  CBlockObj* m_pDstBlock = nullptr;
  CBlockDocument* m_pDocument = nullptr;
  int m_bMarked = 0;
  int m_bVisited = 0;
  int m_bSelected = 0;
  int m_nFlag = 1;
  int m_nSpare = 0;
  CPointArray m_junctions;
  int m_bEndDrag = 0;
  int m_nDragEnd = 0;

 private:
  BOOL FindSegment(int x, int y, int nTolerance, int* pSegment, int* pOrientation, const int* pFilter) const;
};

// A wire's two ends by what they do: the output end gives the signal, the
// input end takes it. A wire may have been drawn, and stored, from either
// end; every reader of what a wire joins (the encoder, the simulation, the
// conversions, the doors a program comes in by) asks here. An end at a
// ladder diagram's power rail is an output end, whatever its pin.
struct WireEnds {
  CBlockObj* pOut = nullptr;
  int nOutId = 0;
  int nOutPin = -1;
  POINT ptOut = {0, 0};
  CBlockObj* pIn = nullptr;
  int nInId = 0;
  int nInPin = -1;
  POINT ptIn = {0, 0};
  bool bStartIsOutput = true;  // the stored start is the output end
  // Whether the wire joins one output end to one input end; when it does
  // not (two inputs, two outputs), the ends are given start first.
  bool bOutputToInput = false;
};
// Asked of every wire at every door and check: made inline.
inline WireEnds GetWireEnds(const CConnectLineObj& w) {
  const auto gives = [](const CBlockObj* b, int nPin) {
    return nPin >= BLOCK_FIRST_OUTPUT || (b && b->m_nType == BLOCK_TYPE_POWERBUS);
  };
  const bool bStartGives = gives(w.m_pSrcBlock, w.m_nSrcPin);
  const bool bEndGives = gives(w.m_pDstBlock, w.m_nDstPin);
  WireEnds e;
  e.bOutputToInput = bStartGives != bEndGives;
  e.bStartIsOutput = bStartGives || !bEndGives;
  if (e.bStartIsOutput) {
    e.pOut = w.m_pSrcBlock, e.nOutId = w.m_nSrcId, e.nOutPin = w.m_nSrcPin, e.ptOut = w.m_ptStart;
    e.pIn = w.m_pDstBlock, e.nInId = w.m_nDstId, e.nInPin = w.m_nDstPin, e.ptIn = w.m_ptEnd;
  } else {
    e.pOut = w.m_pDstBlock, e.nOutId = w.m_nDstId, e.nOutPin = w.m_nDstPin, e.ptOut = w.m_ptEnd;
    e.pIn = w.m_pSrcBlock, e.nInId = w.m_nSrcId, e.nInPin = w.m_nSrcPin, e.ptIn = w.m_ptStart;
  }
  return e;
}
// The wire joins an output of a block to input pin 0-9 of a block: both of
// its ends are known blocks.
BOOL JoinsOutputToInput(const WireEnds& e);

// One end of a wire: its block (NULL when its number names none), pin and point.
struct WireEnd {
  CBlockObj* pBlock = nullptr;
  int nPin = -1;
  POINT pt = {0, 0};
};
// The end of a connector's wire away from the connector: the block the pair
// stands for on that side (the source behind a male, whose wire ends at its
// input; a destination behind a female, whose wire leaves its output).
WireEnd FarEndFromConnector(const CConnectLineObj& w, const CBlockObj* pConnector);

// How many wires CConnectLineObj::HitTestWithin finds within nTolerance of
// each point, as CConnectLineObj::CountAtPoint counts them, for many points
// in one pass over the wires: each segment looks up only the points on its
// own row or column.
// For the route handles that DrawSelected draws on the selected wires of the
// list, one flag each in that order (wire by wire, point by point): set where
// a later handle stands on the same point. A handle paints the same pixels on
// the same point whatever its colour, so only the last one there shows.
std::vector<char> FindHiddenRouteHandles(const CObList& lines);

// The width of the pen a wire draws its route with: 1 digital, 2 analog, 3
// where a parameter pin is involved. Analog wires draw black whatever the
// colour they are given.
int WirePenWidth(const CConnectLineObj& w);
bool WireTakesColour(const CConnectLineObj& w);

std::vector<int> CountLinesAtPoints(CBlockDocument* pDoc, const std::vector<POINT>& points, int nTolerance);
