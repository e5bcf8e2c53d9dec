// CPWM: the page of the pulse width modulator (819): the scaling group
// (gain -10 to 10), the threshold range, the high-speed output, the period
// time (two fields with a time base, or another block's value in a unit),
// the decimals and the protection.
#pragma once

#include "pages/AnalogScalingPage.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_PWM_PAGE = 4588;
constexpr UINT IDC_PWM_RANGE_LOW = 1023;
constexpr UINT IDC_PWM_RANGE_LOW_SPIN = 1370;
constexpr UINT IDC_PWM_RANGE_HIGH = 1026;
constexpr UINT IDC_PWM_RANGE_HIGH_SPIN = 1027;
constexpr UINT IDC_PWM_HIGH_SPEED_OUT = 1325;
constexpr UINT IDC_PWM_PERIOD_MAJOR = 1550;
constexpr UINT IDC_PWM_PERIOD_MAJOR_SPIN = 1552;
constexpr UINT IDC_PWM_PERIOD_COLON = 1184;
constexpr UINT IDC_PWM_PERIOD_MINOR = 1549;
constexpr UINT IDC_PWM_PERIOD_MINOR_SPIN = 1551;
constexpr UINT IDC_PWM_TIME_BASE = 1548;
constexpr UINT IDC_PWM_PERIOD_REFERENCE = 1546;
constexpr UINT IDC_PWM_PERIOD_BLOCK = 104;
constexpr UINT IDC_PWM_REF_UNIT = 102;

class CPWM : public CAnalogScalingPage {
  DECLARE_DYNAMIC(CPWM)

 public:
  CPWM();

  int m_nThresholdLow = 0, m_nThresholdHigh = 0;
  int m_nHighSpeedOut = 4;
  int m_nPeriodMajor = 0, m_nPeriodMinor = 0;
  int m_nTimeBase = 2;
  int m_nRefUnit = 0;
  BOOL m_bProtect = FALSE;
  int m_nCurValue1 = 0, m_nCurValue2 = 0;
  // The period's reference: m_bUseRef and m_pRefBlock.
  CReferenceRow m_period;
  CComboBox m_cbUnit;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  CString GetTipText(UINT nID) override;

 private:
  int ShownTimeBase() const;
  // Item 2 of the time-base list follows the high-speed output; the chosen
  // base stays.
  void UpdateThirdTimeBase();
  void OnSelchangeTimeBase();
  void OnPeriodReference();
  void ShowPeriodForm();
  void UpdateTabOrder();
  // OK and Apply: a referenced period is 0:0 in the unit the list shows
  // now; a constant one forgets its block and keeps unit 0.
  void NormalisePeriod();
  CIntNumberEdit m_editThreshold[2];
};

class CPwmRecord : public CAnalogRecord {
 public:
  int nHighSpeedOut = 4, nPeriodMajor = 0, nPeriodMinor = 0, nTimeBase = 2, nRefUnit = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
