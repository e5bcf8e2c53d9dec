// CSimContext: what a block's simulation step asks of the window that runs
// the evaluation pass: the document, the simulated time and clock, the run
// state, the panels and the live value of an open sheet, the message text
// display, the pass's tables of wires, and the editing state that the
// drawing shows. The diagram view implements it and passes itself to every
// step and every drawing; a step without a context (NULL) reads the active
// document's clock and runs as if the clock counted.
#pragma once

#include <vector>

#include "platform/core/Core.h"

class CBlockObj;
class CConnectLineObj;
class CBlockDocument;

class CSimContext {
 public:
  virtual ~CSimContext() = default;

  // The document whose blocks the pass evaluates.
  virtual CBlockDocument* GetDocument() const = 0;

  // ---- simulated time ----------------------------------------------------
  // "Now" of the simulated clock, read afresh.
  virtual SYSTEMTIME* GetSimTime(SYSTEMTIME* pTime) = 0;
  // "Now" of the running pass: every time test of the pass compares against it.
  virtual const SYSTEMTIME& GetSimNow() const = 0;
  // GetSimNow in milliseconds.
  virtual long long GetSimNowMs() = 0;
  // The clock's date and time as text (the clock's own formats).
  virtual void FormatSimTime(CString& strText, BOOL bShortMonth, int nMode) = 0;

  // ---- run state ---------------------------------------------------------
  // The simulated clock advances: running without stepping, or a step of a
  // time unit under way.
  virtual BOOL IsClockCounting() = 0;
  // The run goes on without stepping, or a step of any unit (cycles too) is
  // under way.
  virtual BOOL IsRunningOrStepping() = 0;

  // ---- what the window shows -------------------------------------------
  // The Inputs panel control / Outputs panel indicator of one block follows
  // the block's simulated state.
  virtual void UpdateInputControl(CBlockObj* pBlock) = 0;
  virtual void UpdateOutputControl(CBlockObj* pBlock) = 0;
  // The block's open parameter sheet shows its current value.
  virtual void ShowCurrentValue(CBlockObj* pBlock) = 0;
  // The window runs every message text block and keeps its message text
  // display in step.
  virtual void UpdateMessageTextDisplay() = 0;

  // ---- the pass's tables ---------------------------------------------------
  // The wire at a connector block (the first in list order), as
  // CBlockDocument::FindConnectorLine answers it.
  virtual CConnectLineObj* FindConnectorLine(CBlockObj* pConnector) = 0;
  // Ladder diagrams: the blocks wired to input nPin of pBlock when several
  // wires meet there, else NULL.
  virtual const std::vector<CBlockObj*>* FindJoinedSources(CBlockObj* pBlock, int nPin) = 0;

  // ---- the editing state the drawing shows ---------------------------------
  virtual BOOL IsSimulating() const = 0;
  // Pin markers follow the mouse cursor: while placing or connecting, or
  // while the end of the cursor's line (the wire being dragged) moves.
  virtual BOOL ShowsPinMarkers() const = 0;
  // The mouse cursor in the window's client coordinates.
  virtual CPoint GetCursorClientPos() const = 0;
};
