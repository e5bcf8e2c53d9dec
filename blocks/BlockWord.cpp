#include "blocks/BlockWord.h"

#include "blocks/BlockMisc.h"

IMPLEMENT_SERIAL(CBlockBoolean, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockTDT, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockBCD, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockBIN, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockROL, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockROR, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSHL, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSHR, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockANDM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockORM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockNOTM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockNANDM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockNORM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockXORM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockARRMXIV, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockACMXIV, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockRAND, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMEM, CBlockObj, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr BYTE kCapsBoolean = 6;
constexpr BYTE kCapsTDT = 0;
constexpr BYTE kCapsConvert = 0x39;  // BCD, BIN
constexpr BYTE kCapsWord = 0x3F;
constexpr BYTE kCapsNOTM = 0x3D;
constexpr BYTE kCapsMEM = 0x21;

// BCD and BIN: one word input.
void InitConversion(CBlockObj* p, int nMax) {
  SetBlockSlotCodes(p, {{1, SLOT_RESERVED}, {2, SLOT_RESERVED}}, 3);
  p->m_wMemSize = 8;
  p->m_byCaps = kCapsConvert;
  p->m_nMinValue = 0;
  p->m_nMaxValue = nMax;
}

// Rotations and shifts: word input and the number of bit positions NbR (1..15).
void InitShift(CBlockObj* p) {
  SetBlockSlotCodes(p, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}}, 3);
  p->m_wMemSize = 8;
  p->m_byCaps = kCapsWord;
  p->m_nMinValue = 1;
  p->m_nMaxValue = 15;
  p->m_nTime1High = 1;
}

// The five two-operand masks: word input and the mask (0 for a new block).
void InitMask(CBlockObj* p) {
  SetBlockSlotCodes(p, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}}, 3);
  p->m_wMemSize = 8;
  p->m_byCaps = kCapsWord;
  p->m_nMinValue = -32768;
  p->m_nMaxValue = 32767;
  p->m_nTime1High = 0;
}

}  // namespace

// Boolean function: four operands, the truth table in m_nOptN.
CBlockBoolean::CBlockBoolean() { m_byCaps = kCapsBoolean; }
CBlockBoolean::CBlockBoolean(int) : CBlockObj(BLOCK_TYPE_BOOLEAN, 4) {
  SetBlockSlotCodes(this, {{4, SLOT_PARAM}, {5, SLOT_RESERVED}, {6, SLOT_RESERVED}}, 7);
  m_wMemSize = 16;
  m_byCaps = kCapsBoolean;
}

// Trigger date time: trigger, reset.
CBlockTDT::CBlockTDT() { m_byCaps = kCapsTDT; }
CBlockTDT::CBlockTDT(int) : CBlockObj(BLOCK_TYPE_TDT, 2) {
  SetBlockSlotCodes(this, {{2, SLOT_RESERVED}}, 3);
  m_wMemSize = 8;
  m_byCaps = kCapsTDT;
}

CBlockBCD::CBlockBCD() { m_byCaps = kCapsConvert; }
CBlockBCD::CBlockBCD(int) : CBlockObj(BLOCK_TYPE_BCD, 1) { InitConversion(this, 9999); }

CBlockBIN::CBlockBIN() { m_byCaps = kCapsConvert; }
CBlockBIN::CBlockBIN(int) : CBlockObj(BLOCK_TYPE_BIN, 1) { InitConversion(this, 0x9999); }

CBlockROL::CBlockROL() { m_byCaps = kCapsWord; }
CBlockROL::CBlockROL(int) : CBlockObj(BLOCK_TYPE_ROL, 2) { InitShift(this); }

CBlockROR::CBlockROR() { m_byCaps = kCapsWord; }
CBlockROR::CBlockROR(int) : CBlockObj(BLOCK_TYPE_ROR, 2) { InitShift(this); }

CBlockSHL::CBlockSHL() { m_byCaps = kCapsWord; }
CBlockSHL::CBlockSHL(int) : CBlockObj(BLOCK_TYPE_SHL, 2) { InitShift(this); }

CBlockSHR::CBlockSHR() { m_byCaps = kCapsWord; }
CBlockSHR::CBlockSHR(int) : CBlockObj(BLOCK_TYPE_SHR, 2) { InitShift(this); }

