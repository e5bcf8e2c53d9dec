// CPI: the page of the PI controller (818): the scaling of its input, the
// set value SP and the manual output Mq (each a constant or another block's
// value), the controller parameters KC, TI and direction from a preset
// parameter set or the user's, the decimals, retentivity and protection.
#pragma once

#include "controls/PageEdits.h"
#include "pages/AnalogScalingPage.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_PI_PAGE = 4587;
constexpr UINT IDC_PI_SP = 1023;
constexpr UINT IDC_PI_SP_SPIN = 1370;
constexpr UINT IDC_PI_SP_REFERENCE = 1080;
constexpr UINT IDC_PI_SP_BLOCK = 105;
constexpr UINT IDC_PI_SP_GROUP = 1303;
constexpr UINT IDC_PI_MQ = 1026;
constexpr UINT IDC_PI_MQ_SPIN = 1027;
constexpr UINT IDC_PI_MQ_REFERENCE = 1014;
constexpr UINT IDC_PI_MQ_BLOCK = 106;
constexpr UINT IDC_PI_MQ_GROUP = 1304;
constexpr UINT IDC_PI_PARAM_SET = 1099;
constexpr UINT IDC_PI_PARAM_SET_LABEL = 1296;
constexpr UINT IDC_PI_KC = 1029;
constexpr UINT IDC_PI_KC_SPIN = 1030;
constexpr UINT IDC_PI_KC_LABEL = 1297;
constexpr UINT IDC_PI_TI_CHECK = 1031;
constexpr UINT IDC_PI_TI_MINUTES = 1032;
constexpr UINT IDC_PI_TI_MINUTES_SPIN = 1033;
constexpr UINT IDC_PI_TI_SEPARATOR = 1299;
constexpr UINT IDC_PI_TI_SECONDS = 1034;
constexpr UINT IDC_PI_TI_SECONDS_SPIN = 1035;
constexpr UINT IDC_PI_TI_UNIT = 1300;
constexpr UINT IDC_PI_DIRECTION_LABEL = 1298;
constexpr UINT IDC_PI_UP = 1100;
constexpr UINT IDC_PI_DOWN = 1101;

class CPI : public CAnalogScalingPage {
  DECLARE_DYNAMIC(CPI)

 public:
  CPI();

  int m_nSetValue = 0;
  int m_nManualOutput = 0;
  int m_nParamSet = 0;
  double m_dKC = 0.5;
  BOOL m_bIntegration = TRUE;
  int m_nTIMinutes = 0, m_nTISeconds = 30;
  int m_nSavedTIMinutes = 0, m_nSavedTISeconds = 30;
  int m_nDirection = 0;
  BOOL m_bProtect = FALSE;
  BOOL m_bRetentive = TRUE;
  int m_nCurValue1 = 0, m_nCurValue2 = 0;
  CReferenceRow m_ref[2];  // SP, Mq

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  CString GetTipText(UINT nID) override;

 private:
  void OnSelchangeParamSet();
  void OnIntegration();
  void UpdateTabOrder();
  void AfterReferenceToggle() override { UpdateTabOrder(); }
  CAmplificationEdit m_editKC;
  CIntNumberEdit m_editSP, m_editMq;
};

class CPiRecord : public CAnalogRecord {
 public:
  int nParamSet = 0;
  double dKC = 0.5;
  int nTiCheck = 1, nTiMinutes = 0, nTiSeconds = 30, nDirection = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
