// View/Simulation Bar, Outputs Bar and Inputs Bar: the panels of the active
// program's simulation, shown again after their caption button closed them.
#include "editor/FenraView.h"
#include "shell/MainFrm.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimBars.h"

// Turns a View command into the matching panel of the active MDI child. ppFrame is filled before
// the first exit, so it is null when the active window is no CChildFrame, and an unknown nID gives
// a frame but no bar.
CControlBar* CMainFrame::ActiveSimulationBar(UINT nID, CChildFrame** ppFrame) {
  auto* frame = dynamic_cast<CChildFrame*>(MDIGetActive());
  if (ppFrame) *ppFrame = frame;
  if (!frame) return nullptr;
  CControlBar* bar = nullptr;
  switch (nID) {
    case ID_VIEW_SIM_BAR: bar = frame->m_pSimControlBar; break;
    case ID_VIEW_OUTPUT_BAR: bar = frame->m_pOutputBar; break;
    case ID_VIEW_INPUT_BAR: bar = frame->m_pInputBar; break;
    default: break;
  }
  // A bar object without a window counts as no bar, so callers may use the result's window
  // directly.
  return bar && bar->GetSafeHwnd() ? bar : nullptr;
}

void CMainFrame::OnSimulationBar(UINT nID) {
  CChildFrame* frame = nullptr;
  CControlBar* bar = ActiveSimulationBar(nID, &frame);
  if (!bar) return;
  const BOOL bShow = !bar->IsBarVisible();
  frame->ShowControlBar(bar, bShow, FALSE);
  if (!bShow) {
    frame->m_bPanelsRedrawn = FALSE;  // the next tick repaints the panels
    return;
  }
  // Showing one panel repaints each of the frame's panels that has a window.
  for (CControlBar* pBar : frame->SimulationBars())
    if (pBar && pBar->GetSafeHwnd()) pBar->RedrawWindow();
}

void CMainFrame::OnUpdateSimulationBar(CCmdUI* pCmdUI) {
  CChildFrame* frame = nullptr;
  CControlBar* bar = ActiveSimulationBar(pCmdUI->m_nID, &frame);
  const CFenraView* view = frame ? dynamic_cast<CFenraView*>(frame->GetActiveView()) : nullptr;
  // bOn implies a non-null bar, which keeps the IsBarVisible call below from dereferencing null.
  const BOOL bOn = bar && view && view->IsSimulating();
  pCmdUI->Enable(bOn);
  pCmdUI->SetCheck(bOn && bar->IsBarVisible());
}
