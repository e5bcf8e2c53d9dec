/*
 * Sets up the analog blocks and copies their settings from one to another. Each concrete class has
 * two constructors, neither of which calls the other: the one without arguments serves the archive
 * and sets little beyond m_byCaps, since the stored record brings the settings, while the one
 * taking an int makes a new block with its slot table, memory size and defaults. That int is
 * ignored and merely picks the overload, as the class hands its own type code to CBlockAnalog. A
 * change to m_byCaps therefore has to be made in both.
 */
#include "blocks/BlockAnalog.h"

#include "blocks/BlockMisc.h"

// VERSIONABLE_SCHEMA, which the concrete classes carry, lets the archive pass a record with
// another schema number on to Serialize instead of rejecting it. The family base is registered as
// well, so that IsKindOf finds CBlockAnalog above each of them; CopyTo depends on that.
IMPLEMENT_SERIAL(CBlockAnalog, CBlockObj, 0)
IMPLEMENT_SERIAL(CBlockACOMP, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockATHTRG, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAAMP, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAWDOG, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockADTRG, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAMATH, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAMUX, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockARAMP, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockPI, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockPWM, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAFILTER, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMAXMIN, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAVGVAL, CBlockAnalog, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr BYTE kCapsSwitching = 0x1F;    // comparators and threshold triggers
// The bits of kCapsSwitching without 0x01.
constexpr BYTE kCapsNoValueRef = 0x1E;   // watchdog, differential trigger, PWM
// The bits of kCapsSwitching with 0x20 added.
constexpr BYTE kCapsAnalogValue = 0x3F;  // blocks with an analog output value

}  // namespace

// The run-time values are zero through their initialisers; the settings keep
// the defaults of a new block until the record replaces them.
CBlockAnalog::CBlockAnalog() = default;

CBlockAnalog::CBlockAnalog(int nType, int nInputs) : CBlockObj(nType, nInputs) {
  // Limits for new blocks; AMATH and AMUX widen both ends afterwards, AVGVAL only the upper one.
  m_nMinValue = -20000;
  m_nMaxValue = 20000;
}

// Copies settings only: the output value, the operands and the other run-time fields of pDest stay
// as they are.
void CBlockAnalog::CopyTo(CBlockObj* pDest, BOOL bWithGeometry) {
  CBlockObj::CopyTo(pDest, bWithGeometry);
  // The static_cast below checks nothing itself, so the class test has to come first. A block
  // outside the family has received the CBlockObj part by now and gets no more.
  if (!pDest || pDest == this || !pDest->IsKindOf(RUNTIME_CLASS(CBlockAnalog))) return;
  CBlockAnalog* pDst = static_cast<CBlockAnalog*>(pDest);
  pDst->m_nSensor = m_nSensor;
  pDst->m_nRangeMin = m_nRangeMin;
  pDst->m_nRangeMax = m_nRangeMax;
  pDst->m_dGain = m_dGain;
  pDst->m_nOffset = m_nOffset;
  // Both thresholds are copied as plain numbers. Their meaning depends on the class, so between
  // two different analog classes an on threshold can arrive as a set point.
  pDst->m_nThreshold1 = m_nThreshold1;
  pDst->m_nThreshold2 = m_nThreshold2;
  pDst->m_nDecimals = m_nDecimals;
  pDst->m_nUnit = m_nUnit;
  pDst->m_nResolution = m_nResolution;
  // The class of the source decides, not that of pDest: copying a comparator onto a PI controller
  // leaves the controller settings there untouched.
  if (IsKindOf(RUNTIME_CLASS(CBlockPI))) {
    pDst->m_nPiSet = m_nPiSet;
    pDst->m_dKC = m_dKC;
    pDst->m_nTiCheck = m_nTiCheck;
    pDst->m_nTiMinutes = m_nTiMinutes;
    pDst->m_nTiSeconds = m_nTiSeconds;
    pDst->m_nOption2 = m_nOption2;
  } else if (IsKindOf(RUNTIME_CLASS(CBlockPWM))) {
    pDst->m_nOption2 = m_nOption2;
  }
}

CBlockACOMP::CBlockACOMP() { m_byCaps = kCapsSwitching; }
CBlockACOMP::CBlockACOMP(int) : CBlockAnalog(BLOCK_TYPE_ACOMP, 3) {
  // Pairs of slot index and code. SLOT_PARAM sits at the input count minus one, here 3 - 1 = 2, so
  // the parameter is counted among the inputs. The last argument is the number of slots from 0 to
  // the last one listed: 0..7 makes 8.
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 71}, {4, 72}, {5, 73}, {6, 74}, {7, SLOT_RESERVED}}, 8);
  m_wMemSize = 24;
  m_byCaps = kCapsSwitching;
}

CBlockATHTRG::CBlockATHTRG() { m_byCaps = kCapsSwitching; }
CBlockATHTRG::CBlockATHTRG(int) : CBlockAnalog(BLOCK_TYPE_ATHTRG, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 71}, {3, 72}, {4, 73}, {5, 74}, {6, SLOT_RESERVED}}, 7);
  m_wMemSize = 16;
  m_byCaps = kCapsSwitching;
}

CBlockAAMP::CBlockAAMP() { m_byCaps = kCapsAnalogValue; }
CBlockAAMP::CBlockAAMP(int) : CBlockAnalog(BLOCK_TYPE_AAMP, 2) {
  // The input count is 2, yet no slot is marked SLOT_PARAM; the codes start directly at slot 1.
  SetBlockSlotCodes(this, {{1, 72}, {2, 73}, {3, 74}, {4, SLOT_RESERVED}}, 5);
  m_wMemSize = 12;
  m_byCaps = kCapsAnalogValue;
}

