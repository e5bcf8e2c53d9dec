/*
 * Edits the on and off dates of a yearly timer, with optional monthly repetition and, for the
 * newer series, years, yearly repetition and a pulse output. Values travel from block parameters
 * to members, through the dialog exchange, and back by CopyToBlock or a detached record, both of
 * which use the same parameter map. OnMonthly and OnPulseOutput share control of the off-month
 * edit, so each consults the other's member. A date picked in the calendar is written into the
 * edits and takes the same path as a typed one.
 */
#include "pages/YearlyPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "pages/core/YearlyRules.h"
#include "platform/ui/CommCtrl.h"
#include "shell/DeviceDialogs.h"
#include "shell/core/DateRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CYearlyTimer, CBlockPage)

namespace {

constexpr WORD kMonthlyKey = 45701;  // "Monthly"
constexpr WORD kYearlyKey = 45702;   // "Yearly"
constexpr WORD kOnYearKey = 45703;   // "On Year"
constexpr WORD kOffYearKey = 45704;  // "Off Year"
constexpr WORD kYearKey = 45705;     // "Year"
constexpr WORD kCalendarKey = 45706; // "Calendar"
constexpr WORD kPulseKey = 45601;    // "Pulse Output"

}  // namespace

CYearlyTimer::CYearlyTimer() : CBlockPage(IDD_YEARLY_PAGE) {}

// Without a document the page behaves as for the newer series.
BOOL CYearlyTimer::IsNewer() const {
  CFenraDoc* pDoc = GetDoc();
  return !pDoc || pDoc->IsNewerSeries();
}

void CYearlyTimer::CheckDay(CDataExchange* pDX, UINT nID, int nMonth, int nDay) {
  if (!pDX->m_bSaveAndValidate) return;
  // The spins and tips offer one day range for all months, so the real length of the month is
  // checked here. April 31 is stopped with a message naming 1 and 30. The month must already be in
  // range when this is called.
  const int nDays = daterules::MonthDays(nMonth, TRUE);
  if (nDay >= 1 && nDay <= nDays) return;
  // The translated text must hold two integer places, as the fallback does, because the two limits
  // are formatted into it.
  CString strFormat = AfxLoadUiString(632);
  if (strFormat.IsEmpty()) strFormat = u"Enter an Integer between %d and %d.";
  AfxMessageBox(CString::Formatted(strFormat.GetString(), 1, nDays), MB_ICONEXCLAMATION);
  pDX->PrepareEditCtrl(static_cast<int>(nID));
  // Fail throws, so the exchange stops at this field and the ones after it are not read.
  // PrepareEditCtrl comes first so that the focus returns to the wrong day.
  pDX->Fail();
}

void CYearlyTimer::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  // The month goes through an unsigned local for the unsigned range check. A failed check throws
  // before the assignment, so the member keeps its old month.
  UINT nValue = static_cast<UINT>(m_nOnMonth);
  DDX_Text(pDX, IDC_YT_ON_MONTH, nValue);
  DDV_MinMaxUInt(pDX, nValue, pageranges::kFirstMonth, pageranges::kLastMonth);
  m_nOnMonth = static_cast<int>(nValue);
  DDX_Text(pDX, IDC_YT_ON_DAY, m_nOnDay);
  // Follows the month because the number of days depends on it. Disabling an edit does not exempt
  // it: a month greyed by Monthly or a day greyed by Pulse Output is still read and checked.
  CheckDay(pDX, IDC_YT_ON_DAY, m_nOnMonth, m_nOnDay);
  nValue = static_cast<UINT>(m_nOffMonth);
  DDX_Text(pDX, IDC_YT_OFF_MONTH, nValue);
  DDV_MinMaxUInt(pDX, nValue, pageranges::kFirstMonth, pageranges::kLastMonth);
  m_nOffMonth = static_cast<int>(nValue);
  DDX_Text(pDX, IDC_YT_OFF_DAY, m_nOffDay);
  CheckDay(pDX, IDC_YT_OFF_DAY, m_nOffMonth, m_nOffDay);
  DDX_Check(pDX, IDC_YT_MONTHLY, m_bMonthly);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  DDX_Check(pDX, IDC_YT_PULSE, m_bPulseOutput);
  DDX_Check(pDX, IDC_YT_YEARLY, m_bYearly);
  DDX_Text(pDX, IDC_YT_ON_YEAR, m_nOnYear);
  // The years are only checked where the page shows them.
  if (IsNewer()) DDV_MinMaxUInt(pDX, m_nOnYear, pagerules::kFirstYear, pagerules::kLastYear);
  DDX_Text(pDX, IDC_YT_OFF_YEAR, m_nOffYear);
  if (IsNewer()) DDV_MinMaxUInt(pDX, m_nOffYear, pagerules::kFirstYear, pagerules::kLastYear);
}

