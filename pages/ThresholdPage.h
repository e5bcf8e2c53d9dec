// CThresholdTrigger: the threshold trigger's page (802): the on and off
// thresholds and the gate time, seconds and hundredths or, in the newer
// series, another block's value in milliseconds.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_THRESHOLD_PAGE = 4560;
constexpr UINT IDC_TRIGGER_ON = 1076;
constexpr UINT IDC_TRIGGER_ON_SPIN = 1078;
constexpr UINT IDC_TRIGGER_OFF = 1243;
constexpr UINT IDC_TRIGGER_OFF_SPIN = 1244;
constexpr UINT IDC_TRIGGER_GROUP = 1349;
constexpr UINT IDC_TRIGGER_ON_LABEL = 1342;
constexpr UINT IDC_TRIGGER_OFF_LABEL = 1343;
constexpr UINT IDC_GATE_GROUP = 1350;
constexpr UINT IDC_GATE_SECONDS = 1131;
constexpr UINT IDC_GATE_SECONDS_SPIN = 1132;
constexpr UINT IDC_GATE_SEPARATOR = 1185;
constexpr UINT IDC_GATE_HUNDREDTHS = 1550;
constexpr UINT IDC_GATE_HUNDREDTHS_SPIN = 1552;
constexpr UINT IDC_GATE_UNIT = 1245;
constexpr UINT IDC_GATE_REFERENCE = 1546;
// Control ids have to be unique within one dialog, not across the program: 125 and 1185 also serve
// the two-time timer page, as IDC_TL_REF_BLOCK and IDC_TL_SEPARATOR.
constexpr UINT IDC_GATE_BLOCK = 125;

class CThresholdTrigger : public CBlockPage {
  DECLARE_DYNAMIC(CThresholdTrigger)

 public:
  CThresholdTrigger();
  int m_nOnThreshold = 0;
  int m_nOffThreshold = 0;
  // The page starts with a gate of 1 second and 0 hundredths, while the record below starts at 0,
  // so a record has to be filled from the page and not left at its defaults.
  int m_nGateSeconds = 1;
  int m_nGateHundredths = 0;
  BOOL m_bProtection = FALSE;
  CReferenceRow m_ref;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  void UpdateUnitLabel();
  void UpdateTabOrder();
};

// The threshold trigger's live record.
class CThresholdRecord : public CPageRecord {
 public:
  // The record holds its own copies of the numbers; edits made on the page afterwards do not reach
  // it.
  int nOnThreshold = 0, nOffThreshold = 0, nGateSeconds = 0, nGateHundredths = 0;
  int nProtection = 0, nUseRef = 0;
  // A plain pointer: the record does not delete the block, which has to outlive the record's use
  // of it.
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
