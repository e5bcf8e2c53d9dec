// Simulation steps of the peripheral blocks. On the PC the data log only
// reads its trigger, the message text switches its output (the message text
// display shows it), the Modbus blocks pass their enable input, and the WiFi
// blocks compute nothing (the default step).
#include "blocks/BlockComm.h"
#include "blocks/EvalValue.h"
#include "editor/FenraView.h"

using valueblock::SetOutput;

BOOL CBlockDataLog::Simulate(CFenraView* pView) {
  ReadInputs(pView);
  return TRUE;
}

// Pins: 0 enable. An acknowledged message (m_bActive) stays on after the
// enable input falls.
BOOL CBlockMSGTEXT::Simulate(CFenraView* pView) {
  ReadInputs(pView);
  const int nEnable = m_nPinValue[0];
  if (!m_bPinChanged[0]) {
    if (!m_bActive) SetOutput(this, nEnable);
  } else if (nEnable == 1) {
    SetOutput(this, 1);
    if (m_nOptL != 0 && m_nOptA == 0) m_nOptA = 1;
    m_bEnableTimePending = m_bEnableDatePending = 1;
  } else {
    SetOutput(this, m_bActive ? 1 : 0);
  }
  return TRUE;
}

void CBlockMSGTEXT::SimulateAndDraw(CFenraView* pView, CDC* pDC) {
  // The view runs every message text block and keeps the display in step.
  if (pView)
    pView->UpdateMessageTextDisplay();
  else
    Simulate(pView);
  if (pDC) Draw(pView, pDC, TRUE, m_nOutput == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
}

// Pins: 0 enable, 1 reset.
BOOL CBlockMR::Simulate(CFenraView* pView) {
  ReadInputs(pView);
  SetOutput(this, m_nPinValue[1] == 1 ? 0 : m_nPinValue[0]);
  return TRUE;
}