BOOL CYearlyTimer::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  for (UINT nID : {IDC_YT_ON_MONTH_SPIN, IDC_YT_OFF_MONTH_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(pageranges::kFirstMonth, pageranges::kLastMonth);
  for (UINT nID : {IDC_YT_ON_DAY_SPIN, IDC_YT_OFF_DAY_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(pageranges::kFirstDay, pageranges::kLastDay);
  for (UINT nID : {IDC_YT_ON_MONTH, IDC_YT_ON_DAY, IDC_YT_OFF_MONTH, IDC_YT_OFF_DAY})
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(2);
  AttachParts({IDC_YT_ON_MONTH, IDC_YT_ON_DAY});
  AttachParts({IDC_YT_OFF_MONTH, IDC_YT_OFF_DAY});
  // Runs after the base class has filled the boxes, since it reads Monthly from the box. Pulse
  // Output is taken from the member that CopyFromBlock loaded, so the off month is right even
  // before OnPulseOutput runs.
  OnMonthly();
  const BOOL bNewer = IsNewer();
  // The older series has no years, yearly repetition or pulse output. The controls are hidden but
  // still exchanged, so the block's values for them survive an edit.
  ShowIds({IDC_YT_ON_YEAR_GROUP, IDC_YT_ON_YEAR_LABEL, IDC_YT_ON_YEAR, IDC_YT_ON_YEAR_SPIN, IDC_YT_OFF_YEAR_GROUP,
           IDC_YT_OFF_YEAR_LABEL, IDC_YT_OFF_YEAR, IDC_YT_OFF_YEAR_SPIN, IDC_YT_YEARLY, IDC_YT_PULSE},
          bNewer);
  if (bNewer) {
    OnPulseOutput();
    for (UINT nID : {IDC_YT_ON_YEAR, IDC_YT_OFF_YEAR})
      if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(4);
    for (UINT nID : {IDC_YT_ON_YEAR_SPIN, IDC_YT_OFF_YEAR_SPIN})
      if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))))
        p->SetRange32(pagerules::kFirstYear, pagerules::kLastYear);
  }
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip()) {
    AddRangeTip(IDC_YT_ON_MONTH, pageranges::kFirstMonth, pageranges::kLastMonth);
    AddRangeTip(IDC_YT_OFF_MONTH, pageranges::kFirstMonth, pageranges::kLastMonth);
    AddRangeTip(IDC_YT_ON_DAY, pageranges::kFirstDay, pageranges::kLastDay);
    AddRangeTip(IDC_YT_OFF_DAY, pageranges::kFirstDay, pageranges::kLastDay);
    AddRangeTip(IDC_YT_ON_YEAR, pagerules::kFirstYear, pagerules::kLastYear);
    AddRangeTip(IDC_YT_OFF_YEAR, pagerules::kFirstYear, pagerules::kLastYear);
    AddQueryTip(IDC_YT_ON_DATE);
    AddQueryTip(IDC_YT_OFF_DATE);
  }
  return TRUE;
}

