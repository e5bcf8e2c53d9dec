/*
 * Gives the arithmetic blocks their slot tables, memory sizes, capability masks and default
 * parameters. A typed constructor passes its type code and input count to CBlockObj, then lets one
 * of the helpers fill in the layout shared by its group; LOG and QUAD have layouts of their own
 * and set them directly. The archive constructors set just m_byCaps. No parameter has a field of
 * its own here: the inherited time fields are reused, so m_nTime1High is a divisor in MOD and the
 * coefficient A in QUAD, and m_nTime1Base a digit count, a logarithm base selector or a direction.
 */
#include "blocks/BlockArith.h"

#include "blocks/BlockMisc.h"

// These classes are registered directly under CBlockObj, so a test for CBlockAnalog, as in
// CBlockAnalog::CopyTo, does not match them although they too work on numbers.
IMPLEMENT_SERIAL(CBlockODD, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockEVEN, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMOD, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockREM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockLOG, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSQRT, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockABS, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockGCD, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockLCM, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockPOW2, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockEXP, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockFIX, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockROUND, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSIN, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockCOS, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockTAN, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockCOT, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSEC, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockCSC, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockQUAD, CBlockObj, 1 | VERSIONABLE_SCHEMA)

namespace {

// A single bit, used by ODD and EVEN alone.
constexpr BYTE kCapsParity = 0x04;
constexpr BYTE kCapsArith = 0x3F;
// kCapsArith without 0x02 (0x3F - 0x02 = 0x3D), for the blocks that have no parameter slot.
constexpr BYTE kCapsNoParam = 0x3D;  // ABS, GCD, LCM

// ODD, EVEN and ABS: one word input, no parameter.
void InitOneInput(CBlockObj* p, BYTE byCaps) {
  SetBlockSlotCodes(p, {{1, SLOT_RESERVED}, {2, SLOT_RESERVED}}, 3);
  p->m_wMemSize = 8;
  // Passed in because ABS shares this layout with ODD and EVEN but not their mask.
  p->m_byCaps = byCaps;
}

// GCD and LCM: two word inputs.
void InitTwoInputs(CBlockObj* p) {
  // Slots 0 and 1 belong to the two inputs and are not listed; the 3 counts them together with the
  // reserved slot 2.
  SetBlockSlotCodes(p, {{2, SLOT_RESERVED}}, 3);
  p->m_wMemSize = 8;
  p->m_byCaps = kCapsNoParam;
}

// MOD, REM, FIX and ROUND: word input and one integer parameter.
void InitIntegerParam(CBlockObj* p) {
  // Slot 1 is the parameter, which is why the callers pass an input count of 2 for a single word
  // input. Its default value is left to InitDivision and InitDigits.
  SetBlockSlotCodes(p, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}}, 3);
  p->m_wMemSize = 8;
  p->m_byCaps = kCapsArith;
}

// SQRT, POW2, EXP and the trigonometric blocks: word input and the factor Amp.
void InitAmplified(CBlockObj* p) {
  SetBlockSlotCodes(p, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}, {3, SLOT_RESERVED}}, 4);
  p->m_wMemSize = 12;
  p->m_byCaps = kCapsArith;
  p->m_nMinValue = -10000;
  p->m_nMaxValue = 10000;
  // A neutral factor: multiplying by 1.0 changes nothing until the user sets another Amp.
  p->m_dAmp = 1.0;
}

// MOD and REM: divisor "Base" (m_nTime1High) 10.
void InitDivision(CBlockObj* p) {
  InitIntegerParam(p);
  p->m_nMinValue = -32767;
  p->m_nMaxValue = 32767;
  // A divisor has to start at something other than 0.
  p->m_nTime1High = 10;
}

// FIX and ROUND: digit count (m_nTime1Base) 0.
void InitDigits(CBlockObj* p) {
  InitIntegerParam(p);
  // Needed because a typed block otherwise starts with 2 in this field, the default LOG relies on;
  // a new FIX or ROUND would then begin with two digits.
  p->m_nTime1Base = 0;
}

}  // namespace

CBlockODD::CBlockODD() { m_byCaps = kCapsParity; }
CBlockODD::CBlockODD(int) : CBlockObj(BLOCK_TYPE_ODD, 1) { InitOneInput(this, kCapsParity); }

CBlockEVEN::CBlockEVEN() { m_byCaps = kCapsParity; }
CBlockEVEN::CBlockEVEN(int) : CBlockObj(BLOCK_TYPE_EVEN, 1) { InitOneInput(this, kCapsParity); }

CBlockMOD::CBlockMOD() { m_byCaps = kCapsArith; }
CBlockMOD::CBlockMOD(int) : CBlockObj(BLOCK_TYPE_MOD, 2) { InitDivision(this); }

CBlockREM::CBlockREM() { m_byCaps = kCapsArith; }
CBlockREM::CBlockREM(int) : CBlockObj(BLOCK_TYPE_REM, 2) { InitDivision(this); }

