// The analog family: CBlockAnalog and the thirteen blocks that work on 16-bit
// analog values (803-807, 815-822). The family base holds the scaling,
// threshold and controller settings; the concrete classes add no fields.
#pragma once

#include "blocks/BlockObj.h"

class CStringStack;

class CBlockAnalog : public CBlockObj {
  DECLARE_SERIAL(CBlockAnalog)

 public:
  CBlockAnalog();
  CBlockAnalog(int nType, int nInputs);
  void Serialize(CArchive& ar) override;

  void CopyTo(CBlockObj* pDest, BOOL bWithGeometry) override;

  // ---- simulation (EvalAnalog.cpp) -----------------------------------------
  // One step of whichever family member this is; always TRUE.
  BOOL Simulate(CSimContext* pView) override;
  // The step, the block in its colours, the value strip under it and the
  // live value of its open parameter sheet. pDC may be NULL (no window).
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;

  // The average value block's sampling timer.
  virtual BOOL IsSampleDue(CSimContext* pView);

  // An input value through gain and offset: a first decimal of 5 or more
  // moves one unit away from zero; held within -32767..32767.
  int Scale(int nValue) const;
  // The analog amplifier in a feedback loop: the scaled output value of the
  // first analog block up its chain of first inputs (0 when there is none).
  int ReadLoopInput(CSimContext* pView);
  // The mathematical instruction's formula into m_nAQ. FALSE when the formula
  // could not be evaluated (a stack ran full or empty): m_nAQ is then 0.
  BOOL EvaluateFormula(CSimContext* pView);
  // Infix tokens (up to the first empty one) to postfix order. FALSE when the
  // stack ran full or the brackets do not pair.
  static BOOL ToPostfix(const CStringArray& infix, CStringArray& postfix, CStringStack& stack);
  // Evaluates postfix tokens into m_nAQ (a division by zero gives 32767).
  // FALSE, m_nAQ untouched, when the stack ran full or empty.
  BOOL EvaluatePostfix(const CStringArray& postfix, CStringStack& stack);
  // The sampling interval of the average value block in ms, held within
  // 0..2147483647; a sample count below 1 gives the upper bound.
  int GetSampleIntervalMs() const;

  // The value strip under the block: its rectangle and its one or two lines.
  // Returns the number of lines.
  int GetValueLines(CRect* pRect, CString* pLine1, CString* pLine2) const;
  // The current value as the block's open parameter sheet shows it.
  void FormatCurrentValue(CString& strText) const;

  // Settings (stored, part 1 of the record).
  int m_nSensor = 0;         // index of the page's sensor list
  int m_nRangeMin = 0;       // measurement range minimum
  int m_nRangeMax = 1000;    // measurement range maximum
  double m_dGain = 1.0;      // "Gain"
  int m_nOffset = 0;         // "Offset"
  int m_nThreshold1 = 0;     // on threshold, upper band, L1, SP, range minimum (by class)
  int m_nThreshold2 = 0;     // off threshold, lower band, delta, L2, Mq, range maximum (by class)
  int m_nDecimals = 0;       // decimals in the message text
  int m_nUnit = 0;           // 0 Celsius, 1 Fahrenheit
  int m_nResolution = 1;     // 0 "x 1", 1 "x 0.1"

  // Run-time values (not stored).
  int m_nAQ = 0;           // analog output value AQ
  int m_nAnalogState = 0;  // AWDOG's reference Aen, AVGVAL's sample count
  int m_nAx = 0;           // scaled first input; AVGVAL's current sample
  int m_nAy = 0;           // scaled second input; AVGVAL's running sum

  // Controller settings (stored, part 2 of the record).
  int m_nPiSet = 0;        // PI "Parameter set"
  double m_dKC = 0.5;      // PI controller amplification KC
  int m_nTiCheck = 1;      // PI check box of the integration time
  int m_nTiMinutes = 0;    // PI integration time, minutes
  int m_nTiSeconds = 30;   // PI integration time, seconds
  int m_nOption2 = 0;      // PI direction (0 up); PWM output setting

  // Run-time: AMATH operands V1..V4 after references.
  int m_nOperand[4] = {0, 0, 0, 0};

  // Display cache of the shown input values (run-time).
  int m_nCacheInA = 0;
  int m_nCacheInB = 0;
};

// Declares one concrete analog class: archive constructor and typed
// constructor (the argument is the class's own type code).
#define FENRA_DECLARE_ANALOG_BLOCK(class_name)   \
  class class_name : public CBlockAnalog {       \
    DECLARE_SERIAL(class_name)                   \
                                                 \
   public:                                       \
    class_name();                                \
    explicit class_name(int nType);              \
  };

FENRA_DECLARE_ANALOG_BLOCK(CBlockACOMP)    // 803 analog comparator
FENRA_DECLARE_ANALOG_BLOCK(CBlockATHTRG)   // 804 analog threshold trigger
FENRA_DECLARE_ANALOG_BLOCK(CBlockAAMP)     // 805 analog amplifier
FENRA_DECLARE_ANALOG_BLOCK(CBlockAWDOG)    // 806 analog watchdog
FENRA_DECLARE_ANALOG_BLOCK(CBlockADTRG)    // 807 analog differential trigger
FENRA_DECLARE_ANALOG_BLOCK(CBlockAMATH)    // 815 mathematical instruction
FENRA_DECLARE_ANALOG_BLOCK(CBlockAMUX)     // 816 analog multiplexer
FENRA_DECLARE_ANALOG_BLOCK(CBlockARAMP)    // 817 analog ramp
FENRA_DECLARE_ANALOG_BLOCK(CBlockPI)       // 818 PI controller
FENRA_DECLARE_ANALOG_BLOCK(CBlockPWM)      // 819 pulse width modulator
FENRA_DECLARE_ANALOG_BLOCK(CBlockAFILTER)  // 820 analog filter
FENRA_DECLARE_ANALOG_BLOCK(CBlockMAXMIN)   // 821 max/min
FENRA_DECLARE_ANALOG_BLOCK(CBlockAVGVAL)   // 822 average value

// The analog watchdog's upper threshold: its first one. The older series
// holds a single threshold for both bands, the difference kept in the second
// field (its page shows no other, its record sends no other).
inline int WatchdogUpperThreshold(const CBlockAnalog& a, BOOL bNewer) {
  return bNewer ? a.m_nThreshold1 : a.m_nThreshold2;
}