CString CYearlyTimer::GetTipText(UINT nID) {
  // The two calendar buttons ask for their tip when it is needed; other controls get theirs from
  // the base class.
  if (nID == IDC_YT_ON_DATE || nID == IDC_YT_OFF_DATE) return PageText(kCalendarKey, u"Calendar");
  return CBlockPage::GetTipText(nID);
}

void CYearlyTimer::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_PROTECTION});
  TranslateControl(this, IDC_YT_ON_GROUP, 150);
  TranslateControl(this, IDC_YT_OFF_GROUP, 151);
  TranslateControl(this, IDC_YT_ON_LABEL, 152);
  TranslateControl(this, IDC_YT_OFF_LABEL, 152);
  TranslateControl(this, IDC_YT_PULSE, kPulseKey);
  TranslateControl(this, IDC_YT_MONTHLY, kMonthlyKey);
  TranslateControl(this, IDC_YT_YEARLY, kYearlyKey);
  TranslateControl(this, IDC_YT_ON_YEAR_GROUP, kOnYearKey);
  TranslateControl(this, IDC_YT_OFF_YEAR_GROUP, kOffYearKey);
  TranslateControl(this, IDC_YT_ON_YEAR_LABEL, kYearKey);
  TranslateControl(this, IDC_YT_OFF_YEAR_LABEL, kYearKey);
}

void CYearlyTimer::OnMonthly() {
  auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_YT_MONTHLY));
  m_bMonthly = pBox && pBox->GetCheck() == BST_CHECKED;
  EnableIds({IDC_YT_ON_MONTH, IDC_YT_ON_MONTH_SPIN}, !m_bMonthly);
  // The off month has two reasons to be disabled. With Monthly off and Pulse Output on, the on
  // month can be edited but the off month cannot; with Monthly on, both are disabled whatever the
  // pulse says. The pulse counts only for the newer series, where its box is visible.
  EnableIds({IDC_YT_OFF_MONTH, IDC_YT_OFF_MONTH_SPIN}, !m_bMonthly && !(IsNewer() && m_bPulseOutput));
  if (IsNewer()) EnableIds({IDC_YT_YEARLY}, !m_bMonthly);
  SetModified(TRUE);
}

void CYearlyTimer::OnPulseOutput() {
  auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_YT_PULSE));
  m_bPulseOutput = pBox && pBox->GetCheck() == BST_CHECKED;
  EnableIds({IDC_YT_OFF_DAY, IDC_YT_OFF_DAY_SPIN}, !m_bPulseOutput);
  // While Monthly is on, the off month is already disabled and must stay so. Without this test,
  // clearing Pulse Output would enable it again. The off day has no such tie and follows the pulse
  // alone.
  if (!m_bMonthly) EnableIds({IDC_YT_OFF_MONTH, IDC_YT_OFF_MONTH_SPIN}, !m_bPulseOutput);
  SetModified(TRUE);
}

void CYearlyTimer::OnDate(BOOL bOn) {
  const UINT nMonthId = bOn ? IDC_YT_ON_MONTH : IDC_YT_OFF_MONTH;
  const UINT nDayId = bOn ? IDC_YT_ON_DAY : IDC_YT_OFF_DAY;
  CDateSelectDlg dlg(this);
  dlg.m_bFirstDate = bOn;
  dlg.m_bAllowDay29 = TRUE;
  // These references point into the dialog object, so after DoModal they hold the date that was
  // picked. Whether the first or second date is used follows bOn, as m_bFirstDate tells the
  // dialog.
  int& nMonth = bOn ? dlg.m_nMonth1 : dlg.m_nMonth2;
  int& nDay = bOn ? dlg.m_nDay1 : dlg.m_nDay2;
  nMonth = TextToInt(GetDlgItem(static_cast<int>(nMonthId))->GetWindowText());
  nDay = TextToInt(GetDlgItem(static_cast<int>(nDayId))->GetWindowText());
  // Cancelling leaves both edits as they were.
  if (dlg.DoModal() != IDOK) return;
  // Setting the texts raises EN_CHANGE, through which OnCommand marks the page modified. The
  // members take the date at the next exchange, where it is checked like a typed one.
  SetDlgItemText(nMonthId, CString::Formatted(u"%u", static_cast<unsigned>(nMonth)));
  SetDlgItemText(nDayId, CString::Formatted(u"%u", static_cast<unsigned>(nDay)));
}

