#include "blocks/BlockLadder.h"

#include <initializer_list>

#include "blocks/BlockDocument.h"

IMPLEMENT_SERIAL(CBlockMake, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockBreak, CBlockMake, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockAContact, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockRelayCoil, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockInvOut, CBlockRelayCoil, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockAOutLAD, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockMale, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockFemale, CBlockObj, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr BYTE CAPS_ANALOG_ELEMENT = BLOCK_CAPS_DEFAULT | BLOCK_CAP_ANALOG_OUT;  // 0x2F

struct LinkRange {
  int nFirst;
  int nLast;
};

// Removes the user name of a ladder operand once the last element that owns
// it goes. Only the element's own document is touched. While the element is
// still in the block list (the document deleting all its contents) it counts
// itself, so the name stays.
void ReleaseLadderName(const CBlockObj* pElement, std::initializer_list<LinkRange> owned) {
  CBlockDocument* pDoc = pElement->m_pDoc;
  if (!pDoc) return;
  const int nLink = pElement->m_nLinkId;
  bool bOwned = false;
  for (const LinkRange& r : owned)
    if (nLink >= r.nFirst && nLink <= r.nLast) bOwned = true;
  if (!bOwned) return;
  const CObList& list = pDoc->GetBlockList();
  if (list.Find(const_cast<CBlockObj*>(pElement))) return;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CBlockObj* pBlock = static_cast<const CBlockObj*>(list.GetNext(pos));
    if (pBlock && pBlock->m_nLinkId == nLink) return;
  }
  pDoc->RemoveLadderName(nLink);
}

}  // namespace

// ---- contacts ---------------------------------------------------------------

CBlockMake::CBlockMake() = default;
CBlockMake::CBlockMake(int nType) : CBlockObj(nType, 1) {}
CBlockMake::~CBlockMake() { ReleaseLadderName(this, {{100, 355}, {1000, 1063}, {1870, 2869}, {2900, 3899}}); }

CBlockBreak::CBlockBreak() = default;
CBlockBreak::CBlockBreak(int nType) : CBlockMake(nType) {}

CBlockAContact::CBlockAContact() { m_byCaps = CAPS_ANALOG_ELEMENT; }
CBlockAContact::CBlockAContact(int nType) : CBlockObj(nType, 1) { m_byCaps = CAPS_ANALOG_ELEMENT; }
CBlockAContact::~CBlockAContact() { ReleaseLadderName(this, {{4000, 4127}}); }

// ---- coils and the analog output element ------------------------------------

CBlockRelayCoil::CBlockRelayCoil() = default;
CBlockRelayCoil::CBlockRelayCoil(int nType) : CBlockObj(nType, 1) { m_nOutputs = 0; }
CBlockRelayCoil::~CBlockRelayCoil() { ReleaseLadderName(this, {{600, 727}, {1316, 1827}, {4800, 4927}}); }

CBlockInvOut::CBlockInvOut() = default;
CBlockInvOut::CBlockInvOut(int nType) : CBlockRelayCoil(nType) {}

CBlockAOutLAD::CBlockAOutLAD() { m_byCaps = CAPS_ANALOG_ELEMENT; }
CBlockAOutLAD::CBlockAOutLAD(int nType) : CBlockObj(nType, 1) { m_byCaps = CAPS_ANALOG_ELEMENT; }
CBlockAOutLAD::~CBlockAOutLAD() { ReleaseLadderName(this, {{4230, 4261}, {4288, 4799}}); }

// ---- connector pair ---------------------------------------------------------
// Drawing of the contacts and the connector pair: DrawLadder.cpp.

CBlockMale::CBlockMale() = default;
CBlockMale::CBlockMale(int nType) : CBlockObj(nType, 1) {
  m_nLinkId = 0;
  m_nOutputs = 0;
}

CBlockFemale::CBlockFemale() = default;
CBlockFemale::CBlockFemale(int nType) : CBlockObj(nType, 0) { m_nLinkId = 0; }
