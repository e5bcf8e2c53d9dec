/*
 * Edits the block diagram of a document without a window: sizes and places new blocks, moves or
 * deletes the selection, and keeps block numbers in step. The work runs over the document's block,
 * wire and comment lists, with m_bSelected as the input and m_bMarked and m_bVisited as scratch
 * flags that an operation resets before use. A block's number is also stored in wires, pin
 * entries, parameter references, ladder contacts, data log items and message text elements, so
 * renumbering must be followed by the matching refresh functions. Deleting is the longest path: it
 * collects blocks and wires first, clears what refers to them, frees them, and renumbers the
 * function blocks last.
 */
#include "document/DiagramEdit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/WireDoors.h"
#include "document/WireRoutes.h"
#include "messagetext/core/Widget.h"

namespace {

// These casts are unchecked: they hold because each document list carries objects of its own kind.
CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }
CConnectLineObj* AsLine(CObject* p) { return static_cast<CConnectLineObj*>(p); }
CBlockComment* AsComment(CObject* p) { return static_cast<CBlockComment*>(p); }

// Pins from 0 up to but not including BLOCK_FIRST_OUTPUT are inputs. Any other value, a negative
// one too, takes the output direction in PinDirection.
BOOL IsInputPin(int nPin) { return nPin >= 0 && nPin < BLOCK_FIRST_OUTPUT; }
int PinDirection(int nPin) { return IsInputPin(nPin) ? PIN_DIR_INPUT : PIN_DIR_OUTPUT; }
BOOL IsFunctionBlockNumber(int n) { return n >= FIRST_FUNCTION_BLOCK_NUMBER && n <= LAST_FUNCTION_BLOCK_NUMBER; }

// A missing block counts as not selected, so the unattached end of a wire can be passed as it is.
BOOL IsSelected(const CBlockObj* p) { return p && p->m_bSelected; }

