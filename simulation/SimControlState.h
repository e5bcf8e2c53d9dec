// The state of the Simulation Control panel that the blocks, the drawing pass
// and the clock read: started and power flags, run state, step state, step
// unit and the countdown of a step. Window-free: the panel embeds one, and a
// view without a panel uses a default one (running, no stepping).
#pragma once

#include "platform/core/Core.h"
#include "platform/core/SystemTime.h"

class CFenraDoc;
class CBlockObj;
class CSimClock;

constexpr int RUN_STOPPED = 0;
constexpr int RUN_SUSPENDED = 1;
constexpr int RUN_RUNNING = 2;

constexpr int STEP_NONE = 0;    // running, no stepping
constexpr int STEP_READY = 1;   // stepping possible
constexpr int STEP_ACTIVE = 2;  // a step is under way

// Selections of the step-unit list.
constexpr int STEP_UNIT_CYCLES = 0;
constexpr int STEP_UNIT_SECONDS = 1;  // "s": seconds and hundredths
constexpr int STEP_UNIT_MINUTES = 2;  // "m": minutes and seconds
constexpr int STEP_UNIT_HOURS = 3;    // "h": hours and minutes

// Simulated time a counted cycle adds to every running timer.
constexpr int CYCLE_STEP_TIMER_MS = 10;

class CSimControlState {
 public:
  BOOL m_bStarted = TRUE;
  BOOL m_bPowerOn = TRUE;
  int m_nRunState = RUN_RUNNING;
  int m_nStepMode = STEP_NONE;
  int m_nStepUnit = STEP_UNIT_CYCLES;
  // The Power button is held down.
  BOOL m_bPowerPressed = FALSE;
  int m_nSavedRunState = RUN_RUNNING;
  int m_nSavedStepMode = STEP_NONE;

  // What is left of the step: cycles, or hundredths of a second ("s"),
  // seconds ("m"), minutes ("h").
  int m_nStepsLeft = 0;
  SYSTEMTIME m_stStepStart = {};  // simulated time of the last count of the step
  SYSTEMTIME m_stBlink = {};      // last change of the Step button's image
  int m_nBlinkPhase = 0;          // 0-3
  // Set whenever a count changed m_nStepsLeft, or a step ended; the panel
  // clears it once it has shown the change.
  BOOL m_bStepDisplayChanged = FALSE;

  // Block time measurement runs: running without stepping, or stepping by a
  // time unit.
  BOOL IsClockCounting() const {
    return (m_nRunState == RUN_RUNNING && m_nStepMode == STEP_NONE) ||
           (m_nStepMode == STEP_ACTIVE && m_nStepUnit != STEP_UNIT_CYCLES);
  }
  BOOL IsSteppingByCycles() const { return m_nStepMode == STEP_ACTIVE && m_nStepUnit == STEP_UNIT_CYCLES; }

  // One cycle of a step by cycles, called by the clock's period when at least
  // 25 ms of simulated time passed since the last cycle step. Counts a cycle
  // when 25 ms passed since m_stStepStart and cycles are left: adds 10 ms to
  // the elapsed time (m_dValue) of every timer of pDoc that is timing, which
  // the timers do not measure from the clock while a step by cycles runs
  // (or, except the
  // edge-triggered wiping relay and the random generator, in its second
  // phase). A step whose count is 0 ends: the run stands suspended. TRUE when
  // a cycle was counted (the view needs a repaint).
  BOOL OnClockTick(CFenraDoc* pDoc, const SYSTEMTIME& now);

  // Counts down a step by time; the drawing pass calls it with bFirst FALSE,
  // starting a step calls it with TRUE.
  void UpdateStepCountdown(const SYSTEMTIME& now, BOOL bFirst);

  // The Step button's animation: every 300 ms of simulated time the next phase.
  void AdvanceBlink(const SYSTEMTIME& now);
  // The Step button's image while a step runs: the phase last shown (0-3).
  int GetBlinkImagePhase() const { return (m_nBlinkPhase + 3) % 4; }

  // ---- the panel's buttons (the panel calls these, then shows the result) ----

  // Start: started and powered, running, no stepping; the hours counters
  // that count take now as the start of their period, the threshold
  // triggers clear their frequency.
  void Start(CFenraDoc* pDoc, const SYSTEMTIME& now);
  // Stop: stopped, stepping possible; every block but the inputs, analog
  // outputs and analog flags is reset (ResetBlockRunState).
  void Stop(CFenraDoc* pDoc);
  // Suspend (from running) or Resume; answers the new run state. Resuming
  // moves the start stamps of the function blocks so that their elapsed
  // times go on from where they stood.
  int SuspendResume(CFenraDoc* pDoc, const SYSTEMTIME& now);
  // Step: starts a step of nSteps (cycles, or the units of ParseStepTime)
  // when stepping is possible, else ends the running step by hand. Answers
  // the new step state. The clock's last cycle step is set to now.
  int Step(CFenraDoc* pDoc, CSimClock* pClock, int nSteps, const SYSTEMTIME& now);
  // The Power button pressed and released. Pressed while powered: the run
  // and step states are saved and the program stands still. Pressed while
  // stopped: the pins are kept and cleared (the diagram shows a switched-off
  // controller). Released: the saved states come back; a controller powered
  // again restarts its blocks as after a power-up.
  void PressPower(CFenraDoc* pDoc);
  void ReleasePower(CFenraDoc* pDoc, const SYSTEMTIME& now);

  // What is left of a step by time, from the digits of the "##:##" field
  // (01:30 gives 130): hundredths for "s", seconds for "m", minutes for "h".
  static int ParseStepTime(int nUnit, const CString& strDigits);
  // A block loses its run state as when the program stops: a retentive block
  // keeps its elapsed value, the others start from zero.
  static void ResetBlockRunState(CFenraDoc* pDoc, CBlockObj* pBlock);

 private:
  void EndStep();
  // The start stamps of the function blocks := now less their elapsed time,
  // so that their times go on from where they stand; the pause stamps end.
  void RebaseStamps(CFenraDoc* pDoc, const SYSTEMTIME& now);
};
