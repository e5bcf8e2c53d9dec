// Building documents for the document tests: blocks of a type, placed by
// the document's own numbering or put straight into the list.
#pragma once

#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/PowerBus.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"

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

}  // namespace doctest
