// Logic gates and the digital relay functions: latching relay, pulse relay
// and shift register.
#pragma once

#include "blocks/BlockObj.h"

// AND, AND(Edge), NAND, NAND(Edge), OR, NOR, XOR and NOT.
class CBlockLogic : public CBlockObj {
  DECLARE_SERIAL(CBlockLogic)

 public:
  CBlockLogic();
  explicit CBlockLogic(int nType);
  void Serialize(CArchive& ar) override;
  BOOL Simulate(CSimContext* pView) override;

  int m_nEvalMode = 1;  // stored
};

// Latching relay: 0 set, 1 reset, 2 Par.
class CBlockLR : public CBlockObj {
  DECLARE_SERIAL(CBlockLR)

 public:
  CBlockLR();
  explicit CBlockLR(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Pulse relay: 0 trigger, 1 set, 2 reset, 3 Par.
class CBlockPR : public CBlockObj {
  DECLARE_SERIAL(CBlockPR)

 public:
  CBlockPR();
  explicit CBlockPR(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Shift register: 0 data in, 1 shift trigger, 2 direction, 3 Par.
// m_nOptN is the register index (0..3), m_nOptM the bit shown at the output.
class CBlockSREG : public CBlockObj {
  DECLARE_SERIAL(CBlockSREG)

 public:
  CBlockSREG();
  explicit CBlockSREG(int nType);
  BOOL Simulate(CSimContext* pView) override;
};
