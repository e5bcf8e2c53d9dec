// CUpDownCounter: the page of the up/down counter (800) and the encoder
// (848): an on and an off threshold, each a constant or another block's
// value, the start value (newer series) and the encoder's input pair.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_COUNTER_PAGE = 4558;
constexpr UINT IDC_ON_THRESHOLD = 1076;
constexpr UINT IDC_ON_THRESHOLD_SPIN = 1078;
constexpr UINT IDC_ON_REFERENCE = 1080;
constexpr UINT IDC_ON_GROUP = 1344;
constexpr UINT IDC_ON_BLOCK = 105;
constexpr UINT IDC_OFF_THRESHOLD = 1131;
constexpr UINT IDC_OFF_THRESHOLD_SPIN = 1132;
constexpr UINT IDC_OFF_REFERENCE = 1014;
constexpr UINT IDC_OFF_GROUP = 1345;
constexpr UINT IDC_OFF_BLOCK = 106;
constexpr UINT IDC_START_VALUE = 1133;
constexpr UINT IDC_START_VALUE_SPIN = 1134;
constexpr UINT IDC_START_VALUE_LABEL = 1238;
constexpr UINT IDC_SOURCE_LABEL = 1239;
constexpr UINT IDC_SOURCE = 1328;

class CUpDownCounter : public CBlockPage {
  DECLARE_DYNAMIC(CUpDownCounter)

 public:
  CUpDownCounter();
  int m_nOnThreshold = 0;
  int m_nOffThreshold = 0;
  int m_nStartValue = 0;
  int m_nSource = 0;  // 0: I0 & I1, 1: I2 & I3
  BOOL m_bRetentivity = FALSE;
  BOOL m_bProtection = FALSE;
  // The on (0) and off (1) thresholds' references.
  CReferenceRow m_ref[2];

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  void LimitValueText(UINT nID);
  void UpdateTabOrder();
};

// The counters' live record.
class CCounterRecord : public CPageRecord {
 public:
  int nOnThreshold = 0, nOffThreshold = 0, nStartValue = 0, nSource = 0;
  int nRetentivity = 0, nProtection = 0;
  int nUseRef[2] = {};
  CBlockObj* pRef[2] = {};

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