BOOL CYearlyTimer::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED) {
    switch (nID) {
      case IDC_YT_MONTHLY: OnMonthly(); return TRUE;
      case IDC_YT_PULSE: OnPulseOutput(); return TRUE;
      case IDC_YT_ON_DATE: OnDate(TRUE); return TRUE;
      case IDC_YT_OFF_DATE: OnDate(FALSE); return TRUE;
      case IDC_PROTECTION:
      // These two boxes govern no other control here, so they just mark the page and go on to the
      // base class.
      case IDC_YT_YEARLY: SetModified(TRUE); break;
      default: break;
    }
  }
  // Covers the date and year edits together; changes to the block name are left to the base class.
  if (nCode == EN_CHANGE && nID != IDC_BLOCK_NAME) SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

void CYearlyTimer::CopyFromBlock(CBlockObj& b) {
  m_nOnMonth = Param5(b);
  m_nOnDay = Param4(b);
  m_nOffMonth = ParamArr(b, 1);
  m_nOffDay = ParamArr(b, 0);
  m_bMonthly = Param1(b);
  m_bProtection = Param3(b);
  // The on year is given the first year of the allowed range and the off year the last, so the two
  // calls are not interchangeable. What ShownYear returns is also what CopyToBlock and the record
  // write back.
  m_nOnYear = pagerules::ShownYear(Param17(b), pagerules::kFirstYear);
  m_nOffYear = pagerules::ShownYear(Param18(b), pagerules::kLastYear);
  m_bYearly = Param19(b);
  m_bPulseOutput = Param16(b);
}

// Must stay in step with CopyFromBlock and with CYearlyRecord::ApplyFields, which name the same
// ten parameters. The off date sits in the parameter array with the day at 0 and the month at 1.
void CYearlyTimer::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nOnMonth;
  Param4(b) = m_nOnDay;
  ParamArr(b, 1) = m_nOffMonth;
  ParamArr(b, 0) = m_nOffDay;
  Param1(b) = m_bMonthly;
  Param3(b) = m_bProtection;
  Param17(b) = static_cast<int>(m_nOnYear);
  Param18(b) = static_cast<int>(m_nOffYear);
  Param19(b) = m_bYearly;
  Param16(b) = m_bPulseOutput;
}

std::unique_ptr<CPageRecord> CYearlyTimer::NewRecord() {
  auto r = std::make_unique<CYearlyRecord>();
  r->nOnMonth = m_nOnMonth;
  r->nOnDay = m_nOnDay;
  r->nOffMonth = m_nOffMonth;
  r->nOffDay = m_nOffDay;
  r->nOnYear = static_cast<int>(m_nOnYear);
  r->nOffYear = static_cast<int>(m_nOffYear);
  r->nMonthly = m_bMonthly;
  r->nYearly = m_bYearly;
  r->nProtection = m_bProtection;
  r->nPulseOutput = m_bPulseOutput;
  return r;
}

// Accepts a CBlockYT alone, because the parameters written below carry other meanings in other
// blocks: the serial page, for one, keeps frame characters in Param5 and Param4.
BOOL CYearlyRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockYT*>(&b) != nullptr; }

void CYearlyRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nOnMonth;
  Param4(b) = nOnDay;
  ParamArr(b, 1) = nOffMonth;
  ParamArr(b, 0) = nOffDay;
  Param1(b) = nMonthly;
  Param3(b) = nProtection;
  Param17(b) = nOnYear;
  Param18(b) = nOffYear;
  Param19(b) = nYearly;
  Param16(b) = nPulseOutput;
}
