// Building documents for the document tests: blocks of a type, placed by
// the document's own numbering or put straight into the list.
#pragma once

#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "document/WireDoors.h"

namespace doctest {

// A new block object of a type, as the factory makes it; the connector pair
// through its own classes.
inline CBlockObj* NewBlock(int nType) {
  switch (nType) {
    case BLOCK_TYPE_MALE: return new CBlockMale(nType);
    case BLOCK_TYPE_FEMALE: return new CBlockFemale(nType);
    default: return CreateBlockByType(nType);
  }
}

// A document of a diagram kind and model, active while it lives.
struct TestDoc {
  explicit TestDoc(int nLanguage = LANGUAGE_FBD, WORD wModel = 0x5188) : scope(&doc) {
    doc.m_nLanguage = nLanguage;
    doc.m_hardware.SetModel(wModel);
  }
  // Adds a block through the document's numbering; NULL when refused.
  CBlockObj* Add(int nType) {
    std::unique_ptr<CBlockObj> b(NewBlock(nType));
    if (!doc.AddBlock(b.get())) return nullptr;
    return b.release();
  }
  // Puts a block with a given number and link straight into the list.
  CBlockObj* Put(int nType, int nId, int nLink = 0) {
    CBlockObj* b = NewBlock(nType);
    b->m_nId = nId;
    b->m_nLinkId = nLink;
    b->m_pDoc = &doc;
    doc.m_blockList.AddTail(b);
    return b;
  }
  CPowerBusObj* AddPowerBus() {
    auto* bus = new CPowerBusObj(BLOCK_TYPE_POWERBUS);
    doc.m_powerBusList.AddTail(bus);
    return bus;
  }

  CFenraDoc doc;
  CActiveDocumentScope scope;
};

// A wire from pin nFromPin of pFrom to pin nToPin of pTo as the editor draws
// it: from the point of one pin to the point of the other, across, down and
// across (straight across where they lie level), ends and numbers set; as the
// view's wiring tool does, the input's entry names the wire's source and the
// output's its other end. An end
// on a pin its block does not have lies beside the block.
inline CConnectLineObj* AddWire(CFenraDoc& doc, CBlockObj* pFrom, int nFromPin, CBlockObj* pTo, int nToPin) {
  auto* w = new CConnectLineObj;
  w->m_nSrcId = pFrom->m_nId;
  w->m_nSrcPin = nFromPin;
  w->m_nDstId = pTo->m_nId;
  w->m_nDstPin = nToPin;
  if (!WirePinPoint(doc, pTo, nToPin, 0, &w->m_ptEnd)) w->m_ptEnd = {pTo->m_ptPos.x - 5, pTo->m_ptPos.y + 10};
  if (!WirePinPoint(doc, pFrom, nFromPin, w->m_ptEnd.y, &w->m_ptStart))
    w->m_ptStart = {pFrom->m_ptPos.x + 30, pFrom->m_ptPos.y + 10};
  const POINT a = w->m_ptStart, z = w->m_ptEnd;
  const int mid = (a.x + z.x) / 2;
  if (a.y == z.y) w->m_route.Add(a), w->m_route.Add(z);
  else for (POINT p : {a, POINT{mid, a.y}, POINT{mid, z.y}, z}) w->m_route.Add(p);
  w->m_pSrcBlock = pFrom;
  w->m_pDstBlock = pTo;
  pTo->m_nSrcId[nToPin] = pFrom->m_nId;
  if (nFromPin >= BLOCK_FIRST_OUTPUT && nFromPin < BLOCK_PIN_COUNT) pFrom->m_nSrcId[nFromPin] = pTo->m_nId;
  doc.AddLine(w);
  return w;
}

// Deletes records read from clipboard data that no document took.
inline void DeleteRecords(CObList& blocks, CObList& lines, CObList& comments) {
  for (CObject* o : blocks) {
    static_cast<CBlockObj*>(o)->m_pDoc = nullptr;
    delete o;
  }
  for (CObject* o : lines) delete o;
  for (CObject* o : comments) delete o;
  blocks.RemoveAll();
  lines.RemoveAll();
  comments.RemoveAll();
}

}  // namespace doctest
