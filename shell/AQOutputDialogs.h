// Two dialogs over all 32 analog outputs of the program being edited, opened
// from the Parameter page: the value each output takes in STOP ("Fixed
// value", 0.00 to 10.00 V) and each output's value range type. Entry i is
// module i / 4 ("Main", "Ext.1".."Ext.7"), output AQ(i mod 4); OK writes the
// document, Cancel nothing.
#pragma once

#include <array>

#include "controls/BalloonTip.h"
#include "controls/NumberEdit.h"
#include "platform/ui/Afx.h"

constexpr UINT IDD_FIXED_VALUE = 241, IDD_RANGE_TYPE = 239;
constexpr int IDC_FIRST_STOP_VALUE = 1235, IDC_FIRST_RANGE_TYPE = 1200, AQ_ENTRY_COUNT = 32;

class CFixedValueDlg : public CDialog {
 public:
  explicit CFixedValueDlg(CWnd* pParent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  std::array<CNumberEdit, AQ_ENTRY_COUNT> m_edit;
  CBalloonTip m_balloon;
};

class CRangeTypeDlg : public CDialog {
 public:
  explicit CRangeTypeDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
};
