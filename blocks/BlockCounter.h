// Counting blocks: the up/down counter (800), the hours counter (801) and the
// threshold trigger (802). Their record is the plain block record.
#pragma once

#include "blocks/BlockObj.h"

// 800 up/down counter: R, Cnt, Dir, Par. The count is m_dValue.
class CBlockCOUNTER : public CBlockObj {
  DECLARE_SERIAL(CBlockCOUNTER)

 public:
  CBlockCOUNTER();
  explicit CBlockCOUNTER(int nType);
};

// 801 hours counter: R, En, Ral, Par. Times in whole minutes (not stored).
class CBlockHCOUNTER : public CBlockObj {
  DECLARE_SERIAL(CBlockHCOUNTER)

 public:
  CBlockHCOUNTER();
  explicit CBlockHCOUNTER(int nType);

  int m_nMiTarget = 0;          // last computed maintenance target
  int m_nMn = 0;                // MN, remaining time to maintenance
  int m_nOt = 0;                // OT, total operating time
  int m_nOtMark = 0;            // OT when the current counting period was stamped
  SYSTEMTIME m_stEnable = {};   // stamp of the current counting period
};

// 802 threshold trigger: Fre, Par. Counts pulses per gate time (not stored).
class CBlockTHTRG : public CBlockObj {
  DECLARE_SERIAL(CBlockTHTRG)

 public:
  CBlockTHTRG();
  explicit CBlockTHTRG(int nType);

  // Gate time test; TRUE when the gate time is over. nWhich is not used.
  virtual BOOL UpdateTimeParam(CFenraView* pView, int nWhich);

  int m_nFrequency = 0;    // pulses counted in the last complete gate time
  int m_nPulses = 0;       // pulses counted in the running gate time
  int m_bGateRunning = 0;  // a gate time has been started
};