CBlockAWDOG::CBlockAWDOG() { m_byCaps = kCapsNoValueRef; }
CBlockAWDOG::CBlockAWDOG(int) : CBlockAnalog(BLOCK_TYPE_AWDOG, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 72}, {4, 73}, {5, 74}, {6, SLOT_RESERVED}}, 7);
  m_wMemSize = 20;
  m_byCaps = kCapsNoValueRef;
  m_nOptA = 0;
}

CBlockADTRG::CBlockADTRG() { m_byCaps = kCapsNoValueRef; }
CBlockADTRG::CBlockADTRG(int) : CBlockAnalog(BLOCK_TYPE_ADTRG, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 75}, {3, 72}, {4, 73}, {5, 74}, {6, SLOT_RESERVED}}, 7);
  m_wMemSize = 16;
  m_byCaps = kCapsNoValueRef;
}

CBlockAMATH::CBlockAMATH() { m_byCaps = kCapsAnalogValue; }
CBlockAMATH::CBlockAMATH(int) : CBlockAnalog(BLOCK_TYPE_AMATH, 2) {
  // Slot 10 is left out, so the last argument is no longer the last index plus one: 0..9 and 11
  // make 11 slots. The tables of ARAMP (12), PI (14) and PWM (11) skip it and count the same way.
  SetBlockSlotCodes(this,
                    {{1, SLOT_PARAM}, {2, 70}, {3, 71}, {4, 73}, {5, 61}, {6, 62}, {7, 63}, {8, 64}, {9, 74},
                     {11, SLOT_RESERVED}},
                    11);
  m_wMemSize = 20;
  m_byCaps = kCapsAnalogValue;
  m_nTime2Base = 1;
  // The full signed 16-bit range, replacing the narrower limits set by the base constructor.
  m_nMinValue = -32768;
  m_nMaxValue = 32767;
  // A new block keeps its last value while En is 0 ("Last Value" on its
  // page); a stored block reads the choice from its record.
  m_nOptO = 1;
}

CBlockAMUX::CBlockAMUX() { m_byCaps = kCapsAnalogValue; }
CBlockAMUX::CBlockAMUX(int) : CBlockAnalog(BLOCK_TYPE_AMUX, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, 70}, {5, 71}, {6, 73}, {7, 74}, {8, SLOT_RESERVED}}, 9);
  m_wMemSize = 20;
  m_byCaps = kCapsAnalogValue;
  m_nMinValue = -32768;
  m_nMaxValue = 32767;
}

CBlockARAMP::CBlockARAMP() { m_byCaps = kCapsAnalogValue; }
CBlockARAMP::CBlockARAMP(int) : CBlockAnalog(BLOCK_TYPE_ARAMP, 4) {
  SetBlockSlotCodes(this,
                    {{3, SLOT_PARAM}, {4, 71}, {5, 76}, {6, 77}, {7, 78}, {8, 72}, {9, 73}, {11, 74},
                     {12, SLOT_RESERVED}},
                    12);
  m_wMemSize = 28;
  m_byCaps = kCapsAnalogValue;
  m_nTime1High = 10;
  m_nTime2High = 1000;
}

CBlockPI::CBlockPI() { m_byCaps = kCapsAnalogValue; }
CBlockPI::CBlockPI(int) : CBlockAnalog(BLOCK_TYPE_PI, 4) {
  SetBlockSlotCodes(this,
                    {{3, SLOT_PARAM}, {4, 71}, {5, 76}, {6, 77}, {7, 89}, {8, 79}, {9, 72}, {11, 73}, {12, 78},
                     {13, 74}, {14, SLOT_RESERVED}},
                    14);
  m_wMemSize = 28;
  m_byCaps = kCapsAnalogValue;
  m_nOptA = 1;
}

// A PWM read from an older record keeps the output setting of a new block.
CBlockPWM::CBlockPWM() {
  m_byCaps = kCapsNoValueRef;
  m_nOption2 = 4;
}
CBlockPWM::CBlockPWM(int) : CBlockAnalog(BLOCK_TYPE_PWM, 3) {
  SetBlockSlotCodes(this,
                    {{2, SLOT_PARAM}, {3, 72}, {4, 73}, {5, 89}, {6, 79}, {7, 95}, {8, 96}, {9, 74},
                     {11, SLOT_RESERVED}},
                    11);
  m_wMemSize = 24;
  m_byCaps = kCapsNoValueRef;
  // The field's initialiser gives 0, so both PWM constructors have to set it.
  m_nOption2 = 4;
}

CBlockAFILTER::CBlockAFILTER() { m_byCaps = kCapsAnalogValue; }
CBlockAFILTER::CBlockAFILTER(int) : CBlockAnalog(BLOCK_TYPE_AFILTER, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 94}, {3, SLOT_RESERVED}}, 4);
  m_wMemSize = 8;
  m_byCaps = kCapsAnalogValue;
  m_nTime1Base = 3;
}

CBlockMAXMIN::CBlockMAXMIN() { m_byCaps = kCapsAnalogValue; }
CBlockMAXMIN::CBlockMAXMIN(int) : CBlockAnalog(BLOCK_TYPE_MAXMIN, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, 72}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 16;
  m_byCaps = kCapsAnalogValue;
  m_nOptL = 0;
}

CBlockAVGVAL::CBlockAVGVAL() { m_byCaps = kCapsAnalogValue; }
CBlockAVGVAL::CBlockAVGVAL(int) : CBlockAnalog(BLOCK_TYPE_AVGVAL, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, 72}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 16;
  m_byCaps = kCapsAnalogValue;
  m_nTime1Low = 1;
  m_nTime1High = 1;
  m_nTime1Base = 0;
  // Only the upper limit is raised; the lower one stays at the -20000 of the base constructor.
  m_nMaxValue = 32767;
}
