// CSimulation: the "Simulation" page of the input blocks: how the simulation
// drives the input (switch, push button, frequency) and the current value
// and range of a frequency or analog input.
#pragma once

#include "controls/BalloonTip.h"
#include "controls/NumberEdit.h"
#include "platform/ui/Afx.h"
#include "platform/ui/PropSheet.h"

constexpr UINT IDD_SIMULATION_PAGE = 4567;
constexpr UINT IDC_SIM_SWITCH = 1116, IDC_SIM_MAKE = 1141, IDC_SIM_BREAK = 1118, IDC_SIM_FREQUENCY = 1119,
               IDC_SIM_AUTORANGE = 1137, IDC_SIM_CURRENT_LABEL = 1142, IDC_SIM_MIN_LABEL = 1139,
               IDC_SIM_MAX_LABEL = 1140, IDC_SIM_CURRENT = 1553, IDC_SIM_CURRENT_SPIN = 1554, IDC_SIM_MIN = 1133,
               IDC_SIM_MIN_SPIN = 1134, IDC_SIM_MAX = 1135, IDC_SIM_MAX_SPIN = 1136;

class CSimulation : public CPropertyPage {
  DECLARE_DYNAMIC(CSimulation)

 public:
  CSimulation();
  BOOL m_bValueEdited = FALSE;
  int m_nBlockType = 600;
  int m_nBlockId = -1;
  BOOL m_bAutoRange = TRUE;
  int m_nCurrent = 0;
  int m_nMinimum = 0;
  int m_nMaximum = 0;
  int m_nKind = 3;
  RECT m_rcPlace = {0, 0, 0, 0};
  // Bounds of an analog input's hint (the range of the blocks it feeds,
  // set by the sheet's creator).
  int m_nHintLow = -32767, m_nHintHigh = 32767;
  CBalloonTip m_tip;
  // The current value, minimum and maximum.
  CIntNumberEdit m_editValue[3];

  BOOL IsAnalog() const { return m_nBlockType == 608 || m_nBlockType == 702; }
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void UpdateKindControls();
  void UpdateRangeControls(BOOL bAutoRange);

 protected:
  void OnChangeCurrent();
  void OnChanged() { SetModified(TRUE); }
  void OnAutoRange();
  void OnKindSwitch() { OnKind(0); }
  void OnKindMake() { OnKind(1); }
  void OnKindBreak() { OnKind(2); }
  void OnKindFrequency() { OnKind(3); }
  void OnKind(int nKind);
  void OnUpdateValue(UINT nID);
  void OnUpdateCurrent() { OnUpdateValue(IDC_SIM_CURRENT); }
  void OnUpdateMinimum() { OnUpdateValue(IDC_SIM_MIN); }
  void OnUpdateMaximum() { OnUpdateValue(IDC_SIM_MAX); }
  DECLARE_MESSAGE_MAP()
};
