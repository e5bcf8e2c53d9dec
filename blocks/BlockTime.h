// The timer family: CBlockTime and the blocks that switch by a measured time
// (400-409) or by the calendar (410-413). The family base holds the run state
// shared by all timers and the cam table of the weekly timer.
#pragma once

#include "blocks/BlockObj.h"

constexpr int WT_CAM_COUNT = 3;
constexpr int WT_DAYS_PER_WEEK = 7;

class CBlockTime : public CBlockObj {
  DECLARE_SERIAL(CBlockTime)

 public:
  CBlockTime();
  CBlockTime(int nType, int nInputs);
  void Serialize(CArchive& ar) override;

  // Elapsed-time test against parameter 1 (nWhich 1) or 2 (nWhich 2); TRUE
  // when the time is over.
  virtual BOOL UpdateTimeParam(CSimContext* pView, int nWhich);
  // Brings the shown value up to date with parameter 1 (bFirst non-zero) or
  // parameter 2; 0 or 1 for an unchanged parameter, 4 for a changed one.
  virtual int ResolveTimeParam(int bFirst);

  // One step and the value strip under the block (TimeEval.cpp).
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  // The value strip: the value text on pale yellow under the block, one and a
  // half block widths long, three for the yearly timer (EvalCalendar.cpp).
  void DrawValue(CDC* pDC, CSimContext* pView) override;

  // Run state (not stored).
  int m_bTiming = 0;  // a timed phase is running
  int m_nPhase = 0;   // second state flag, meaning per class
  int m_bDone = 0;    // third state flag, meaning per class

  // A timed phase is running: the timing flag, or the off-delay of the
  // on-/off-delay, which runs in its second phase with the flag clear.
  BOOL IsTimingPhase() const { return m_bTiming || (m_nType == BLOCK_TYPE_MPLR && m_nPhase); }

  // Cam table of the weekly timer (stored for every class of the family).
  int m_nCamDays[WT_CAM_COUNT][WT_DAYS_PER_WEEK] = {};  // day flags, 0 = Sunday
  int m_nCamOn[WT_CAM_COUNT][2] = {};                   // on time: hour, minute
  int m_bCamOnDisabled[WT_CAM_COUNT] = {};              // cam has no on time
  int m_nCamOff[WT_CAM_COUNT][2] = {};                  // off time: hour, minute
  int m_bCamOffDisabled[WT_CAM_COUNT] = {};             // cam has no off time

 protected:
  // Step helpers shared by the timers (TimeEval.cpp).
  BOOL IsPaused() const;
  double RefParamValue(int nParam);  // value of reference n (1-4)
  double ParamLimitMs(int nParam);   // parameter 1 or 2 in ms, referenced or constant
  BOOL ParamIsNonZero(int nParam);   // a pulse or pause width of parameter 1 or 2 is set
  void StampStart(CSimContext* pView);
  void StartTiming(CSimContext* pView);  // a timed phase begins now
  void EndTiming(int nOutput);          // the timed phase is over: offset cleared, output set
  void Restart(CSimContext* pView);
  void StopTiming();  // elapsed time, offset and timing flag cleared
  void ChangeOutput(int nValue);
  void UpdateValueText(CSimContext* pView);
  // Off-delay, pre-warning time and pre-warning period in ms (parameters 2-4).
  void GetWarningTimes(double* pT, double* pTW, double* pTWL);
};

// Declares a timer class that adds no fields: archive constructor and typed
// constructor (the argument is the class's own type code).
#define FENRA_DECLARE_TIME_BLOCK(class_name) \
  class class_name : public CBlockTime {     \
    DECLARE_SERIAL(class_name)               \
                                             \
   public:                                   \
    class_name();                            \
    explicit class_name(int nType);          \
  };

// The same for a timer with its own step.
#define FENRA_DECLARE_TIMER_BLOCK(class_name)     \
  class class_name : public CBlockTime {          \
    DECLARE_SERIAL(class_name)                    \
                                                  \
   public:                                        \
    class_name();                                 \
    explicit class_name(int nType);               \
    BOOL Simulate(CSimContext* pView) override;    \
  };

