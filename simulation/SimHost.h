// What the diagram view needs from the window that frames it in simulation
// mode: the simulated clock, the Simulation Control state, and the window
// side of entering and leaving the mode (panels, the clock's timer). The
// child frame implements it; a view without a host runs its passes on a clock
// and a control state of its own.
#pragma once

#include "platform/core/Geometry.h"

class CBlockObj;
class CWnd;
class CFenraView;
class CSimClock;
class CSimControlState;

class CSimulationHost {
 public:
  virtual ~CSimulationHost() = default;
  // The frame's clock; never NULL.
  virtual CSimClock* GetSimClock() = 0;
  // The Simulation Control panel's state; NULL while the panel does not exist.
  virtual CSimControlState* GetSimControlState() = 0;
  // Entering: the blocks are ordered and reset; create and dock the panels and
  // start the clock (CSimClock::Start and a 25 ms window timer that calls
  // CSimClock::Poll and invalidates the view when a period ran).
  virtual void OnSimulationEntered(CFenraView* pView) = 0;
  // Leaving: stop the clock, delete the panels, close the analog value
  // window and the modeless sheets opened during the simulation.
  virtual void OnSimulationLeft(CFenraView* pView) = 0;

  // The Inputs panel control / Outputs panel indicator of one block follows
  // the block's simulated state; a block without a control is passed over.
  virtual void UpdateInputControl(CBlockObj* pBlock) {}
  virtual void UpdateOutputControl(CBlockObj* pBlock) {}
  // The block's parameters were applied during simulation: the Inputs and
  // Outputs panels make their controls anew (an input may now be a value box).
  virtual void RebuildPanelControls(CBlockObj* pBlock) {}
  // The block's open modeless parameter sheet shows its current value.
  virtual void ShowCurrentValue(CBlockObj* pBlock) {}
  // The analog value window of a simulated input, opened by a click on the
  // block with the view's scroll position; NULL when there is none.
  virtual CWnd* OpenAnalogValueWindow(CFenraView* pView, CBlockObj* pBlock, POINT ptScroll) { return nullptr; }
  virtual void CloseAnalogValueWindow(CFenraView* pView, CWnd* pWnd) {}
};
