#include "document/WireDoors.h"

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "document/WireRoutes.h"
#include "platform/core/CoreText.h"

namespace {

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Whether the wire's end points are a and b (start, end) and its route runs
// from a to b in steps across or down.
bool RunsBetween(const CConnectLineObj& w, POINT a, POINT b) {
  const int n = w.m_route.GetSize();
  if (n < 2 || !SamePoint(w.m_ptStart, a) || !SamePoint(w.m_ptEnd, b) || !SamePoint(w.m_route[0], a) ||
      !SamePoint(w.m_route[n - 1], b))
    return false;
  for (int i = 1; i < n; ++i)
    if (w.m_route[i - 1].x != w.m_route[i].x && w.m_route[i - 1].y != w.m_route[i].y) return false;
  return true;
}

// A new route from a to b, as a wire whose block moved gets one; a wire at
// the power rail runs straight across.
void RouteAnew(CConnectLineObj& w, POINT a, POINT b, bool bAtRail) {
  w.m_ptStart = a;
  w.m_ptEnd = b;
  if (bAtRail) {
    w.m_route.RemoveAll();
    w.m_route.Add(a);
    w.m_route.Add(b);
  } else {
    RerouteLine(&w);
  }
  w.m_junctions.vec().assign(static_cast<size_t>(w.m_route.GetSize()), POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED});
}

// WirePinPoint, asked of both ends of every wire: inline here.
inline bool PinPoint(const CFenraDoc& doc, CBlockObj* pBlock, int nPin, int y, POINT* pPt) {
  if (IsPowerRail(pBlock)) {
    *pPt = {pBlock->m_ptPos.x, y};
    return true;
  }
  RECT rc;
  if (!doc.GetPinPoint(&rc, pBlock, nPin)) return false;
  *pPt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  return true;
}

CString BlockName(const CFenraDoc& doc, const CBlockObj* b, int nId) {
  return b ? ShownReference(doc, b) : CoreTextFormatted(coretext::WIRE_BLOCK_NUMBER, nId);
}

}  // namespace

CString WireName(const CFenraDoc& doc, const CConnectLineObj& w) {
  const WireEnds e = GetWireEnds(w);
  return CoreTextFormatted(coretext::WIRE_FROM_TO, BlockName(doc, e.pOut, e.nOutId).GetString(),
                           BlockName(doc, e.pIn, e.nInId).GetString());
}

BOOL WirePinPoint(const CFenraDoc& doc, CBlockObj* pBlock, int nPin, int y, POINT* pPt) {
  return PinPoint(doc, pBlock, nPin, y, pPt);
}

CString HoldWiresToPins(CFenraDoc& doc, const CObList& blocks, const CObList& lines, WireDoor door) {
  return HoldWiresToPins(doc, ProgramIndex(blocks, lines), door);
}

CString HoldWiresToPins(CFenraDoc& doc, const ProgramIndex& index, WireDoor door) {
  const RefusalNamingScope naming(index);
  const auto name = [&](const CBlockObj* b, int nId) { return BlockName(doc, b, nId); };
  for (CObject* o : index.Lines()) {
    auto& w = *static_cast<CConnectLineObj*>(o);
    if (door == WireDoor::Paste && (!index.Holds(w.m_pSrcBlock) || !index.Holds(w.m_pDstBlock))) continue;
    const WireEnds e = GetWireEnds(w);
    // Named only where it is refused: naming every wire costs more than the checks.
    const auto wire = [&] { return WireName(doc, w); };
    // An input holding a place of the block's settings takes no wire: the
    // wire's block would be sent in place of the setting.
    if (e.bOutputToInput && e.pIn && e.nInPin >= 0 && e.nInPin < e.pIn->m_nInputs && e.nInPin < BLOCK_MAX_INPUTS &&
        GetTypeSlotCodes(e.pIn->m_nType)[e.nInPin] != 0)
      return CoreTextFormatted(coretext::WIRE_INPUT_TAKES_NONE, wire().GetString(), e.nInPin + 1,
                               name(e.pIn, e.nInId).GetString());
    // The paste keeps only the wires whose pins it finds, and routes them.
    if (door == WireDoor::Paste) continue;
    for (const auto& [pEnd, nId] : {std::pair{e.pOut, e.nOutId}, {e.pIn, e.nInId}})
      if (!pEnd)
        return CoreTextFormatted(coretext::WIRE_NAMES_NO_BLOCK, wire().GetString(), nId);
    if (!e.bOutputToInput)
      return CoreTextFormatted(coretext::WIRE_NOT_OUT_TO_IN, wire().GetString(), PinName(w.m_nSrcPin).GetString(),
                               PinName(w.m_nDstPin).GetString());
    POINT in{}, out{};
    if (!PinPoint(doc, e.pIn, e.nInPin, 0, &in))
      return CoreTextFormatted(coretext::WIRE_NO_SUCH_INPUT, wire().GetString(), e.nInPin + 1,
                               name(e.pIn, e.nInId).GetString());
    if (!PinPoint(doc, e.pOut, e.nOutPin, in.y, &out))
      return CoreTextFormatted(coretext::WIRE_NO_SUCH_OUTPUT, wire().GetString(), e.nOutPin - BLOCK_FIRST_OUTPUT + 1,
                               name(e.pOut, e.nOutId).GetString());
    const POINT a = e.bStartIsOutput ? out : in;
    const POINT b = e.bStartIsOutput ? in : out;
    if (!RunsBetween(w, a, b)) RouteAnew(w, a, b, IsPowerRail(e.pOut));
  }
  return CString();
}
