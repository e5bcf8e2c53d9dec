// The wires of a diagram as its picture shows them. Each wire is read where
// the view paints it, by the first and last points of its route: the pin
// whose marker (the rectangle the view shows a pin by and finds it by) holds
// each of those points, else a ladder's power rail there, is the end the user
// sees. What a wire stores is looked at only where pins lie on one another:
// a route painted onto one pin while its numbers name another reads as the
// pin painted.
//
// The sources drawn follow from the picture alone: an input pin's source is
// the block whose output a route ending on that pin starts at, followed
// through connector pairs (a connector's partner is the one its label
// names). Blocks are told apart as drawn, not by number: two blocks holding
// one number are two blocks of the picture.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"

namespace sentasdrawn {

inline std::string Label(int nId) {
  if (nId >= FIRST_FUNCTION_BLOCK_NUMBER) return "B" + std::to_string(nId - FIRST_FUNCTION_BLOCK_NUMBER);
  return "element " + std::to_string(nId);
}

namespace picture {

// One end of a wire as drawn: the block and pin under the route's end.
struct End {
  CBlockObj* pBlock = nullptr;
  int nPin = -1;
  bool IsRail() const { return pBlock && pBlock->m_nType == BLOCK_TYPE_POWERBUS; }
  bool Gives() const { return nPin >= BLOCK_FIRST_OUTPUT || IsRail(); }
  // The same pin (the power rail is one end, whatever pin a wire stores there).
  bool operator==(const End& o) const { return pBlock == o.pBlock && (IsRail() || nPin == o.nPin); }
};

inline std::string Text(const End& e) {
  if (!e.pBlock) return "no pin";
  if (e.IsRail()) return "the power rail";
  const std::string pin = e.nPin >= BLOCK_FIRST_OUTPUT ? "output " + std::to_string(e.nPin - BLOCK_FIRST_OUTPUT + 1)
                                                       : "input " + std::to_string(e.nPin + 1);
  return pin + " of " + Label(e.pBlock->m_nId) + " (type " + std::to_string(e.pBlock->m_nType) + ")";
}

inline std::string Text(POINT pt) { return "(" + std::to_string(pt.x) + ", " + std::to_string(pt.y) + ")"; }

// The pins under a point: every pin a block paints whose marker (the
// rectangle the view shows and finds a pin by) holds the point, and a
// ladder's power rail where the view finds it across. The rail is painted
// down the sheet from its top: a rung takes it at any height.
inline std::vector<End> PinsAt(const CFenraView& view, const CFenraDoc& doc, POINT pt) {
  std::vector<End> out;
  for (CObject* o : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    if (b->m_nType == BLOCK_TYPE_POWERBUS) continue;
    for (int nPin = 0; nPin < BLOCK_PIN_COUNT; ++nPin) {
      CRect rc;
      if (b->m_nPinKind[nPin] != PIN_NONE && b->GetPinRect(&rc, nPin, PIN_MARKER_SIZE) && rc.PtInRect(pt))
        out.push_back({b, nPin});
    }
  }
  if (const CBlockObj* pRail = doc.GetPowerBus())
    if (CBlockObj* pBus = view.PowerBusAt({pt.x, pRail->m_ptPos.y})) out.push_back({pBus, BLOCK_FIRST_OUTPUT});
  return out;
}

// A wire the picture shows from an output to an input.
struct Wire {
  const CConnectLineObj* pLine = nullptr;
  End out, in;
};

struct Picture {
  std::vector<Wire> wires;
  // The wires the picture does not show joining one output to one input.
  std::vector<std::string> faults;
};

// "wire 3 (stored from element 100 pin 10 to B2 pin 1)": a wire by its place
// in the list, with what it stores beside, to be found in the file.
inline std::string WireText(int nIndex, const CConnectLineObj& w) {
  return "wire " + std::to_string(nIndex) + " (stored from " + Label(w.m_nSrcId) + " pin " +
         std::to_string(w.m_nSrcPin) + " to " + Label(w.m_nDstId) + " pin " + std::to_string(w.m_nDstPin) + ")";
}

// The wires of doc as view paints them.
inline Picture Read(CFenraView& view, const CFenraDoc& doc) {
  view.SheetPowerBus();  // the rail as the window paints it
  Picture p;
  int nIndex = 0;
  for (CObject* o : doc.m_lineList) {
    const auto& w = *static_cast<const CConnectLineObj*>(o);
    const std::string wire = WireText(++nIndex, w);
    const int n = w.m_route.GetSize();
    if (n < 2) {
      p.faults.push_back(wire + " is drawn with no route");
      continue;
    }
    End ends[2];
    bool bShown = true;
    for (const int k : {0, 1}) {
      const POINT pt = w.m_route[k ? n - 1 : 0];
      const std::vector<End> at = PinsAt(view, doc, pt);
      const std::string side = k ? " is drawn ending at " : " is drawn starting at ";
      // Where pins lie on one another (blocks drawn over each other, a
      // block too small for its pins), the picture shows the route reaching
      // each of them: the pin the wire stores is one it may be.
      const End stored = k ? End{w.m_pDstBlock, w.m_nDstPin} : End{w.m_pSrcBlock, w.m_nSrcPin};
      if (at.size() == 1) {
        ends[k] = at[0];
      } else if (at.size() > 1 && std::find(at.begin(), at.end(), stored) != at.end()) {
        ends[k] = stored;
      } else {
        p.faults.push_back(wire + side + Text(pt) + " on " +
                           (at.empty() ? std::string("no pin")
                                       : Text(at[0]) + " and on " + Text(at[1]) + ", not on the pin it stores"));
        bShown = false;
      }
    }
    if (!bShown) continue;
    if (ends[0].Gives() == ends[1].Gives()) {
      p.faults.push_back(wire + " is drawn between " + Text(ends[0]) + " and " + Text(ends[1]) + ": " +
                         (ends[0].Gives() ? "two outputs" : "two inputs"));
      continue;
    }
    p.wires.push_back(ends[0].Gives() ? Wire{&w, ends[0], ends[1]} : Wire{&w, ends[1], ends[0]});
  }
  return p;
}

inline bool IsConnector(const CBlockObj* b) {
  return b->m_nType == BLOCK_TYPE_MALE || b->m_nType == BLOCK_TYPE_FEMALE;
}

// An input pin of a block as drawn.
using DrawnPin = std::pair<const CBlockObj*, int>;

// The sources the picture draws into each input pin (more than one where
// routes of several wires end on one pin), through connector pairs; faults
// gets the connectors whose partner the picture does not tell.
inline std::map<DrawnPin, std::vector<const CBlockObj*>> Sources(const Picture& p, const CFenraDoc& doc,
                                                                 std::vector<std::string>* pFaults) {
  std::map<const CBlockObj*, const CBlockObj*> into;  // the output at the first route into each block's pin 0
  for (const Wire& w : p.wires)
    if (w.in.nPin == 0) into.emplace(w.in.pBlock, w.out.pBlock);
  const auto resolve = [&](const CBlockObj* src) -> const CBlockObj* {
    for (int step = 0; src && step < 16; ++step) {
      if (!IsConnector(src)) return src;
      const int nPartner = ConnectorPartnerNumber(src);
      std::vector<const CBlockObj*> partners;
      for (CObject* o : doc.m_blockList)
        if (const auto* b = static_cast<const CBlockObj*>(o); nPartner && b->m_nId == nPartner) partners.push_back(b);
      if (partners.size() > 1) {
        pFaults->push_back("connector " + Label(src->m_nId) + " has " + std::to_string(partners.size()) +
                           " partners drawn, numbered " + Label(nPartner));
        return nullptr;
      }
      const auto w = partners.empty() ? into.end() : into.find(partners.front());
      src = w == into.end() ? nullptr : w->second;
    }
    return nullptr;
  };
  std::map<DrawnPin, std::vector<const CBlockObj*>> out;
  for (const Wire& w : p.wires) {
    if (IsConnector(w.in.pBlock)) continue;
    if (const CBlockObj* s = resolve(w.out.pBlock)) out[{w.in.pBlock, w.in.nPin}].push_back(s);
  }
  return out;
}

// The wires whose picture and stored ends part: a route that does not run
// between the pins its numbers name (the ends a ladder's conversion reads).
inline std::vector<std::string> EndsOtherThanStored(CFenraView& view, const CFenraDoc& doc) {
  const Picture p = Read(view, doc);
  std::vector<std::string> out = p.faults;
  int nIndex = 0;
  std::map<const CConnectLineObj*, int> indices;
  for (CObject* o : doc.m_lineList) indices[static_cast<const CConnectLineObj*>(o)] = ++nIndex;
  for (const Wire& w : p.wires) {
    const WireEnds e = GetWireEnds(*w.pLine);
    const End storedOut{e.pOut, e.nOutPin}, storedIn{e.pIn, e.nInPin};
    if (w.out == storedOut && w.in == storedIn) continue;
    out.push_back(WireText(indices[w.pLine], *w.pLine) + " is drawn from " + Text(w.out) + " to " + Text(w.in));
  }
  return out;
}

}  // namespace picture
}  // namespace sentasdrawn
