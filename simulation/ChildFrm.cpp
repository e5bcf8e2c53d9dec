#include "simulation/ChildFrm.h"

#include "editor/FenraView.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() { m_simClock.Stop(); }

// Program windows are always maximised.
BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_MAXIMIZE | WS_CHILD;
  return TRUE;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (!pContext || !pContext->m_pNewViewClass) return CMDIChildWnd::OnCreateClient(lpcs, pContext);
  CWnd* pWnd = CreateView(pContext, AFX_IDW_PANE_FIRST);
  if (auto* pView = dynamic_cast<CFenraView*>(pWnd)) pView->SetSimulationHost(this);
  return pWnd != nullptr;
}

CFenraView* CChildFrame::GetDiagramView() const { return dynamic_cast<CFenraView*>(GetActiveView()); }

void CChildFrame::OnDestroy() {
  // No period may run on a view or document that is going away.
  StopSimulationTimer();
  // The view goes with its frame: its own clean-up runs (a view that was
  // simulating leaves simulation mode) and, when it was the document's last
  // view, the document closes. The pane sits inside the window's container,
  // where destroying the frame alone does not reach it.
  if (auto* pView = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)); pView && pView->GetSafeHwnd()) {
    if (auto* pDiagram = dynamic_cast<CFenraView*>(pView)) pDiagram->StopSimulation();
    pView->DestroyWindow();
  }
  m_simClock.Attach(nullptr, nullptr);
  CMDIChildWnd::OnDestroy();
}

void CChildFrame::OnSimulationEntered(CFenraView*) {
  m_bPanelsRedrawn = FALSE;
  StartSimulationTimer();
}

void CChildFrame::OnSimulationLeft(CFenraView*) { StopSimulationTimer(); }

void CChildFrame::StartSimulationTimer() {
  m_simClock.Start(GetTickCount64());
  m_nTimerId = SetTimer(SIM_TIMER_ID, SIM_CLOCK_PERIOD_MS);
}

void CChildFrame::StopSimulationTimer() {
  if (m_nTimerId) KillTimer(m_nTimerId);
  m_nTimerId = 0;
  m_simClock.Stop();
}

void CChildFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == SIM_TIMER_ID && m_nTimerId) {
    OnSimulationTick(GetTickCount64());
    return;
  }
  CMDIChildWnd::OnTimer(nIDEvent);
}

int CChildFrame::OnSimulationTick(ULONGLONG nNowMs) {
  // Each period moves the clock on by 25 ms and counts cycle steps.
  const int nRun = m_simClock.Poll(nNowMs);
  if (nRun <= 0) return nRun;
  if (CFenraView* pView = GetDiagramView(); pView && pView->IsSimulating()) pView->InvalidateView();
  // The panels repaint here once they exist.
  m_bPanelsRedrawn = TRUE;
  return nRun;
}
