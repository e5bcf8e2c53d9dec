// Counting blocks: the up/down counter (800), the hours counter (801) and the
// threshold trigger (802). Their record is the plain block record.
#pragma once

#include "blocks/BlockObj.h"

// The output of a counting block by its thresholds: with On >= Off it switches
// on at nOn or above and off below nOff, keeping nOutput between them; with
// On < Off it is on exactly for nOn <= value < nOff (EvalCounter.cpp).
int CountThresholdOutput(double dValue, int nOn, int nOff, int nOutput);

// The drawing step of a block with a value strip: Simulate, the block in red
// (output 1) or blue, its strip, then the live value on its open sheet.
void SimulateAndDrawCountValue(CBlockObj* pBlock, CSimContext* pView, CDC* pDC);

// 800 up/down counter: R, Cnt, Dir, Par. The count is m_dValue.
class CBlockCOUNTER : public CBlockObj {
  DECLARE_SERIAL(CBlockCOUNTER)

 public:
  CBlockCOUNTER();
  explicit CBlockCOUNTER(int nType);

  // One step, its drawing with the count text, and the count strip (EvalCounter.cpp).
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
  // The count as the strip shows it ("%6ld").
  void FormatValueText(CString& strText) const;
};

// 801 hours counter: R, En, Ral, Par. Times in whole minutes (not stored).
class CBlockHCOUNTER : public CBlockObj {
  DECLARE_SERIAL(CBlockHCOUNTER)

 public:
  CBlockHCOUNTER();
  explicit CBlockHCOUNTER(int nType);

  // One step and the three-line strip MI, MN, OT (EvalCounter.cpp).
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
  void FormatValueLines(CString lines[3]) const;
  // The live value of the open sheet: "MI=%4ldh%2ldm" with the interval's
  // hours and minutes parameters, then MN and OT as the strip shows them, joined by "/".
  void FormatCurrentValue(CString& strText) const;
  // The maintenance interval and the start time for OT as set (hours and
  // minutes) in minutes, held within what the sheet takes: 0..9999 h 59 min
  // and 0..99999 h 59 min (a damaged file may carry any numbers). OT is
  // capped at 99999 h only while it counts.
  int IntervalMinutes() const;
  int OtStartMinutes() const;
  // The minutes of a time as the program's series counts them.
  int MinutesCounted(int nMinutes) const;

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

  // One step and the two-line strip: frequency and elapsed gate time (EvalCounter.cpp).
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
  void FormatValueLines(CString lines[2]) const;
  // The live value of the open sheet: the two lines joined by "/".
  void FormatCurrentValue(CString& strText) const;
  // The gate time in ms: the referenced value (at least 0) or the constant.
  double GetGateMs();

  // Gate time test; TRUE when the gate time is over. nWhich is not used.
  virtual BOOL UpdateTimeParam(CSimContext* pView, int nWhich);

  int m_nFrequency = 0;    // pulses counted in the last complete gate time
  int m_nPulses = 0;       // pulses counted in the running gate time
  int m_bGateRunning = 0;  // a gate time has been started
};
