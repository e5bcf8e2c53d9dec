// Building documents for the document tests: blocks of a type, placed by
// the document's own numbering or put straight into the list.
#pragma once

#include <memory>

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/PowerBus.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"

namespace doctest {

// A new block object of a type (a plain block for types without a class here).
inline CBlockObj* NewBlock(int nType) {
  switch (nType) {
    case BLOCK_TYPE_IN: return new CBlockIn(nType);
    case BLOCK_TYPE_SHIFT: return new CBlockShift(nType);
    case BLOCK_TYPE_LOW: return new CBlockLow(nType);
    case BLOCK_TYPE_HIGH: return new CBlockHigh(nType);
    case BLOCK_TYPE_OUT: return new CBlockOut(nType);
    case BLOCK_TYPE_OPENX: return new CBlockOpenX(nType);
    case BLOCK_TYPE_FLAG: return new CBlockFlag(nType);
    case BLOCK_TYPE_ANALOGIN: return new CBlockAnalogIn(nType);
    case BLOCK_TYPE_ANALOGOUT: return new CBlockAnalogOut(nType);
    case BLOCK_TYPE_ANALOGFLAG: return new CBlockAnalogFlag(nType);
    case BLOCK_TYPE_FKEY: return new CBlockFKey(nType);
    case BLOCK_TYPE_MAKE: return new CBlockMake(nType);
    case BLOCK_TYPE_BREAK: return new CBlockBreak(nType);
    case BLOCK_TYPE_ACONTACT: return new CBlockAContact(nType);
    case BLOCK_TYPE_RELAYCOIL: return new CBlockRelayCoil(nType);
    case BLOCK_TYPE_INVOUT: return new CBlockInvOut(nType);
    case BLOCK_TYPE_AOUTLAD: return new CBlockAOutLAD(nType);
    case BLOCK_TYPE_MALE: return new CBlockMale(nType);
    case BLOCK_TYPE_FEMALE: return new CBlockFemale(nType);
    case BLOCK_TYPE_SREG: return new CBlockSREG(nType);
    default:
      if (nType >= BLOCK_TYPE_AND && nType <= BLOCK_TYPE_NOT) return new CBlockLogic(nType);
      return new CBlockObj(nType, 2);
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
