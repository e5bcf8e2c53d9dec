// Simulation steps of the peripheral blocks. On the PC the data log only
// reads its trigger, the message text switches its output (the message text
// display shows it), the Modbus blocks pass their enable input, and the WiFi
// blocks compute nothing (the default step).
#include "blocks/BlockComm.h"
#include "blocks/EvalValue.h"
#include "editor/FenraView.h"

using valueblock::SetOutput;

namespace {

// TEMPORARY until the view offers CFenraView::UpdateMessageTextDisplay (which
// runs the message text blocks and keeps their display): while the view lacks
// it, the block steps itself here. Once the view has it, it is called instead.
template <class TView>
auto UpdateMessageDisplay(TView* pView, CBlockMSGTEXT*, int) -> decltype(pView->UpdateMessageTextDisplay(), void()) {
  pView->UpdateMessageTextDisplay();
}
template <class TView>
void UpdateMessageDisplay(TView* pView, CBlockMSGTEXT* pBlock, long) {
  pBlock->Simulate(pView);
}

}  // namespace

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
  if (pView)
    UpdateMessageDisplay(pView, this, 0);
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