// Only the AND mask starts with a mask text.
CBlockANDM::CBlockANDM() { m_byCaps = kCapsWord; }
CBlockANDM::CBlockANDM(int) : CBlockObj(BLOCK_TYPE_ANDM, 2) {
  InitMask(this);
  m_strParam = _T("0000");
}

CBlockORM::CBlockORM() { m_byCaps = kCapsWord; }
CBlockORM::CBlockORM(int) : CBlockObj(BLOCK_TYPE_ORM, 2) { InitMask(this); }

// NOT mask: the second pin has no kind and holds a reserved slot, not the parameter.
CBlockNOTM::CBlockNOTM() { m_byCaps = kCapsNOTM; }
CBlockNOTM::CBlockNOTM(int) : CBlockObj(BLOCK_TYPE_NOTM, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_RESERVED}, {2, SLOT_RESERVED}}, 3);
  m_wMemSize = 8;
  m_byCaps = kCapsNOTM;
}

CBlockNANDM::CBlockNANDM() { m_byCaps = kCapsWord; }
CBlockNANDM::CBlockNANDM(int) : CBlockObj(BLOCK_TYPE_NANDM, 2) { InitMask(this); }

CBlockNORM::CBlockNORM() { m_byCaps = kCapsWord; }
CBlockNORM::CBlockNORM(int) : CBlockObj(BLOCK_TYPE_NORM, 2) { InitMask(this); }

CBlockXORM::CBlockXORM() { m_byCaps = kCapsWord; }
CBlockXORM::CBlockXORM(int) : CBlockObj(BLOCK_TYPE_XORM, 2) { InitMask(this); }

// Max/min/average over analog registers: Mode (m_nTime1High), data area
// (m_nTime1Low, 0 = AM), start (m_nTime2Low) and Count (m_nTime2High, 1..32).
CBlockARRMXIV::CBlockARRMXIV() { m_byCaps = kCapsWord; }
CBlockARRMXIV::CBlockARRMXIV(int) : CBlockObj(BLOCK_TYPE_ARRMXIV, 1) {
  SetBlockSlotCodes(this, {{0, SLOT_PARAM}, {1, 85}, {2, 83}, {3, SLOT_RESERVED}, {4, SLOT_RESERVED}}, 5);
  m_wMemSize = 12;
  m_byCaps = kCapsWord;
  m_nMinValue = 1;
  m_nMaxValue = 32;
  m_nTime1High = 0;
  m_nTime1Low = 0;
  m_nTime2Low = 0;
  m_nTime2High = 1;
}

// Max/min/average of Ax and Ay: Mode 0..2 (m_nTime1High).
CBlockACMXIV::CBlockACMXIV() { m_byCaps = kCapsWord; }
CBlockACMXIV::CBlockACMXIV(int) : CBlockObj(BLOCK_TYPE_ACMXIV, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, SLOT_RESERVED}, {4, SLOT_RESERVED}}, 5);
  m_wMemSize = 12;
  m_byCaps = kCapsWord;
  m_nMinValue = 0;
  m_nMaxValue = 2;
  m_nTime1High = 0;
}

// Random number 0..Base-1: Base (m_nTime1High, 1..32767).
CBlockRAND::CBlockRAND() { m_byCaps = kCapsWord; }
CBlockRAND::CBlockRAND(int) : CBlockObj(BLOCK_TYPE_RAND, 1) {
  SetBlockSlotCodes(this, {{0, SLOT_PARAM}, {1, SLOT_RESERVED}, {2, SLOT_RESERVED}}, 3);
  m_wMemSize = 8;
  m_byCaps = kCapsWord;
  m_nMinValue = 1;
  m_nMaxValue = 32767;
  m_nTime1High = 1;
}

// Memory block: R, Par (type, block and index of the indexed memory).
CBlockMEM::CBlockMEM() { m_byCaps = kCapsMEM; }
CBlockMEM::CBlockMEM(int) : CBlockObj(BLOCK_TYPE_MEM, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 84}, {3, 83}, {4, SLOT_RESERVED}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 12;
  m_byCaps = kCapsMEM;
}