// Keeps the order in which pointers were first added; the search is linear, which suits the short
// lists it is used for.
template <class T>
void AddUnique(std::vector<T*>& list, T* p) {
  if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// Placing

int GetToolboxBlockMemory(int nType, BOOL bNewerSeries) {
  // A type not listed costs 0 and is handed to the placement check with that size. A type that
  // takes memory therefore needs an entry here.
  switch (nType) {
    case 307: return 4;
    case 306: case 400: case 404: case 808: case 810: case 820: case 831: case 832: case 833:
    case 838: case 839: case 840: case 841: case 842: case 843: case 846: case 860: case 861:
    case 862: case 863: case 866: case 867: case 868: case 871: case 872:
      return 8;
    case 853: case 854: return 10;
    case 300: case 301: case 302: case 303: case 304: case 305: case 401: case 402: case 403:
    case 406: case 407: case 408: case 805: case 809: case 824: case 825: case 826: case 827:
    case 844: case 845: case 847: case 851: case 864: case 865: case 869: case 870:
    case 873: case 874: case 875: case 876: case 877: case 878:
      return 12;
    case 405: case 409: case 412: case 413: case 802: case 804: case 807: case 821: case 822:
    case 823: case 830: case 849: case 856:
      return 16;
    case 813: case 852: return 18;
    case 410: case 806: case 815: case 816: return 20;
    case 850: return 22;
    case 800: case 801: case 803: case 819: case 848: case 855: return 24;
    case 817: case 818: return 28;
    // These three types cost more on the newer series: 814, for instance, takes 22 there and 18
    // otherwise.
    case 411: return bNewerSeries ? 14 : 8;
    case 812: return bNewerSeries ? 16 : 12;
    case 814: return bNewerSeries ? 22 : 18;
    default: return 0;
  }
}

PlacementLimit CheckToolboxPlacement(const CFenraDoc& doc, int nType) {
  return doc.CheckPlacementLimits(nType, static_cast<WORD>(GetToolboxBlockMemory(nType, doc.IsNewerSeries())));
}

UINT GetPlacementNoticeId(int nType, PlacementLimit limit) {
  // The two general limits win over the type's own notice: type 810 gives 612 for
  // PLACEMENT_NO_MEMORY but 592 for a limit of its own. There is no result for "no notice", so
  // call this once a placement has been refused.
  constexpr UINT kTooMany = 336;
  if (limit == PLACEMENT_TOO_MANY_BLOCKS) return kTooMany;
  if (limit == PLACEMENT_NO_MEMORY) return 612;
  switch (nType) {
    case 600: return 570;
    case 602: return 580;
    case 603: return 583;
    case 604: return 584;
    case 605: return 571;
    case 606: return 581;
    case 607: return 582;
    case 608: return 585;
    case 609: return 586;
    case 610: return 587;
    case 611: return 605;
    case 700: return 603;
    case 701: return 606;
    case 702: return 616;
    case 703: case 704: return 600;
    case 705: return 599;
    case 810: return 592;
    case 812: return 593;
    case 820: return 624;
    case 911: return 637;
    default: return kTooMany;
  }
}

// The new block is not entered in the document: it belongs to the caller, who must add or delete
// it. The result is null when the factory makes no block for the type, and then no message text
// slot has been asked for.
CBlockObj* MakeToolboxBlock(const CFenraDoc& doc, int nType, POINT pt, BOOL* pTextSlotUsed) {
  CBlockObj* pBlock = NewTypedBlock(nType);
  if (!pBlock) return nullptr;
  const BOOL bNewer = doc.IsNewerSeries();
  // The size depends on the document's series, which the factory is not told, so it is set
  // afterwards.
  if (HasSeriesMemorySize(nType)) pBlock->m_wMemSize = static_cast<WORD>(GetTypeMemorySize(nType, bNewer));
  TakeMessageTextSlot(pBlock, pTextSlotUsed);
  SetNewBlockSize(pBlock);
  int x = pt.x - 12;
  if (doc.IsLadder()) {
    // Nothing is placed on or left of the power bus.
    if (const CBlockObj* pBus = doc.GetPowerBus()) {
      // With a bus at x 50 and 4 wide, the right edge is 54: a block that would land at x 59 or
      // less goes to 61, while one at 60 stays.
      const int nRight = pBus->m_ptPos.x + pBus->m_nWidth;
      if (x - 5 <= nRight) x = nRight + 7;
    }
  }
  pBlock->m_ptPos = {x, pt.y};
  // The origin starts equal to the position, so putting the block back before any move was stored
  // leaves it where it was placed.
  pBlock->m_ptReserved = pBlock->m_ptPos;
  return pBlock;
}

// FALSE means the point is outside the sheet and was left alone; TRUE means it is usable, possibly
// after being pulled inwards. For a block on a sheet from 0, 0 to 1000, 800 the inner area is 25,
// 25 to 975, 750, so the point 10, 790 becomes 25, 750.
BOOL ClampPointToDiagram(const CFenraDoc& doc, POINT* pPoint, const SIZE* pCommentSize) {
  const RECT& area = doc.m_rcDiagram;
  if (!CRect(area).PtInRect(*pPoint)) return FALSE;
  RECT inner;
  if (!pCommentSize) {
    inner = {area.left + 25, area.top + 25, area.right - 25, area.bottom - 50};
  } else {
    // A comment needs room for its own size. One of 100 by 40 on that same sheet gets the inner
    // area 50, 40 to 900, 750.
    const int w = pCommentSize->cx, h = pCommentSize->cy;
    inner = {area.left + w / 2, area.top + h, area.right - w, area.bottom - h - 10};
  }
  if (CRect(inner).PtInRect(*pPoint)) return TRUE;
  // The axes are corrected apart from each other, so a point too far left keeps its y if that was
  // within the inner area.
  LONG& x = pPoint->x;
  LONG& y = pPoint->y;
  if (x >= area.left && x <= inner.left) x = inner.left;
  else if (x >= inner.right && x <= area.right) x = inner.right;
  if (y >= area.top && y <= inner.top) y = inner.top;
  else if (y >= inner.bottom && y <= area.bottom) y = inner.bottom;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Wires at blocks

int GetBlockLines(const CFenraDoc& doc, const CBlockObj* pBlock, std::vector<CConnectLineObj*>* pLines) {
  // Matching wires are appended to pLines without clearing it, and a wire with both ends at the
  // block counts once. The test of pBlock matters because unattached wire ends are null too and
  // would match a null block.
  int n = 0;
  for (CObject* p : doc.m_lineList) {
    CConnectLineObj* w = AsLine(p);
    if (pBlock && (w->m_pSrcBlock == pBlock || w->m_pDstBlock == pBlock)) {
      ++n;
      if (pLines) pLines->push_back(w);
    }
  }
  return n;
}

int GetPinLines(const CFenraDoc& doc, const CBlockObj* pBlock, int nPin, std::vector<CConnectLineObj*>* pLines) {
  // Walks the whole wire list on each call; for many pins in a row, CPinLineMap answers the same
  // question after a single pass.
  int n = 0;
  for (CObject* p : doc.m_lineList) {
    CConnectLineObj* w = AsLine(p);
    if (pBlock && ((w->m_pSrcBlock == pBlock && w->m_nSrcPin == nPin) ||
                   (w->m_pDstBlock == pBlock && w->m_nDstPin == nPin))) {
      ++n;
      if (pLines) pLines->push_back(w);
    }
  }
  return n;
}

// A snapshot of the wire list by block and pin. It does not own the wires and does not follow the
// document: later changes must be passed on through Add and Remove.
CPinLineMap::CPinLineMap(const CFenraDoc& doc) {
  for (CObject* p : doc.m_lineList) Add(AsLine(p));
}

void CPinLineMap::Add(CConnectLineObj* w) {
  if (w->m_pSrcBlock) m_lines[{w->m_pSrcBlock, w->m_nSrcPin}].push_back(w);
  // A wire from a pin back to the same pin is listed there once.
  if (w->m_pDstBlock && (w->m_pDstBlock != w->m_pSrcBlock || w->m_nDstPin != w->m_nSrcPin))
    m_lines[{w->m_pDstBlock, w->m_nDstPin}].push_back(w);
}

// The wire is looked up under its present ends, so call this before its blocks or pins are changed
// and before it is deleted. A pin whose last wire goes keeps an empty list, which At returns like
// that of an unknown pin.
void CPinLineMap::Remove(const CConnectLineObj* w) {
  const std::pair<const CBlockObj*, int> keys[2] = {{w->m_pSrcBlock, w->m_nSrcPin}, {w->m_pDstBlock, w->m_nDstPin}};
  for (const auto& key : keys) {
    auto it = m_lines.find(key);
    if (it == m_lines.end()) continue;
    std::vector<CConnectLineObj*>& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
  }
}

// A pin without wires gives a shared empty list, so callers can loop over the result without a
// check. The reference shows the map's own list, which Add and Remove change: do not call them
// while looping over it.
const std::vector<CConnectLineObj*>& CPinLineMap::At(const CBlockObj* pBlock, int nPin) const {
  static const std::vector<CConnectLineObj*> kNone;
  auto it = m_lines.find({pBlock, nPin});
  return it == m_lines.end() ? kNone : it->second;
}

// With bInnerOnly a route of four points moves points 1 and 2, and one of two points does not move
// at all. Otherwise the whole wire moves, including m_ptStart and m_ptEnd, which are kept beside
// the route and must agree with its ends.
void ShiftLineRoute(CConnectLineObj* pLine, int dx, int dy, BOOL bInnerOnly) {
  const int n = pLine->m_route.GetSize();
  for (int i = bInnerOnly ? 1 : 0; i < (bInnerOnly ? n - 1 : n); ++i) {
    pLine->m_route[i].x += dx;
    pLine->m_route[i].y += dy;
  }
  if (!bInnerOnly) {
    pLine->m_ptStart.x += dx;
    pLine->m_ptStart.y += dy;
    pLine->m_ptEnd.x += dx;
    pLine->m_ptEnd.y += dy;
  }
}

void RefreshLineNumbers(CFenraDoc& doc) {
  // Copies the present block numbers into the wires and from there into the pin entries, so it
  // must run after the blocks have their final numbers.
  for (CObject* p : doc.m_lineList) {
    CConnectLineObj* w = AsLine(p);
    // A wire that names no block at one end keeps its stored number there.
    if (w->m_pSrcBlock) w->m_nSrcId = w->m_pSrcBlock->m_nId;
    if (w->m_pDstBlock) w->m_nDstId = w->m_pDstBlock->m_nId;
    if (!w->m_pSrcBlock || !w->m_pDstBlock) continue;
    // A pin entry holds the number of the block at the wire's other end. Where several wires share
    // a pin, the last one in list order determines the entry.
    if (w->m_nSrcPin >= 0 && w->m_nSrcPin < BLOCK_PIN_COUNT) w->m_pSrcBlock->m_nSrcId[w->m_nSrcPin] = w->m_nDstId;
    if (w->m_nDstPin >= 0 && w->m_nDstPin < BLOCK_PIN_COUNT) w->m_pDstBlock->m_nSrcId[w->m_nDstPin] = w->m_nSrcId;
  }
}

void RerouteAllLines(CFenraDoc& doc) {
  // Each end is moved to the point it already has, which hands the route to MoveLineEnd with the
  // ends as they stand. Whoever changes m_ptStart or m_ptEnd directly must do so before this call.
  for (CObject* p : doc.m_lineList) {
    CConnectLineObj* w = AsLine(p);
    doc.MoveLineEnd(w, w->m_ptStart.x, w->m_ptStart.y, TRUE, PinDirection(w->m_nSrcPin));
    doc.MoveLineEnd(w, w->m_ptEnd.x, w->m_ptEnd.y, FALSE, PinDirection(w->m_nDstPin));
  }
}

// ---------------------------------------------------------------------------
// Moving

namespace {

// One end of a wire at a moved block follows it; the other end stays.
void MoveLineEndWithBlock(CFenraDoc& doc, CConnectLineObj* w, BOOL bAtStart, int dx, int dy) {
  // Only a straight two-point wire to the power bus gets the special treatment. If its block end
  // at 100, 40 moves by 10, 5 and the bus end is at 20, 40, the wire then runs from 110, 45 to 20,
  // 45.
  const BOOL bToBus = doc.IsLadder() && w->m_route.GetSize() == 2 &&
                      ((bAtStart ? w->m_pDstBlock : w->m_pSrcBlock) == doc.GetPowerBus());
  POINT& moved = bAtStart ? w->m_ptStart : w->m_ptEnd;
  if (bToBus) {
    // A rung wire stays horizontal: its bus end keeps its x and takes the new y.
    POINT& bus = bAtStart ? w->m_ptEnd : w->m_ptStart;
    moved.x += dx;
    moved.y += dy;
    bus.y = moved.y;
    // Route point 0 belongs to the start and point 1 to the end, so the index of the moved point
    // depends on which end the block is at.
    const int m = bAtStart ? 0 : 1;
    w->m_route[m] = moved;
    w->m_route[1 - m] = bus;
    return;
  }
  const int nPin = bAtStart ? w->m_nSrcPin : w->m_nDstPin;
  doc.MoveLineEnd(w, moved.x + dx, moved.y + dy, bAtStart, PinDirection(nPin));
}

}  // namespace

void MoveSelectedBlocks(CFenraDoc& doc, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  // The wires of each selected block, in line-list order, from one pass.
  std::unordered_map<const CBlockObj*, std::vector<CConnectLineObj*>> linesOf;
  for (CObject* p : doc.m_lineList) {
    CConnectLineObj* w = AsLine(p);
    // The flag must be cleared here, because a set flag left from an earlier operation would keep
    // a wire between two selected blocks from moving.
    w->m_bVisited = 0;
    if (IsSelected(w->m_pSrcBlock)) linesOf[w->m_pSrcBlock].push_back(w);
    // A wire from a block back to itself is listed once, so it is not handled twice for the same
    // block.
    if (IsSelected(w->m_pDstBlock) && w->m_pDstBlock != w->m_pSrcBlock) linesOf[w->m_pDstBlock].push_back(w);
  }
  for (CObject* p : doc.m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (!b->m_bSelected) continue;
    b->m_ptPos.x += dx;
    b->m_ptPos.y += dy;
    for (CConnectLineObj* w : linesOf[b]) {
      const BOOL bAtStart = w->m_pSrcBlock == b;
      CBlockObj* pOther = bAtStart ? w->m_pDstBlock : w->m_pSrcBlock;
      // If the other end stays put, just this end follows. A wire between two selected blocks is
      // listed under both: the first one shifts the whole route, and m_bVisited keeps the second
      // from shifting it again.
      if (!IsSelected(pOther) || pOther == doc.GetPowerBus()) {
        w->m_bVisited = 1;
        MoveLineEndWithBlock(doc, w, bAtStart, dx, dy);
      } else if (!w->m_bVisited) {
        ShiftLineRoute(w, dx, dy, FALSE);
        w->m_bVisited = 1;
      }
    }
  }
  for (CObject* p : doc.m_commentList) {
    CBlockComment* c = AsComment(p);
    if (!c->m_bSelected) continue;
    c->m_ptPos.x += dx;
    c->m_ptPos.y += dy;
  }
}

BOOL IsSelectionInMargins(const CFenraDoc& doc) {
  // TRUE means that something selected has reached the margin, FALSE that all of it is clear.
  // Positions are compared with the sheet's width and height, which presumes a sheet that starts
  // at 0, 0.
  const int W = doc.m_rcDiagram.right - doc.m_rcDiagram.left;
  const int H = doc.m_rcDiagram.bottom - doc.m_rcDiagram.top;
  for (CObject* p : doc.m_blockList) {
    const CBlockObj* b = AsBlock(p);
    if (!b->m_bSelected) continue;
    // A side with pins needs one unit more. At x 5 a block with inputs is in the margin, and one
    // without inputs is not. On a sheet 1000 wide, a block 40 wide with outputs is in the margin
    // from x 955 on.
    const int nLeft = b->m_nInputs ? 5 : 4;
    const int nRight = b->m_nOutputs ? 5 : 4;
    if (b->m_ptPos.x <= nLeft || b->m_ptPos.y < 13 || b->m_ptPos.x + b->m_nWidth + nRight >= W ||
        b->m_ptPos.y + b->m_nHeight + 4 >= H)
      return TRUE;
  }
  for (CObject* p : doc.m_lineList) {
    const CConnectLineObj* w = AsLine(p);
    // Only wires that are selected themselves are tested; a wire that merely ends at a selected
    // block is passed over.
    if (!w->m_bSelected) continue;
    for (int i = 0; i < w->m_route.GetSize(); ++i) {
      const POINT& q = w->m_route[i];
      if (q.x < 3 || q.y < 3 || q.x + 2 >= W || q.y + 2 >= H) return TRUE;
    }
  }
  for (CObject* p : doc.m_commentList) {
    const CBlockComment* c = AsComment(p);
    if (!c->m_bSelected) continue;
    if (c->m_ptPos.x < 5 || c->m_ptPos.y < 13 || c->m_ptPos.x + c->m_size.cx + 4 >= W ||
        c->m_ptPos.y + c->m_size.cy + 4 >= H)
      return TRUE;
  }
  return FALSE;
}

void StoreMoveOrigins(CFenraDoc& doc) {
  // Call this before the selection is moved: RestoreMoveOutsideSheet puts objects back to the
  // positions kept here.
  for (CObject* p : doc.m_blockList)
    if (AsBlock(p)->m_bSelected) AsBlock(p)->m_ptReserved = AsBlock(p)->m_ptPos;
  for (CObject* p : doc.m_commentList)
    if (AsComment(p)->m_bSelected) AsComment(p)->m_ptReserved = AsComment(p)->m_ptPos;
}

BOOL RestoreMoveOutsideSheet(CFenraDoc& doc) {
  const CRect area(doc.m_rcDiagram);
  // An object lies on the sheet when its top left and bottom right corners both do, so one that
  // sticks out at a single side counts as outside.
  auto outside = [&](POINT tl, int cx, int cy) {
    return !area.PtInRect(tl) || !area.PtInRect(CPoint(tl.x + cx, tl.y + cy));
  };
  BOOL bBlockOut = FALSE;
  for (CObject* p : doc.m_blockList) {
    const CBlockObj* b = AsBlock(p);
    if (b->m_bSelected && outside(b->m_ptPos, b->m_nWidth, b->m_nHeight)) bBlockOut = TRUE;
  }
  // One block outside sends all selected blocks back, so the selection keeps its arrangement.
  if (bBlockOut) {
    for (CObject* p : doc.m_blockList) {
      CBlockObj* b = AsBlock(p);
      if (!b->m_bSelected) continue;
      b->m_ptPos = b->m_ptReserved;
      // The wire ends at its pins go back with it.
      for (CObject* q : doc.m_lineList) {
        CConnectLineObj* w = AsLine(q);
        POINT pt;
        // The wire must name the block by pointer and also carry its present number, so the stored
        // wire numbers have to be up to date here. An end keeps its point when WirePinPoint finds
        // none for the pin.
        if (w->m_pSrcBlock && w->m_nSrcId == b->m_nId && WirePinPoint(doc, w->m_pSrcBlock, w->m_nSrcPin, 0, &pt))
          w->m_ptStart = pt;
        if (w->m_pDstBlock && w->m_nDstId == b->m_nId && WirePinPoint(doc, w->m_pDstBlock, w->m_nDstPin, 0, &pt))
          w->m_ptEnd = pt;
      }
    }
    // The ends were set directly and the routes still lead to the moved positions, so rerouting
    // waits until the ends at all restored blocks are back.
    RerouteAllLines(doc);
    return TRUE;
  }
  BOOL bCommentOut = FALSE;
  for (CObject* p : doc.m_commentList) {
    const CBlockComment* c = AsComment(p);
    if (c->m_bSelected && outside(c->m_ptPos, c->m_size.cx, c->m_size.cy)) bCommentOut = TRUE;
  }
  if (!bCommentOut) return FALSE;
  for (CObject* p : doc.m_commentList)
    if (AsComment(p)->m_bSelected) AsComment(p)->m_ptPos = AsComment(p)->m_ptReserved;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Deleting

namespace {

// Clears every reference to the blocks gone() names, in every block but pSkip:
// clearing for several blocks at once leaves what clearing for each in turn
// leaves (each reference's fields are set apart from the others').
template <class Gone>
void ClearReferences(CFenraDoc& doc, const CBlockObj* pSkip, Gone gone) {
  const BOOL bNewer = doc.IsNewerSeries();
  for (CObject* p : doc.m_blockList) {
    CBlockObj* B = AsBlock(p);
    if (B == pSkip) continue;
    // On the newer series a data log refers to blocks through its item list instead of the four
    // reference fields. The loop runs backwards because RemoveAt shifts the items behind the
    // removed one.
    if (bNewer && B->m_nType == BLOCK_TYPE_DATALOG) {
      auto* pLog = static_cast<CBlockDataLog*>(B);
      for (int i = pLog->m_aItems.GetSize() - 1; i >= 0; --i)
        if (pLog->m_aItems[i].m_pBlock && gone(pLog->m_aItems[i].m_pBlock)) pLog->m_aItems.RemoveAt(i);
      // For a data log this field holds the number of items, so it must follow each removal.
      pLog->m_nTime1High = pLog->m_aItems.GetSize();
      continue;
    }
    bool ref[4];
    bool any = false;
    // The |= does not stop at the first hit: ref[k] has to be filled in for all four references,
    // since the code below reads each of them.
    for (int k = 0; k < 4; ++k) any |= (ref[k] = B->m_pRefBlock[k] && gone(B->m_pRefBlock[k]));
    if (!any) continue;
    const int t = B->m_nType;
    // Resets the fields that belong to timer parameter k. The first two parameters also have a
    // time base, which goes back to 2; the others have none to reset.
    auto timerRef = [&](int k) {
      switch (k) {
        case 0: B->m_nRef1Base = B->m_nOptH = B->m_nTime1High = B->m_nTime1Low = 0; B->m_nTime1Base = 2; break;
        case 1: B->m_nRef2Base = B->m_nOptI = B->m_nTime2High = B->m_nTime2Low = 0; B->m_nTime2Base = 2; break;
        case 2: B->m_nOptJ = B->m_nTime3High = B->m_nTime3Low = 0; break;
        default: B->m_nOptK = B->m_nTime4High = B->m_nTime4Low = 0; break;
      }
    };
    auto refs34 = [&]() {
      if (ref[2]) B->m_nTime3High = B->m_nOptJ = 0;
      if (ref[3]) B->m_nTime4High = B->m_nOptK = 0;
    };
    // On the older series only counters and these three timer types have parameter fields to
    // reset; other types just lose the pointer and number further down.
    if (!bNewer) {
      if (t == BLOCK_TYPE_COUNTER) {
        if (ref[0]) B->m_nOptH = B->m_nTime1High = 0;
        if (ref[1]) B->m_nOptI = B->m_nTime2High = 0;
      } else if (t == BLOCK_TYPE_DPR || t == BLOCK_TYPE_DDR || t == BLOCK_TYPE_PLR) {
        if (ref[0]) timerRef(0);
      }
    } else {
      // Each type keeps the value of a reference in fields of its own, so the same reference index
      // clears different fields from case to case. A new type with parameter references needs a
      // case here, or it keeps the value last taken from the deleted block.
      switch (t) {
        case BLOCK_TYPE_COUNTER: case BLOCK_TYPE_ARRMXIV: case BLOCK_TYPE_ENCODER:
          if (ref[0]) B->m_nOptH = B->m_nTime1High = 0;
          if (ref[1]) B->m_nOptI = B->m_nTime2High = 0;
          break;
        case BLOCK_TYPE_HCOUNTER:
          if (ref[0]) B->m_nOptH = B->m_nTime1High = B->m_nTime1Low = 0;
          break;
        case BLOCK_TYPE_THTRG:
          if (ref[0]) B->m_nOptH = B->m_nTime2High = B->m_nTime2Low = 0;
          break;
        case BLOCK_TYPE_PWM:
          if (ref[0]) { B->m_nRef1Base = B->m_nOptH = B->m_nTime1High = B->m_nTime1Low = 0; B->m_nTime1Base = 2; }
          break;
        case BLOCK_TYPE_AMUX: case BLOCK_TYPE_AMATH:
          if (ref[0]) B->m_nTime1High = B->m_nOptH = 0;
          if (ref[1]) B->m_nTime2High = B->m_nOptI = 0;
          refs34();
          break;
        case BLOCK_TYPE_MAXMIN:
          if (ref[0]) B->m_nTime1High = B->m_nOptH = 0;
          // The second parameter of this type is kept in the analog class's threshold, not in
          // m_nTime2High as for the types above.
          if (ref[1]) { static_cast<CBlockAnalog*>(B)->m_nThreshold2 = 0; B->m_nOptI = 0; }
          refs34();
          break;
        case BLOCK_TYPE_ACOMP: case BLOCK_TYPE_ATHTRG: case BLOCK_TYPE_AWDOG: case BLOCK_TYPE_ARAMP:
        case BLOCK_TYPE_PI: {
          auto* a = static_cast<CBlockAnalog*>(B);
          if (ref[0]) a->m_nThreshold1 = a->m_nOptH = 0;
          if (ref[1]) a->m_nThreshold2 = a->m_nOptI = 0;
          refs34();
          break;
        }
        case BLOCK_TYPE_MATHERR: case BLOCK_TYPE_ANDM: case BLOCK_TYPE_ORM: case BLOCK_TYPE_NOTM:
        case BLOCK_TYPE_NANDM: case BLOCK_TYPE_NORM: case BLOCK_TYPE_XORM: case BLOCK_TYPE_ACMXIV:
        case BLOCK_TYPE_LOG: case BLOCK_TYPE_WORD2BIT:
          if (ref[0]) B->m_nTime1High = B->m_nOptH = 0;
          break;
        case BLOCK_TYPE_MEM:
          if (ref[0]) B->m_nTime1Low = B->m_nTime1High = B->m_nOptH = 0;
          break;
        case BLOCK_TYPE_ROL: case BLOCK_TYPE_ROR: case BLOCK_TYPE_SHL: case BLOCK_TYPE_SHR: case BLOCK_TYPE_RAND:
          // Some parameters fall back to a value other than 0 when their reference goes: 1 here,
          // 250 for the second parameter of SMC and SMCE, and 10 for MOD and REM.
          if (ref[0]) { B->m_nTime1High = 1; B->m_nOptH = 0; }
          break;
        case BLOCK_TYPE_PTO: case BLOCK_TYPE_PTOE:
          if (ref[0]) B->m_nTime3High = B->m_nOptH = 0;
          if (ref[1]) B->m_nTime2High = B->m_nOptI = 0;
          break;
        case BLOCK_TYPE_SMC: case BLOCK_TYPE_SMCE:
          if (ref[0]) B->m_nTime3High = B->m_nOptH = 0;
          if (ref[1]) { B->m_nTime2High = 250; B->m_nOptI = 0; }
          break;
        case BLOCK_TYPE_MOD: case BLOCK_TYPE_REM:
          if (ref[0]) { B->m_nTime1High = 10; B->m_nOptH = 0; }
          break;
        case BLOCK_TYPE_FIX: case BLOCK_TYPE_ROUND:
          if (ref[0]) B->m_nTime1Base = B->m_nOptH = 0;
          break;
        default:
          // The range test relies on the order of the type codes: types between DPR and MFS
          // without a case of their own are treated as timers with up to four parameters.
          if (t >= BLOCK_TYPE_DPR && t <= BLOCK_TYPE_MFS) {
            for (int k = 0; k < 4; ++k)
              if (ref[k]) timerRef(k);
          }
          break;
      }
    }
    // The pointer itself never outlives the block: a class whose parameters
    // the table leaves alone still loses the reference.
    for (int k = 0; k < 4; ++k)
      if (ref[k]) {
        B->m_pRefBlock[k] = nullptr;
        B->m_nRefId[k] = -1;
      }
  }
}

}  // namespace

void RemoveBlockReferences(CFenraDoc& doc, CBlockObj* D) {
  // D itself is skipped, so its own references to other blocks stay as they are.
  ClearReferences(doc, D, [D](const CBlockObj* p) { return p == D; });
}

namespace {

// fn(m, list) for each widget list of the message text m.
template <class Fn>
void ForEachWidgetListOf(CBlockMSGTEXT* m, Fn& fn) {
  // A message text keeps its elements in two sets of lists; code that visits just one of them
  // would leave elements behind that name a deleted or renumbered block.
  for (int i = 0; i < CBlockMSGTEXT::WIDGET_LINES; ++i) {
    fn(m, m->m_aWidgets[i]);
    fn(m, m->m_aWidgets2[i]);
  }
}

template <class Fn>
void ForEachWidgetList(CFenraDoc& doc, Fn fn) {
  for (CObject* p : doc.m_blockList)
    if (IsMessageTextBlock(AsBlock(p))) ForEachWidgetListOf(static_cast<CBlockMSGTEXT*>(p), fn);
}

template <class Pred>
void RemoveWidgetsIf(CFenraDoc& doc, Pred pred) {
  // The element is taken out of its list before it is deleted, so the list does not hold a
  // dangling pointer, and the loop runs backwards because removal shifts the later entries. Empty
  // entries stay.
  ForEachWidgetList(doc, [&](CBlockMSGTEXT* m, CArray<CWidget*, CWidget*>& list) {
    for (int i = list.GetSize() - 1; i >= 0; --i) {
      CWidget* w = list[i];
      if (w && pred(m, w)) {
        list.RemoveAt(i);
        delete w;
      }
    }
  });
}

}  // namespace

void RemoveWidgetsOfBlock(CFenraDoc& doc, CBlockObj* pBlock) {
  // Elements inside pBlock's own lists are left alone, even those that show pBlock itself.
  RemoveWidgetsIf(doc, [&](CBlockMSGTEXT* m, CWidget* w) { return m != pBlock && w->m_pBlock == pBlock; });
}

void RemoveWidgetsByNumber(CFenraDoc& doc, int nNumber) {
  // An element that holds a block pointer is not touched here, even if its number matches;
  // RemoveWidgetsOfBlock deals with those.
  RemoveWidgetsIf(doc, [&](CBlockMSGTEXT*, CWidget* w) { return !w->m_pBlock && w->m_nBlockId == nNumber; });
}

void RefreshWidgetNumbers(CFenraDoc& doc) {
  // An element's pointer is first looked up by address among the listed blocks and followed only
  // if found, so one to a block no longer in the list is not read. The set is built at the first
  // list with elements, which spares documents without any the work.
  std::unordered_set<const CObject*> inList;
  ForEachWidgetList(doc, [&](CBlockMSGTEXT*, CArray<CWidget*, CWidget*>& list) {
    if (inList.empty() && list.GetSize())
      for (CObject* p : doc.m_blockList) inList.insert(p);
    for (int i = 0; i < list.GetSize(); ++i) {
      CWidget* w = list[i];
      if (w && w->m_pBlock && inList.count(w->m_pBlock)) w->m_nBlockId = w->m_pBlock->m_nId;
    }
  });
}

void UpdateLinesAfterRenumber(CFenraDoc& doc, int nOldId) {
  auto isFunctionNumber = [](int n) { return n >= FIRST_FUNCTION_BLOCK_NUMBER && n <= LAST_FUNCTION_BLOCK_NUMBER; };
  for (CObject* p : doc.m_lineList) {
    auto* q = static_cast<CConnectLineObj*>(p);
    // Expects the block to have its new number already while the wires still carry nOldId. If an
    // input goes from 3 to 7, a wire starting there gets source number 7, and so does the pin
    // entry of the block at its other end.
    if (q->m_nSrcId == nOldId && q->m_pSrcBlock) {
      q->m_nSrcId = q->m_pSrcBlock->m_nId;
      if (q->m_pDstBlock)
        q->m_pDstBlock->m_nSrcId[q->m_nDstPin] =
            !isFunctionNumber(q->m_nSrcId) ? q->m_nSrcId : q->m_pSrcBlock->m_nSrcId[q->m_nSrcPin];
    }
    // Tested apart from the start, as both ends of one wire may be at the renumbered block.
    if (q->m_nDstId == nOldId && q->m_pDstBlock) {
      q->m_nDstId = q->m_pDstBlock->m_nId;
      if (q->m_pSrcBlock)
        q->m_pSrcBlock->m_nSrcId[q->m_nSrcPin] =
            !isFunctionNumber(q->m_nDstId) ? q->m_nDstId : q->m_pDstBlock->m_nSrcId[q->m_nDstPin];
    }
  }
}

// Returns the old number if the block was renumbered. A refused number and an unchanged one both
// give -1, so -1 alone does not tell the caller that nothing was stored.
int RenumberIoBlock(CFenraDoc& doc, CBlockObj* pBlock, int nNewId, int nIndex, const CString& strText) {
  if (!pBlock) return -1;
  // A number another block holds (taken while this block's page was open)
  // is refused: two blocks never share a number.
  if (const CBlockObj* pHolder = doc.FindBlockByNumber(nNewId); pHolder && pHolder != pBlock) return -1;
  // Link number and text are taken over even if the number stays the same, but not when the number
  // is refused, which is why the check for another holder comes first.
  pBlock->m_nLinkId = nIndex;
  pBlock->m_strText = strText;
  const int nOldId = pBlock->m_nId;
  if (nOldId == nNewId) return -1;
  // The block must have its new number before the wires are updated, since they read it from the
  // block and are found by the old one.
  doc.RenumberBlock(pBlock, nNewId);
  UpdateLinesAfterRenumber(doc, nOldId);
  // The elements showing the block keep showing it under its new number.
  ForEachWidgetList(doc, [&](CBlockMSGTEXT*, CArray<CWidget*, CWidget*>& list) {
    for (CWidget* w : list)
      if (w && (w->m_pBlock == pBlock || (!w->m_pBlock && w->m_nBlockId == nOldId))) w->m_nBlockId = nNewId;
  });
  return nOldId;
}

// Numbers the function blocks densely in list order: three of them become 9000, 9001 and 9002.
// Wires, parameter references and the data log are brought up to date here; ladder contacts and
// message text elements are left to the caller, as DeleteSelectedObjects shows.
void RenumberFunctionBlocks(CFenraDoc& doc) {
  int n = 0;
  CBlockDataLog* pLog = nullptr;
  for (CObject* p : doc.m_blockList) {
    CBlockObj* b = AsBlock(p);
    const int nCategory = CFenraDoc::GetBlockCategory(b->m_nType);
    if (nCategory == 2) doc.RenumberBlock(b, FIRST_FUNCTION_BLOCK_NUMBER + n++);
    else if (b->m_nType == BLOCK_TYPE_DATALOG) pLog = static_cast<CBlockDataLog*>(b);
  }
  doc.InvalidateNumberIndex();
  RefreshLineNumbers(doc);
  // Parameter references are stored by number: they follow their blocks.
  for (CObject* p : doc.m_blockList) {
    CBlockObj* b = AsBlock(p);
    for (int k = 0; k < 4; ++k)
      if (b->m_pRefBlock[k]) b->m_nRefId[k] = b->m_pRefBlock[k]->m_nId;
  }
  if (pLog) {
    for (int i = 0; i < pLog->m_aItems.GetSize(); ++i) {
      DataLogItem& item = pLog->m_aItems[i];
      // Items whose block kept its number keep their text as well.
      if (!item.m_pBlock || item.m_pBlock->m_nId == item.m_nBlockId) continue;
      item.m_nBlockId = item.m_pBlock->m_nId;
      CString title;
      g_blockTypeTitles.Lookup(item.m_pBlock->m_nType, title);
      // The label counts from the first function block number: a block now numbered 9004 is shown
      // as B4 followed by the title of its type.
      item.m_strItemText = CString::Formatted(u"B%d%s", item.m_nBlockId - FIRST_FUNCTION_BLOCK_NUMBER, title.GetString());
    }
  }
}

namespace {

// Elements showing a block of these types are found by block pointer when it is deleted; those of
// other inputs and outputs are found by number.
BOOL IsWidgetBlockByPointer(int nType) {
  switch (nType) {
    case BLOCK_TYPE_IN: case BLOCK_TYPE_ANALOGIN: case BLOCK_TYPE_OUT: case BLOCK_TYPE_FLAG:
    case BLOCK_TYPE_FKEY: case BLOCK_TYPE_SHIFT: case BLOCK_TYPE_ANALOGFLAG:
      return TRUE;
    default:
      return FALSE;
  }
}

// Relies on the contact types having consecutive codes from MAKE to ACONTACT.
BOOL IsContactType(int nType) { return nType >= BLOCK_TYPE_MAKE && nType <= BLOCK_TYPE_ACONTACT; }

// Collects a block once, marked.
void Collect(std::vector<CBlockObj*>& blocks, CBlockObj* b) {
  // Null is accepted so that the result of a partner search can be passed on unchecked. The mark
  // must have been cleared beforehand, as a block already marked is taken as collected.
  if (!b || b->m_bMarked) return;
  b->m_bMarked = 1;
  blocks.push_back(b);
}

}  // namespace

// The order of the steps matters: everything to go is collected while all pointers are valid,
// wires are freed before their blocks, and numbers are closed up once the blocks are gone.
// pTextSlotUsed may be null. The result counts what was deleted and lists in revalidate the
// remaining wires that shared a pin with a deleted one.
DeleteOutcome DeleteSelectedObjects(CFenraDoc& doc, BOOL* pTextSlotUsed) {
  DeleteOutcome out;
  // From here on a mark means "will be deleted", so marks left from an earlier operation would
  // delete objects nobody selected.
  for (CObject* p : doc.m_blockList) AsBlock(p)->m_bMarked = 0;
  for (CObject* p : doc.m_lineList) AsLine(p)->m_bMarked = AsLine(p)->m_bVisited = 0;

  // 1. The selected blocks, a connector with its partner.
  std::vector<CBlockObj*> blocks;
  for (CObject* p : doc.m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (!b->m_bSelected) continue;
    Collect(blocks, b);
    Collect(blocks, doc.FindConnectorPartner(b));
  }
  // 2. A ladder contact cannot outlive its coil, input or function block.
  if (doc.IsLadder()) {
    // Collect appends to the vector being walked, so the loop goes by index and reads the size
    // afresh; a range loop would break when the vector grows. Contacts added on the way are
    // skipped when their turn comes.
    for (size_t i = 0; i < blocks.size(); ++i) {
      const CBlockObj* b = blocks[i];
      if (IsConnectorBlock(b) || IsContactType(b->m_nType)) continue;
      for (CObject* p : doc.m_blockList) {
        CBlockObj* c = AsBlock(p);
        // A contact names its block by number in m_nLinkId, not by pointer, hence the search
        // through the list.
        if (IsContactType(c->m_nType) && c->m_nLinkId == b->m_nId) Collect(blocks, c);
      }
    }
  }
  // 3. Wires: selected ones and those of collected blocks; removing either wire
  // of a connector pair removes the pair.
  std::vector<CConnectLineObj*> lines;
  for (size_t pass = 0; pass < 2; ++pass) {
    for (CObject* p : doc.m_lineList) {
      CConnectLineObj* w = AsLine(p);
      if (w->m_bMarked) continue;
      if (!(w->m_bSelected || (w->m_pSrcBlock && w->m_pSrcBlock->m_bMarked) ||
            (w->m_pDstBlock && w->m_pDstBlock->m_bMarked)))
        continue;
      w->m_bMarked = 1;
      lines.push_back(w);
      // A connector at either end, whichever way the wire was drawn.
      for (CBlockObj* e : {w->m_pSrcBlock, w->m_pDstBlock}) {
        // A selected connector was collected with its partner in step 1, and its wires are picked
        // up through the marks.
        if (!e || !IsConnectorBlock(e) || e->m_bSelected) continue;
        Collect(blocks, e);
        CBlockObj* partner = doc.FindConnectorPartner(e);
        Collect(blocks, partner);
        if (CConnectLineObj* pw = partner ? doc.FindConnectorLine(partner) : nullptr; pw && !pw->m_bMarked) {
          pw->m_bMarked = 1;
          lines.push_back(pw);
        }
      }
    }
    // A second pass picks up the wires of connectors collected in the first.
  }

  // 4. Pin entries of the ends that keep no wire; the wires go.
  const CPinLineMap pinLines(doc);
  for (CConnectLineObj* w : lines) {
    const struct { CBlockObj* b; int pin; } ends[2] = {{w->m_pSrcBlock, w->m_nSrcPin}, {w->m_pDstBlock, w->m_nDstPin}};
    for (const auto& end : ends) {
      if (!end.b || end.pin < 0 || end.pin >= BLOCK_PIN_COUNT) continue;
      bool bShared = false;
      // The map was built with the doomed wires still in it, so they are passed over by their
      // mark. If another wire stays at the pin, the pin entry is kept and that wire is reported;
      // otherwise an input becomes SRC_UNCONNECTED and an output 0, unless the block itself is
      // going too.
      for (CConnectLineObj* o : pinLines.At(end.b, end.pin))
        if (o != w && !o->m_bMarked) {
          bShared = true;
          AddUnique(out.revalidate, o);
        }
      if (bShared) w->m_bVisited = 1;
      else if (!end.b->m_bMarked) end.b->m_nSrcId[end.pin] = IsInputPin(end.pin) ? SRC_UNCONNECTED : 0;
    }
  }
  // The marked wires leave the list in one pass.
  for (POSITION pos = doc.m_lineList.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the removal, because the position of a removed entry can no
    // longer be used to step forward.
    POSITION cur = pos;
    if (AsLine(doc.m_lineList.GetNext(pos))->m_bMarked) doc.m_lineList.RemoveAt(cur);
  }
  // The wires are freed after the list has let go of them; pinLines still holds their pointers and
  // must not be used below this point.
  for (CConnectLineObj* w : lines) delete w;
  out.nLines = static_cast<int>(lines.size());

  // 6. The blocks, after every reference to them is cleared. The function
  // blocks' references and widgets go in one pass each; the rest block by
  // block (an I/O's widgets go with the last block of its number), and the
  // list lets go of them all at the end.
  const BOOL bNewer = doc.IsNewerSeries();
  std::unordered_set<const CBlockObj*> functionBlocks;
  for (CBlockObj* b : blocks)
    if (CFenraDoc::GetBlockCategory(b->m_nType) == 2) functionBlocks.insert(b);
  if (!functionBlocks.empty()) {
    auto gone = [&](const CBlockObj* p) { return functionBlocks.count(p) != 0; };
    // Nothing is skipped here: blocks that are about to go lose their references to each other as
    // well.
    ClearReferences(doc, nullptr, gone);
    RemoveWidgetsIf(doc, [&](CBlockMSGTEXT* m, CWidget* w) { return m != w->m_pBlock && gone(w->m_pBlock); });
    // Removing a function block leaves a gap in the numbers, which step 7 closes; without one the
    // numbers stay untouched.
    out.bFunctionBlocks = TRUE;
  }
  std::vector<CBlockMSGTEXT*> texts;
  // Includes message texts that are to be deleted themselves, which is fine because no block is
  // freed before the end of this step.
  for (CObject* p : doc.m_blockList)
    if (IsMessageTextBlock(AsBlock(p))) texts.push_back(static_cast<CBlockMSGTEXT*>(p));
  std::unordered_set<const CBlockObj*> removed;
  for (CBlockObj* b : blocks) {
    if (CFenraDoc::GetBlockCategory(b->m_nType) != 2 && bNewer) {
      if (IsWidgetBlockByPointer(b->m_nType)) {
        RemoveWidgetsOfBlock(doc, b);
      } else if (IsWidgetIoNumber(b->m_nLinkId)) {
        // Counts the blocks with this link number that have not been handled yet, b included. If
        // two blocks share number 12 and both go, the first sees 2 and leaves the elements, the
        // second sees 1 and removes them. If a third block stays, the count does not reach 1 and
        // the elements remain.
        int nSame = 0;
        for (CObject* p : doc.m_blockList)
          nSame += AsBlock(p)->m_nLinkId == b->m_nLinkId && !removed.count(AsBlock(p));
        if (nSame == 1) RemoveWidgetsByNumber(doc, b->m_nLinkId);
      }
    }
    // A widget left naming the block keeps only its number.
    auto forget = [b](CBlockMSGTEXT*, CArray<CWidget*, CWidget*>& list) {
      for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] && list[i]->m_pBlock == b) list[i]->m_pBlock = nullptr;
    };
    for (CBlockMSGTEXT* m : texts) ForEachWidgetListOf(m, forget);
    // A message text keeps its slot number in m_nPulseCount. The range is checked before it serves
    // as an index, and the slot is then free for a new message text.
    if (IsMessageTextBlock(b) && pTextSlotUsed && b->m_nPulseCount >= 0 && b->m_nPulseCount < MESSAGE_TEXT_SLOTS)
      pTextSlotUsed[b->m_nPulseCount] = FALSE;
    removed.insert(b);
  }
  // The collected blocks, and only they, are marked.
  for (POSITION pos = doc.m_blockList.GetHeadPosition(); pos;) {
    POSITION cur = pos;
    if (AsBlock(doc.m_blockList.GetNext(pos))->m_bMarked) doc.m_blockList.RemoveAt(cur);
  }
  // Freed last, because the loops above still read the types, links and marks of these blocks.
  for (CBlockObj* b : blocks) delete b;
  out.nBlocks = static_cast<int>(blocks.size());

  // 7. Dense numbers from 9000; ladder contacts follow their blocks.
  if (out.bFunctionBlocks) {
    const BOOL bLad = doc.IsLadder();
    if (bLad) {
      for (CObject* p : doc.m_blockList) {
        // Contacts know their block by number, which the renumbering is about to change, so the
        // block is held by pointer meanwhile. A contact linked to 9005 whose block becomes 9004 is
        // set to 9004 afterwards through that pointer.
        CBlockObj* b = AsBlock(p);
        b->m_pWorkBlock = nullptr;
        if (b->m_nType == BLOCK_TYPE_MAKE || b->m_nType == BLOCK_TYPE_BREAK ||
            (b->m_nType == BLOCK_TYPE_ACONTACT && IsFunctionBlockNumber(b->m_nLinkId)))
          b->m_pWorkBlock = doc.FindBlockByNumber(b->m_nLinkId);
      }
    }
    RenumberFunctionBlocks(doc);
    if (bLad) {
      for (CObject* p : doc.m_blockList) {
        CBlockObj* b = AsBlock(p);
        if (b->m_pWorkBlock && b->m_pWorkBlock->m_nId != b->m_nLinkId) b->m_nLinkId = b->m_pWorkBlock->m_nId;
        b->m_pWorkBlock = nullptr;
      }
      doc.InvalidateNumberIndex();
    }
    // Must come after the renumbering, which does not touch the elements' numbers.
    RefreshWidgetNumbers(doc);
  }

  // 8. Comments.
  for (POSITION pos = doc.m_commentList.GetHeadPosition(); pos;) {
    POSITION cur = pos;
    CBlockComment* c = AsComment(doc.m_commentList.GetNext(pos));
    if (!c->m_bSelected) continue;
    // Comments have no wires or numbers to update, so they can be removed and freed one at a time.
    doc.m_commentList.RemoveAt(cur);
    delete c;
    ++out.nComments;
  }
  // The shared pins' wires that remain.
  std::unordered_set<const CObject*> lineSet(doc.m_lineList.begin(), doc.m_lineList.end());
  // The pointers are compared by address and not followed, so an entry whose wire is gone can be
  // dropped without reading it.
  std::erase_if(out.revalidate, [&](CConnectLineObj* w) { return !lineSet.count(w); });
  return out;
}
