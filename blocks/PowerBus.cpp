/*
 * Both constructors finish in one set of defaults, so a type code passed in is replaced by the
 * bus's own and its pins start unused.
 */
#include "blocks/PowerBus.h"

IMPLEMENT_SERIAL(CPowerBusObj, CBlockHigh, VERSIONABLE_SCHEMA | 1)

CPowerBusObj::CPowerBusObj() { SetBusDefaults(); }

CPowerBusObj::CPowerBusObj(int nType) : CBlockHigh(nType) { SetBusDefaults(); }

void CPowerBusObj::SetBusDefaults() {
  m_nType = BLOCK_TYPE_POWERBUS;
  m_nInputs = 0;
  m_nOutputs = 0;
  m_nId = POWER_BUS_NUMBER;
  m_ptPos = {POWER_BUS_X, POWER_BUS_Y};
  for (int i = 0; i < BLOCK_PIN_COUNT; ++i) {
    m_nPinKind[i] = PIN_NONE;
    m_nSrcId[i] = 0;
  }
  m_nOutput = 1;
}

// Draw: DrawLines.cpp.
