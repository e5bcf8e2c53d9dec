#include "simulation/ChildFrm.h"

#include "editor/FenraView.h"
#include "controls/SizingControlBar.h"
#include "simulation/AnalogSliderDlg.h"
#include "simulation/SimBars.h"
#include "platform/ui/Resource.h"
#include "shell/core/AppGlobals.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() {
  m_simClock.Stop();
  DeleteSimulationBars();
}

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
  DeleteSimulationBars();
  CMDIChildWnd::OnDestroy();
}

// ---- the panels ---------------------------------------------------------------------

CSimControlDlg* CChildFrame::GetSimControlPanel() const { return m_pSimControlBar ? &m_pSimControlBar->m_dlg : nullptr; }
CSimInputDlg* CChildFrame::GetInputPanel() const { return m_pInputBar ? &m_pInputBar->m_dlg : nullptr; }
CSimOutputDlg* CChildFrame::GetOutputPanel() const { return m_pOutputBar ? &m_pOutputBar->m_dlg : nullptr; }

std::array<CControlBar*, 3> CChildFrame::SimulationBars() const {
  return {m_pSimControlBar, m_pOutputBar, m_pInputBar};
}

CSimControlState* CChildFrame::GetSimControlState() {
  return m_pSimControlBar ? &m_pSimControlBar->m_dlg.m_state : nullptr;
}

void CChildFrame::OnSimulationEntered(CFenraView*) {
  DeleteSimulationBars();
  m_pInputBar = new CSimInputBar(this);
  m_pOutputBar = new CSimOutputBar(this);
  m_pSimControlBar = new CSimControlBar(this);
  CreateSimulationBars();
  // Shown in their row's order: Inputs, Outputs, Simulation Control.
  const auto bars = SimulationBars();
  for (auto it = bars.rbegin(); it != bars.rend(); ++it)
    if ((*it)->GetSafeHwnd()) ShowControlBar(*it, TRUE, FALSE);
  m_bPanelsRedrawn = FALSE;
  StartSimulationTimer();
}

void CChildFrame::OnSimulationLeft(CFenraView*) {
  StopSimulationTimer();
  DeleteSimulationBars();
}

namespace {
// The Simulation Control bar's title: in Chinese the text of the Simulation
// command without its mnemonic and accelerator ("仿真(&S)\tF3" reads 仿真).
CString SimulationBarTitle() {
  CString zh;
  if (g_nUILanguage != UI_LANGUAGE_CHINESE || !AfxGetResources().LoadString(ID_SIMULATION, zh, "zh_CN"))
    return u"Simulation";
  const int nTab = zh.Find(u'\t');
  if (nTab >= 0) zh = zh.Left(nTab);
  const int nMnemonic = zh.Find(u"(&");
  if (nMnemonic >= 0) zh = zh.Left(nMnemonic);
  return zh;
}
}  // namespace

