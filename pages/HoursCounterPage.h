// CHoursCounter: the hours counter's page (801): the maintenance interval
// (hours and minutes, or in the newer series another block's value in
// hours), the operating time's start, the output hold, protection.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_HOURS_COUNTER_PAGE = 4559;
constexpr UINT IDC_MI_HOURS = 1076;
constexpr UINT IDC_MI_HOURS_SPIN = 1078;
constexpr UINT IDC_MI_SEPARATOR = 1184;
constexpr UINT IDC_MI_MINUTES = 1243;
constexpr UINT IDC_MI_MINUTES_SPIN = 1244;
constexpr UINT IDC_MI_UNIT = 1245;
constexpr UINT IDC_MI_GROUP = 1346;
constexpr UINT IDC_MI_REFERENCE = 1546;
constexpr UINT IDC_MI_BLOCK = 104;
constexpr UINT IDC_OT_GROUP = 1347;
constexpr UINT IDC_OT_HOURS = 1131;
constexpr UINT IDC_OT_HOURS_SPIN = 1132;
constexpr UINT IDC_OT_SEPARATOR = 1185;
constexpr UINT IDC_OT_MINUTES = 1550;
constexpr UINT IDC_OT_MINUTES_SPIN = 1552;
constexpr UINT IDC_OT_UNIT = 1348;
constexpr UINT IDC_HOLD_OUTPUT = 1026;

class CHoursCounter : public CBlockPage {
  DECLARE_DYNAMIC(CHoursCounter)

 public:
  CHoursCounter();
  int m_nMIHours = 0, m_nMIMinutes = 0;
  int m_nOTHours = 0, m_nOTMinutes = 0;
  BOOL m_bHoldOutput = FALSE;
  // Always ticked and greyed: the hours counter keeps its counts.
  BOOL m_bRetentivity = TRUE;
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
  BOOL IsNewer() const;
  void UpdateUnitLabel();
  void UpdateTabOrder();
};

// The hours counter's live record.
class CHoursCounterRecord : public CPageRecord {
 public:
  int nMIHours = 0, nMIMinutes = 0, nOTHours = 0, nOTMinutes = 0;
  int nHoldOutput = 0, nProtection = 0, nUseRef = 0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
