// CYearlyTimer: the yearly timer's page (411): the on and off dates (month
// and day, each with its date selection), in the newer series their years,
// "Yearly" and "Pulse Output"; "Monthly" takes the months out of use.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_YEARLY_PAGE = 4557;
constexpr UINT IDC_YT_ON_GROUP = 1057;
constexpr UINT IDC_YT_ON_LABEL = 1342;
constexpr UINT IDC_YT_ON_MONTH = 1068;
constexpr UINT IDC_YT_ON_MONTH_SPIN = 1072;
constexpr UINT IDC_YT_ON_DAY = 1069;
constexpr UINT IDC_YT_ON_DAY_SPIN = 1073;
constexpr UINT IDC_YT_ON_DATE = 1322;
constexpr UINT IDC_YT_OFF_GROUP = 1061;
constexpr UINT IDC_YT_OFF_LABEL = 1343;
constexpr UINT IDC_YT_OFF_MONTH = 1070;
constexpr UINT IDC_YT_OFF_MONTH_SPIN = 1074;
constexpr UINT IDC_YT_OFF_DAY = 1071;
constexpr UINT IDC_YT_OFF_DAY_SPIN = 1075;
constexpr UINT IDC_YT_OFF_DATE = 1323;
constexpr UINT IDC_YT_ON_YEAR_GROUP = 1239;
constexpr UINT IDC_YT_ON_YEAR_LABEL = 1240;
constexpr UINT IDC_YT_ON_YEAR = 1078;
constexpr UINT IDC_YT_ON_YEAR_SPIN = 1079;
constexpr UINT IDC_YT_OFF_YEAR_GROUP = 1062;
constexpr UINT IDC_YT_OFF_YEAR_LABEL = 1241;
constexpr UINT IDC_YT_OFF_YEAR = 1080;
constexpr UINT IDC_YT_OFF_YEAR_SPIN = 1081;
constexpr UINT IDC_YT_MONTHLY = 1066;
constexpr UINT IDC_YT_YEARLY = 1077;
constexpr UINT IDC_YT_PULSE = 1076;

class CYearlyTimer : public CBlockPage {
  DECLARE_DYNAMIC(CYearlyTimer)

 public:
  CYearlyTimer();
  int m_nOnMonth = 1, m_nOnDay = 1, m_nOffMonth = 1, m_nOffDay = 1;
  UINT m_nOnYear = 2000, m_nOffYear = 2099;
  BOOL m_bMonthly = FALSE, m_bYearly = TRUE, m_bProtection = FALSE, m_bPulseOutput = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;
  CString GetTipText(UINT nID) override;

 protected:
  BOOL IsNewer() const;
  void OnMonthly();
  void OnPulseOutput();
  // "...": the date selection for the on (TRUE) or off date.
  void OnDate(BOOL bOn);
  // The day read just now against its month; a failure tells the range.
  void CheckDay(CDataExchange* pDX, UINT nID, int nMonth, int nDay);
};

// The yearly timer's live record.
class CYearlyRecord : public CPageRecord {
 public:
  int nOnMonth = 1, nOnDay = 1, nOffMonth = 1, nOffDay = 1, nOnYear = 2000, nOffYear = 2099;
  int nMonthly = 0, nYearly = 1, nProtection = 0, nPulseOutput = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