// Logarithm: the base selector (m_nTime1Base) keeps the typed default 2, base 10.
CBlockLOG::CBlockLOG() { m_byCaps = kCapsArith; }
// The same values as InitAmplified except for slot 2, which carries code 72 here and is reserved
// there. A change to the common settings has to be made in both places.
CBlockLOG::CBlockLOG(int) : CBlockObj(BLOCK_TYPE_LOG, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 72}, {3, SLOT_RESERVED}}, 4);
  m_wMemSize = 12;
  m_byCaps = kCapsArith;
  m_nMinValue = -10000;
  m_nMaxValue = 10000;
  m_dAmp = 1.0;
}

CBlockSQRT::CBlockSQRT() { m_byCaps = kCapsArith; }
CBlockSQRT::CBlockSQRT(int) : CBlockObj(BLOCK_TYPE_SQRT, 2) { InitAmplified(this); }

CBlockABS::CBlockABS() { m_byCaps = kCapsNoParam; }
CBlockABS::CBlockABS(int) : CBlockObj(BLOCK_TYPE_ABS, 1) { InitOneInput(this, kCapsNoParam); }

CBlockGCD::CBlockGCD() { m_byCaps = kCapsNoParam; }
// Both inputs counted here are word inputs, unlike MOD or SQRT, where the second of the two is the
// parameter slot.
CBlockGCD::CBlockGCD(int) : CBlockObj(BLOCK_TYPE_GCD, 2) { InitTwoInputs(this); }

CBlockLCM::CBlockLCM() { m_byCaps = kCapsNoParam; }
CBlockLCM::CBlockLCM(int) : CBlockObj(BLOCK_TYPE_LCM, 2) { InitTwoInputs(this); }

CBlockPOW2::CBlockPOW2() { m_byCaps = kCapsArith; }
CBlockPOW2::CBlockPOW2(int) : CBlockObj(BLOCK_TYPE_POW2, 2) { InitAmplified(this); }

CBlockEXP::CBlockEXP() { m_byCaps = kCapsArith; }
CBlockEXP::CBlockEXP(int) : CBlockObj(BLOCK_TYPE_EXP, 2) { InitAmplified(this); }

CBlockFIX::CBlockFIX() { m_byCaps = kCapsArith; }
CBlockFIX::CBlockFIX(int) : CBlockObj(BLOCK_TYPE_FIX, 2) { InitDigits(this); }

CBlockROUND::CBlockROUND() { m_byCaps = kCapsArith; }
CBlockROUND::CBlockROUND(int) : CBlockObj(BLOCK_TYPE_ROUND, 2) { InitDigits(this); }

CBlockSIN::CBlockSIN() { m_byCaps = kCapsArith; }
// The six trigonometric blocks differ only in their type code. A change in InitAmplified reaches
// all of them, and SQRT, POW2 and EXP as well.
CBlockSIN::CBlockSIN(int) : CBlockObj(BLOCK_TYPE_SIN, 2) { InitAmplified(this); }

CBlockCOS::CBlockCOS() { m_byCaps = kCapsArith; }
CBlockCOS::CBlockCOS(int) : CBlockObj(BLOCK_TYPE_COS, 2) { InitAmplified(this); }

CBlockTAN::CBlockTAN() { m_byCaps = kCapsArith; }
CBlockTAN::CBlockTAN(int) : CBlockObj(BLOCK_TYPE_TAN, 2) { InitAmplified(this); }

CBlockCOT::CBlockCOT() { m_byCaps = kCapsArith; }
CBlockCOT::CBlockCOT(int) : CBlockObj(BLOCK_TYPE_COT, 2) { InitAmplified(this); }

CBlockSEC::CBlockSEC() { m_byCaps = kCapsArith; }
CBlockSEC::CBlockSEC(int) : CBlockObj(BLOCK_TYPE_SEC, 2) { InitAmplified(this); }

CBlockCSC::CBlockCSC() { m_byCaps = kCapsArith; }
CBlockCSC::CBlockCSC(int) : CBlockObj(BLOCK_TYPE_CSC, 2) { InitAmplified(this); }

// Inverse quadratic: R, y, Par. A (m_nTime1High) 1, B (m_nTime2High) 0,
// C (m_nTime3High) 0, Dir (m_nTime1Base) 0.
CBlockQUAD::CBlockQUAD() { m_byCaps = kCapsArith; }
CBlockQUAD::CBlockQUAD(int) : CBlockObj(BLOCK_TYPE_QUAD, 3) {
  // Two word inputs and the parameter give the count of 3, with SLOT_PARAM at 3 - 1 = 2; slots
  // 0..7 make 8.
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 61}, {4, 62}, {5, 63}, {6, 72}, {7, SLOT_RESERVED}}, 8);
  m_wMemSize = 20;
  m_byCaps = kCapsArith;
  m_nMinValue = -10000;
  m_nMaxValue = 10000;
  // With A at 0 the quadratic would have no square term, so it starts at 1 while B and C start at
  // 0.
  m_nTime1High = 1;
  m_nTime2High = 0;
  m_nTime3High = 0;
  // Replaces the typed default of 2, as in InitDigits.
  m_nTime1Base = 0;
  m_dAmp = 1.0;
}
