// The weekly timer's pages (410): CWeeklyGeneral (name, protection, Pulse
// Output) and three CWeeklyCams1, one per cam (weekdays Monday first, on and
// off time, each of which may be disabled). The sheet makes the cam pages
// and hands them to the General page, which exchanges all four pages'
// members with the block and builds the live record.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/core/WeeklyRules.h"

constexpr UINT IDD_WEEKLY_GENERAL_PAGE = 4556;
constexpr UINT IDD_WEEKLY_CAMS_PAGE = 4555;
constexpr UINT IDC_PULSE_OUTPUT = 1076;
constexpr UINT IDC_WEEKDAY_GROUP = 1048;
constexpr UINT IDC_MONDAY = 1049;  // .. 1055 Sunday
constexpr UINT IDC_DISABLE_ON = 1056;
constexpr UINT IDC_ON_TIME_GROUP = 1057;
constexpr UINT IDC_ON_HOUR = 1058;
constexpr UINT IDC_ON_HOUR_SPIN = 1060;
constexpr UINT IDC_ON_MINUTE = 1019;
constexpr UINT IDC_ON_MINUTE_SPIN = 1020;
constexpr UINT IDC_ON_SEPARATOR = 1186;
constexpr UINT IDC_OFF_TIME_GROUP = 1061;
constexpr UINT IDC_OFF_HOUR = 1062;
constexpr UINT IDC_OFF_HOUR_SPIN = 1063;
constexpr UINT IDC_OFF_MINUTE = 1021;
constexpr UINT IDC_OFF_MINUTE_SPIN = 1022;
constexpr UINT IDC_OFF_SEPARATOR = 1187;
constexpr UINT IDC_DISABLE_OFF = 1065;
constexpr int kWeeklyCams = 3;

class CWeeklyGeneral;
class CBlockTime;

class CWeeklyCams1 : public CBlockPage {
  DECLARE_DYNAMIC(CWeeklyCams1)

 public:
  CWeeklyCams1();
  BOOL m_bWeekday[pagerules::kDaysPerWeek] = {};  // Monday first
  int m_nOnHour = 0, m_nOnMinute = 0;
  BOOL m_bOnDisable = TRUE;
  int m_nOffHour = 0, m_nOffMinute = 0;
  BOOL m_bOffDisable = TRUE;
  // The General page of the same sheet (its Pulse Output governs the off
  // time at initialisation).
  CWeeklyGeneral* m_pGeneral = nullptr;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void TranslateControls() override;

  // The cam's fields of the block into the members, and back.
  void CopyCamFrom(const CBlockTime& b, int nCam);
  void CopyCamTo(CBlockTime& b, int nCam) const;
  // The off-time group as Pulse Output and the Disable box say.
  void EnableOffTime(BOOL bPulseOutput);

 protected:
  void EnableOnTime();
  void HoldTyped(UINT nID, int (*hold)(int));
};

class CWeeklyGeneral : public CBlockPage {
  DECLARE_DYNAMIC(CWeeklyGeneral)

 public:
  CWeeklyGeneral();
  BOOL m_bProtection = FALSE;
  BOOL m_bPulseOutput = FALSE;
  CWeeklyCams1* m_pCams[kWeeklyCams] = {};

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  // Pulse Output clicked: the cam pages made so far are told at once.
  void OnPulseOutput();
};

// The weekly timer's live record: the cams as the block keeps them (Sunday
// first), the protection and Pulse Output.
class CWeeklyRecord : public CPageRecord {
 public:
  int nProtection = 0, nPulseOutput = 0;
  int nDays[kWeeklyCams][pagerules::kDaysPerWeek] = {};
  int nOn[kWeeklyCams][2] = {}, nOnDisabled[kWeeklyCams] = {};
  int nOff[kWeeklyCams][2] = {}, nOffDisabled[kWeeklyCams] = {};

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
