// The analog value window of simulation mode: a small borderless window
// beside an analog input (or a ladder analog contact) whose slider sets the
// value the block delivers to the program. Enter, Esc or Alt close it.
#pragma once

#include "platform/ui/Afx.h"
#include "platform/ui/CommonCtrls.h"

class CBlockObj;
class CFenraView;

constexpr UINT IDD_ANALOG_SLIDER = 103;
constexpr UINT IDC_SLIDER_MIN = 1139, IDC_SLIDER = 1143, IDC_SLIDER_MAX = 1140;

// A value the user gives an input in simulation, by the slider or in the
// Inputs panel's box: the block (and a ladder contact's record of its
// operand) takes it, held in the input's range.
void SetSimulatedInputValue(CFenraView* pView, CBlockObj* pBlock, int nValue);

class CAnalogSliderDlg : public CDialog {
 public:
  CAnalogSliderDlg(int nScrollX, int nScrollY, CFenraView* pView, CBlockObj* pBlock);
  // Creates the window modeless beside the block and shows it.
  BOOL CreateBeside();
  BOOL OnInitDialog() override;
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;

  // The slider moved to nPos: the block (and a ladder contact's record)
  // takes the value, held in its range.
  void SetValue(int nPos);
  // The range and start position of a block's slider (window-free).
  static void GetSliderRange(CFenraView* pView, CBlockObj* pBlock, int* pMin, int* pMax, int* pPos);

  CString m_strMax;
  CString m_strMin;
  int m_nPos = 0;
  CFenraView* m_pView;
  CBlockObj* m_pBlock;
  int m_nScrollX, m_nScrollY;
  CSliderCtrl m_slider;

 protected:
  DECLARE_MESSAGE_MAP()
};
