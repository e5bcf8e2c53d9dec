#include "document/BlockKinds.h"

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"

#define Is(T, p) ((p)->IsKindOf(RUNTIME_CLASS(T)))

NumberingClass GetNumberingClass(const CBlockObj* b) {
  if (Is(CBlockIn, b)) return NumberingClass::In;
  if (Is(CBlockShift, b)) return NumberingClass::Shift;
  if (Is(CBlockLow, b)) return NumberingClass::Low;
  if (Is(CBlockOut, b)) return NumberingClass::Out;
  if (Is(CBlockOpenX, b)) return NumberingClass::OpenX;
  if (Is(CBlockFlag, b)) return NumberingClass::Flag;
  if (Is(CBlockAnalogIn, b)) return NumberingClass::AnalogIn;
  if (Is(CBlockAnalogOut, b)) return NumberingClass::AnalogOut;
  if (Is(CBlockAnalogFlag, b)) return NumberingClass::AnalogFlag;
  if (Is(CBlockFKey, b)) return NumberingClass::FKey;
  if (Is(CBlockMake, b)) return NumberingClass::Make;
  if (Is(CBlockAContact, b)) return NumberingClass::AContact;
  if (Is(CBlockRelayCoil, b)) return NumberingClass::Coil;
  if (Is(CBlockAOutLAD, b)) return NumberingClass::AOutLad;
  if (Is(CBlockMale, b)) return NumberingClass::Male;
  if (Is(CBlockFemale, b)) return NumberingClass::Female;
  if (Is(CBlockDataLog, b)) return NumberingClass::DataLog;
  return NumberingClass::FunctionBlock;
}

BOOL IsHighBlock(const CBlockObj* b) { return Is(CBlockHigh, b); }
BOOL IsBreakContact(const CBlockObj* b) { return Is(CBlockBreak, b); }
BOOL IsLogicBlock(const CBlockObj* b) { return Is(CBlockLogic, b); }
BOOL IsShiftRegisterBlock(const CBlockObj* b) { return Is(CBlockSREG, b); }
BOOL IsMessageTextBlock(const CBlockObj* b) { return Is(CBlockMSGTEXT, b); }
BOOL IsAnalogFilterBlock(const CBlockObj* b) { return Is(CBlockAFILTER, b); }
BOOL IsOlderSeriesReferenceBlock(const CBlockObj* b) {
  return Is(CBlockCOUNTER, b) || Is(CBlockACOMP, b) || Is(CBlockATHTRG, b) || Is(CBlockAAMP, b);
}

BOOL IsConnectorBlock(const CObject* p) { return Is(CBlockMale, p) || Is(CBlockFemale, p); }

int ConnectorPartnerNumber(const CObject* p) {
  if (Is(CBlockMale, p)) return static_cast<const CBlockObj*>(p)->m_nId + CONNECTOR_PARTNER_OFFSET;
  if (Is(CBlockFemale, p)) return NumberAfter(static_cast<const CBlockObj*>(p)->m_nId, CONNECTOR_PARTNER_OFFSET);
  return 0;
}

void ResetPastedInputOption(CBlockObj* pBlock) {
  if (Is(CBlockIn, pBlock)) static_cast<CBlockIn*>(pBlock)->m_nInputOption = 0;
}
