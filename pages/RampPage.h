// CARAMP: the page of the analog ramp (817): the scaling group (gain 0 to
// 10), the two levels L1 and L2 (each a constant or another block's value),
// the speed of change, the largest output value, the start/stop offset and
// the protection.
#pragma once

#include "pages/AnalogScalingPage.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_RAMP_PAGE = 4586;
constexpr UINT IDC_RAMP_LEVEL1 = 1023;
constexpr UINT IDC_RAMP_LEVEL1_SPIN = 1370;
constexpr UINT IDC_RAMP_LEVEL1_LABEL = 1108;
constexpr UINT IDC_RAMP_LEVEL1_REFERENCE = 1080;
constexpr UINT IDC_RAMP_LEVEL1_BLOCK = 105;
constexpr UINT IDC_RAMP_LEVEL2 = 1026;
constexpr UINT IDC_RAMP_LEVEL2_SPIN = 1027;
constexpr UINT IDC_RAMP_LEVEL2_LABEL = 1109;
constexpr UINT IDC_RAMP_LEVEL2_REFERENCE = 1014;
constexpr UINT IDC_RAMP_LEVEL2_BLOCK = 106;
constexpr UINT IDC_RAMP_RATE = 1029;
constexpr UINT IDC_RAMP_RATE_SPIN = 1030;
constexpr UINT IDC_RAMP_MAX_OUTPUT = 1031;
constexpr UINT IDC_RAMP_MAX_OUTPUT_SPIN = 1032;
constexpr UINT IDC_RAMP_OFFSET = 1033;
constexpr UINT IDC_RAMP_OFFSET_SPIN = 1034;

class CARAMP : public CAnalogScalingPage {
  DECLARE_DYNAMIC(CARAMP)

 public:
  CARAMP();

  int m_nLevel1 = 0, m_nLevel2 = 0;
  int m_nRate = 10;
  int m_nMaxOutput = 1000;
  int m_nStartStopOffset = 0;
  BOOL m_bProtection = FALSE;
  int m_nCurValue1 = 0, m_nCurValue2 = 0;
  CReferenceRow m_ref[2];

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 private:
  void UpdateTabOrder();
  void AfterReferenceToggle() override { UpdateTabOrder(); }
  void DropUnusedReferences();
  CIntNumberEdit m_editLevel[2], m_editRate, m_editMaxOutput, m_editOffset;
};

class CRampRecord : public CAnalogRecord {
 public:
  int nRate = 10, nMaxOutput = 1000, nStartStopOffset = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