int CChildFrame::CreateSimulationBars() {
  if (!m_pSimControlBar || !m_pOutputBar || !m_pInputBar) return -1;
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP;
  if (!m_pSimControlBar->Create(SimulationBarTitle(), this, IDW_SIM_CONTROL_BAR, style)) return -1;
  if (!m_pOutputBar->Create(u"Outputs", this, IDW_SIM_OUTPUT_BAR, style)) return -1;
  if (!m_pInputBar->Create(u"Inputs", this, IDW_SIM_INPUT_BAR, style)) return -1;
  for (CControlBar* pBar : SimulationBars())
    pBar->SetBarStyle(pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_pInputBar->EnableDocking(CBRS_ALIGN_BOTTOM);
  m_pOutputBar->EnableDocking(CBRS_ALIGN_BOTTOM);
  m_pSimControlBar->EnableDocking(CBRS_ALIGN_BOTTOM);
  EnableDocking(CBRS_ALIGN_ANY);
  m_pFloatingFrameClass = RUNTIME_CLASS(CSCBMiniDockFrameWnd);
  DockControlBar(m_pInputBar, AFX_IDW_DOCKBAR_BOTTOM);
  DockBarBeside(m_pOutputBar, m_pInputBar);
  DockBarBeside(m_pSimControlBar, m_pOutputBar);
  return 1;
}

void CChildFrame::DockBarBeside(CControlBar* pBar, CControlBar* pBeside) { DockControlBarAfter(pBar, pBeside); }

void CChildFrame::DeleteSimulationBars() {
  // The clock must not reach a panel that is going.
  if (m_pSimControlBar && m_simClock.GetControlState() == &m_pSimControlBar->m_dlg.m_state)
    m_simClock.Attach(nullptr, nullptr);
  for (CControlBar* pBar : SimulationBars())
    if (pBar && pBar->GetSafeHwnd() && GetSafeHwnd()) ShowControlBar(pBar, FALSE, FALSE);
  delete m_pSimControlBar;
  delete m_pOutputBar;
  delete m_pInputBar;
  m_pSimControlBar = nullptr;
  m_pOutputBar = nullptr;
  m_pInputBar = nullptr;
  if (GetSafeHwnd()) RecalcLayout();
}

void CChildFrame::UpdateInputControl(CBlockObj* pBlock) {
  if (CSimInputDlg* pPanel = GetInputPanel(); pPanel && pPanel->GetSafeHwnd()) pPanel->UpdateInputControl(pBlock);
}

void CChildFrame::UpdateOutputControl(CBlockObj* pBlock) {
  if (CSimOutputDlg* pPanel = GetOutputPanel(); pPanel && pPanel->GetSafeHwnd()) pPanel->UpdateOutputControl(pBlock);
}

void CChildFrame::RebuildPanelControls(CBlockObj* pBlock) {
  if (CSimInputDlg* pPanel = GetInputPanel(); pPanel && pPanel->GetSafeHwnd()) pPanel->RebuildControls(pBlock);
  if (CSimOutputDlg* pPanel = GetOutputPanel(); pPanel && pPanel->GetSafeHwnd()) pPanel->RebuildControls(pBlock);
}

void CChildFrame::RefreshPanels() {
  if (CSimControlDlg* pPanel = GetSimControlPanel()) pPanel->RefreshFromState();
}

CWnd* CChildFrame::OpenAnalogValueWindow(CFenraView* pView, CBlockObj* pBlock, POINT ptScroll) {
  auto* pDlg = new CAnalogSliderDlg(ptScroll.x, ptScroll.y, pView, pBlock);
  if (!pDlg->CreateBeside()) {
    delete pDlg;
    return nullptr;
  }
  return pDlg;
}

void CChildFrame::CloseAnalogValueWindow(CFenraView*, CWnd* pWnd) {
  // The window deletes itself once it is destroyed.
  if (pWnd && pWnd->GetSafeHwnd()) pWnd->DestroyWindow();
}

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
  CFenraView* pView = GetDiagramView();
  const BOOL bSim = pView && pView->IsSimulating();
  BOOL bRepaint = FALSE;
  // Each period moves the clock on by 25 ms and counts cycle steps. While a
  // step runs, each period gets its own pass at once, so that the step
  // counts exactly the passes it runs; otherwise one repaint serves all the
  // periods of this message.
  const int nRun = m_simClock.Poll(nNowMs, [&](BOOL bOwnPass) {
    if (!bSim) return;
    if (bOwnPass) {
      pView->RunPassNow();
      bRepaint = FALSE;
    } else {
      bRepaint = TRUE;
    }
  });
  if (nRun <= 0) return nRun;
  // The panels first: repainting them at once must not take the view's
  // repaint of these periods with it.
  RefreshPanels();
  if (!m_bPanelsRedrawn) {
    m_bPanelsRedrawn = TRUE;
    for (CControlBar* pBar : SimulationBars())
      if (pBar && pBar->GetSafeHwnd()) pBar->RedrawWindow();
  }
  if (bRepaint) pView->InvalidatePass();
  return nRun;
}