FENRA_DECLARE_TIMER_BLOCK(CBlockDPR)   // 400 on-delay
FENRA_DECLARE_TIMER_BLOCK(CBlockDDR)   // 401 off-delay
FENRA_DECLARE_TIMER_BLOCK(CBlockMPLR)  // 402 on-/off-delay
FENRA_DECLARE_TIMER_BLOCK(CBlockPLR)   // 403 retentive on-delay
FENRA_DECLARE_TIMER_BLOCK(CBlockCPG)   // 404 wiping relay
FENRA_DECLARE_TIME_BLOCK(CBlockAC)     // 412 astronomical clock

#undef FENRA_DECLARE_TIME_BLOCK
#undef FENRA_DECLARE_TIMER_BLOCK

// 411 yearly timer: on between two dates of the simulated year, or between
// two days of every month.
class CBlockYT : public CBlockTime {
  DECLARE_SERIAL(CBlockYT)

 public:
  CBlockYT();
  explicit CBlockYT(int nType);
  BOOL Simulate(CSimContext* pView) override;
  // The output the dates give at the simulated time st (EvalCalendar.cpp).
  int StateAt(const SYSTEMTIME& st) const;
};

// 413 stopwatch: reads its inputs and computes nothing on the PC.
class CBlockSW : public CBlockTime {
  DECLARE_SERIAL(CBlockSW)

 public:
  CBlockSW();
  explicit CBlockSW(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
};

// 405 edge-triggered wiping relay.
class CBlockRPR : public CBlockTime {
  DECLARE_SERIAL(CBlockRPR)

 public:
  CBlockRPR();
  explicit CBlockRPR(int nType);
  BOOL Simulate(CSimContext* pView) override;

  int m_nPulseIndex = -1;  // pulses finished in the running sequence; -1 at the trigger
  int m_nPulseTotal = 0;   // pulse-cycle count taken at the trigger
};

// 406 asynchronous pulse generator.
class CBlockAPG : public CBlockTime {
  DECLARE_SERIAL(CBlockAPG)

 public:
  CBlockAPG();
  explicit CBlockAPG(int nType);
  BOOL Simulate(CSimContext* pView) override;

  int m_bStoppedInPulse = 0;  // the enable fell during the pulse phase (else the pause)
};

// 407 random generator.
class CBlockRG : public CBlockTime {
  DECLARE_SERIAL(CBlockRG)

 public:
  CBlockRG();
  explicit CBlockRG(int nType);

  BOOL Simulate(CSimContext* pView) override;
  // nWhich non-zero: the drawn on-delay, else the drawn off-delay.
  BOOL UpdateTimeParam(CSimContext* pView, int nWhich) override;
  // Draws the on-delay (bOn) or the off-delay below the largest delay.
  void PickDelay(BOOL bOn);

  // The drawn delays.
  int m_nOnSeconds = 0;
  int m_nOnHundredths = 0;
  int m_nOffSeconds = 0;
  int m_nOffHundredths = 0;
};

// 408 stairway lighting switch.
class CBlockSLS : public CBlockTime {
  DECLARE_SERIAL(CBlockSLS)

 public:
  CBlockSLS();
  explicit CBlockSLS(int nType);
  BOOL Simulate(CSimContext* pView) override;
  // TRUE when the pre-warning switches the light (off, then on again).
  BOOL CheckPrewarning(CSimContext* pView, int nTrigger);

  BYTE m_byWarn = 0;  // pre-warning stage 0, 1, 2
};

// 409 multiple function switch.
class CBlockMFS : public CBlockTime {
  DECLARE_SERIAL(CBlockMFS)

 public:
  CBlockMFS();
  explicit CBlockMFS(int nType);
  BOOL Simulate(CSimContext* pView) override;
  // TRUE when the pre-warning switches the light (off, then on again).
  BOOL CheckPrewarning(int nTrigger);

  // 0 idle, 1 trigger held, 2 off-delay running, 3 permanent light, 4 off-delay expired.
  int m_nState = 0;
  BYTE m_byWarn = 0;  // pre-warning stage 0, 1, 2
};

// 410 weekly timer: three cams of the family's cam table.
class CBlockWT : public CBlockTime {
  DECLARE_SERIAL(CBlockWT)

 public:
  CBlockWT();
  explicit CBlockWT(int nType);

  // One step: the output from the cams and the simulated time (EvalCalendar.cpp).
  BOOL Simulate(CSimContext* pView) override;
  // The output the cams give on day nDay (0 = Sunday) at minute nMinute of that day.
  int StateAt(int nDay, int nMinute) const;

  // The base copy, then the whole cam table, whatever the hardware series.
  void CopyTo(CBlockObj* pDest, BOOL bWithGeometry) override;
};
