// The three docking bars of simulation mode, each hosting its panel dialog:
// "Simulation" (Simulation Control), "Outputs" and "Inputs".
#pragma once

#include "controls/DynamicDialog.h"
#include "simulation/SimControlDlg.h"
#include "simulation/SimIODlg.h"

constexpr UINT IDW_SIM_CONTROL_BAR = 59424, IDW_SIM_OUTPUT_BAR = 59425, IDW_SIM_INPUT_BAR = 59426;

// A bar that hosts its own panel dialog; destroying it destroys the
// dialog's window first, then the bar's.
template <class TDialog>
class CSimPanelBar : public cdxCDynamicBar {
 public:
  explicit CSimPanelBar(CChildFrame* pFrame) : m_dlg(pFrame) { m_pDlg = &m_dlg; }
  ~CSimPanelBar() override {
    if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
  }
  TDialog m_dlg;
};

class CSimControlBar : public CSimPanelBar<CSimControlDlg> {
 public:
  using CSimPanelBar::CSimPanelBar;
};
class CSimOutputBar : public CSimPanelBar<CSimOutputDlg> {
 public:
  using CSimPanelBar::CSimPanelBar;
};
class CSimInputBar : public CSimPanelBar<CSimInputDlg> {
 public:
  using CSimPanelBar::CSimPanelBar;
};
