/*
 * Constructors for the terminal, memory bit and constant blocks, plus storage for the shared shift
 * registers. Every typed constructor hands its type and pin count to CBlockObj, which fills in the
 * common defaults, and then overrides the few fields that differ. The argumentless constructors
 * serve MFC, which creates an object that way before reading its record from an archive.
 */
#include "blocks/BlockIO.h"

WORD g_awShiftRegister[SHIFT_REGISTER_COUNT] = {0, 0, 0, 0};

// VERSIONABLE_SCHEMA lets an archive deliver objects stored under another schema number; without
// it MFC throws on a mismatch.
IMPLEMENT_SERIAL(CBlockIn, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockShift, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockLow, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockHigh, CBlockLow, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockOut, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockOpenX, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockFlag, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockAnalogIn, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockAnalogOut, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockAnalogFlag, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockFKey, CBlockObj, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr BYTE CAPS_ANALOG_IO = BLOCK_CAPS_DEFAULT | BLOCK_CAP_ANALOG_OUT;  // 0x2F
}

CBlockIn::CBlockIn() = default;
CBlockIn::CBlockIn(int nType) : CBlockObj(nType, 0) {}

CBlockShift::CBlockShift() = default;
CBlockShift::CBlockShift(int nType) : CBlockObj(nType, 0) {}

CBlockLow::CBlockLow() = default;
CBlockLow::CBlockLow(int nType) : CBlockObj(nType, 0) {}

CBlockHigh::CBlockHigh() { m_nOutput = 1; }
// The constant is set once here, after the base constructors have run.
CBlockHigh::CBlockHigh(int nType) : CBlockLow(nType) { m_nOutput = 1; }

CBlockOut::CBlockOut() = default;
CBlockOut::CBlockOut(int nType) : CBlockObj(nType, 1) { m_nLinkId = 0; }

CBlockOpenX::CBlockOpenX() = default;
// With no outputs, hit testing skips the output pins.
CBlockOpenX::CBlockOpenX(int nType) : CBlockObj(nType, 1) { m_nOutputs = 0; }

CBlockFlag::CBlockFlag() = default;
CBlockFlag::CBlockFlag(int nType) : CBlockObj(nType, 1) {}

// Repeated in both constructors because CBlockObj resets the capabilities to the default.
CBlockAnalogIn::CBlockAnalogIn() { m_byCaps = CAPS_ANALOG_IO; }
CBlockAnalogIn::CBlockAnalogIn(int nType) : CBlockObj(nType, 0) {
  // Replaces the 9999 that CBlockObj sets.
  m_nMaxValue = 1000;
  m_byCaps = CAPS_ANALOG_IO;
}

CBlockAnalogOut::CBlockAnalogOut() { m_byCaps = CAPS_ANALOG_IO; }
CBlockAnalogOut::CBlockAnalogOut(int nType) : CBlockObj(nType, 1) { m_byCaps = CAPS_ANALOG_IO; }

CBlockAnalogFlag::CBlockAnalogFlag() { m_byCaps = CAPS_ANALOG_IO; }
CBlockAnalogFlag::CBlockAnalogFlag(int nType) : CBlockObj(nType, 1) { m_byCaps = CAPS_ANALOG_IO; }

CBlockFKey::CBlockFKey() = default;
CBlockFKey::CBlockFKey(int nType) : CBlockObj(nType, 0) {}
