/*
 * Merges a picked date and a picked time into one validated SYSTEMTIME and hands it to the frame's
 * simulated clock. The pickers feed m_stDate and m_stTime; ApplyTime reads them again, lets
 * BuildClockTime check them and then sets the clock. With the box ticked a picker change takes
 * that path at once, otherwise Apply or OK does. The tick is written through to a flag that the
 * panel owns, so it outlives the dialog.
 */
#include "simulation/SimClockDlg.h"

#include <ctime>

#include "comm/time/TimeUtils.h"
#include "platform/ui/Resource.h"
#include "shell/core/AppGlobals.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimControlDlg.h"

BEGIN_MESSAGE_MAP(CSimClockDlg, CDialog)
  ON_BN_CLICKED(IDC_CLOCK_APPLY, &CSimClockDlg::OnApply)
  ON_BN_CLICKED(IDC_CLOCK_APPLY_NOW, &CSimClockDlg::OnApplyImmediately)
END_MESSAGE_MAP()

CSimClockDlg::CSimClockDlg(CChildFrame* pFrame) : CDialog(IDD_SIM_CLOCK), m_pFrame(pFrame) {}

CSimClockDlg::~CSimClockDlg() {
  // The window has to go here, while the picker members that live in it still exist.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSimClockDlg::Create(CSimControlDlg* pOwner, BOOL* pApplyImmediately) {
  // Set before the window is made, because OnInitDialog reads the flag through
  // m_pApplyImmediately.
  m_pOwner = pOwner;
  m_pApplyImmediately = pApplyImmediately;
  if (!CDialog::Create(IDD_SIM_CLOCK, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

// In Chinese the caption and the control texts, by their English text.
void CSimClockDlg::TranslateTexts() {
  if (g_nUILanguage != UI_LANGUAGE_CHINESE) return;
  const auto& pairs = AfxGetResources().TextPairs("zh_CN");
  // On a miss *pOut stays untouched and the caller leaves the English text standing.
  auto chinese = [&pairs](const CString& english, CString* pOut) {
    const auto it = pairs.find(english);
    if (it == pairs.end()) return false;
    *pOut = it->second;
    return true;
  };
  CString text;
  if (chinese(GetWindowText(), &text)) SetWindowText(text);
  for (UINT nID : {1201u, 1202u, static_cast<UINT>(IDC_CLOCK_APPLY_NOW), static_cast<UINT>(IDC_CLOCK_APPLY),
                   static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
    if (chinese(GetDlgItemText(static_cast<int>(nID)), &text)) SetDlgItemText(static_cast<int>(nID), text);
}

BOOL CSimClockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts();
  m_date.CreateInPlaceOf(this, IDC_CLOCK_DATE, [this] { OnDateTimeChange(); });
  m_time.CreateInPlaceOf(this, IDC_CLOCK_TIME, [this] { OnDateTimeChange(); }, TRUE);
  SYSTEMTIME now{};
  if (m_pFrame) m_pFrame->GetSimTime(&now);
  m_stDate = m_stTime = now;
  SYSTEMTIME lower{}, upper{};
  lower.wYear = 2000, lower.wMonth = 1, lower.wDay = 1;
  upper.wYear = 2099, upper.wMonth = 12, upper.wDay = 31, upper.wHour = 23, upper.wMinute = 59, upper.wSecond = 59;
  m_date.SetRange(lower, upper);
  m_date.SetTime(now);
  m_time.SetTime(now);
  ShowLongTime();
  m_bApplyNow = m_pApplyImmediately ? *m_pApplyImmediately : FALSE;
  if (auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_CLOCK_APPLY_NOW))) pBox->SetCheck(m_bApplyNow);
  return TRUE;
}

void CSimClockDlg::ShowLongTime() {
  SYSTEMTIME t{};
  if (m_pFrame) m_pFrame->GetSimTime(&t);
  SetDlgItemText(IDC_CLOCK_TEXT, m_pFrame ? LongSimTimeText(t, TRUE) : CString());
}

BOOL CSimClockDlg::BuildClockTime(const SYSTEMTIME& date, const SYSTEMTIME& time, SYSTEMTIME* pOut) {
  // The day has only a lower bound here; its upper bound depends on the month and is checked by
  // the round trip below.
  if (!pOut || date.wYear < 2000 || date.wYear > 2099 || date.wMonth < 1 || date.wMonth > 12 || date.wDay < 1 ||
      time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59)
    return FALSE;
  SYSTEMTIME t{};
  t.wYear = date.wYear;
  t.wMonth = date.wMonth;
  t.wDay = date.wDay;
  t.wHour = time.wHour;
  t.wMinute = time.wMinute;
  t.wSecond = time.wSecond;
  // The milliseconds come from the date argument, not from the time; a value of 1000 or more
  // becomes 0.
  t.wMilliseconds = date.wMilliseconds < 1000 ? date.wMilliseconds : 0;
  // A day the month does not have (February 30) comes back as another date.
  std::tm tm{};
  SYSTEMTIME check{};
  if (!SystemTimeToTm(&t, &tm) || MakeUtcTime(&tm) < 0 || !TmToSystemTime(&tm, &check)) return FALSE;
  // February 30, 2023 returns as March 2, so the month differs and the date is refused with *pOut
  // unwritten.
  if (check.wYear != t.wYear || check.wMonth != t.wMonth || check.wDay != t.wDay) return FALSE;
  t.wDayOfWeek = check.wDayOfWeek;
  *pOut = t;
  return TRUE;
}

BOOL CSimClockDlg::ApplyTime() {
  if (m_date.IsAttached()) m_date.GetTime(m_stDate);
  if (m_time.IsAttached()) m_time.GetTime(m_stTime);
  SYSTEMTIME t;
  // A refused date leaves both the clock and the text line as they were.
  if (!BuildClockTime(m_stDate, m_stTime, &t)) return FALSE;
  if (m_pFrame) m_pFrame->SetSimTime(&t);
  ShowLongTime();
  return TRUE;
}

void CSimClockDlg::OnDateTimeChange() {
  if (m_date.IsAttached()) m_date.GetTime(m_stDate);
  if (m_time.IsAttached()) m_time.GetTime(m_stTime);
  if (m_bApplyNow) ApplyTime();
}

void CSimClockDlg::OnApplyImmediately() {
  auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_CLOCK_APPLY_NOW));
  // A missing box counts as unticked.
  m_bApplyNow = pBox && pBox->GetCheck() == BST_CHECKED;
  if (m_pApplyImmediately) *m_pApplyImmediately = m_bApplyNow;
}

void CSimClockDlg::OnApply() {
  ApplyTime();
  OnApplyImmediately();
}

void CSimClockDlg::Close() {
  // The owner is copied first, so that nothing is read from this object after its window is gone.
  // The object itself stays alive: the panel still points to it and later reuses or deletes it.
  CSimControlDlg* pOwner = m_pOwner;
  DestroyWindow();
  if (pOwner) pOwner->OnClockDialogClosed();
}

void CSimClockDlg::OnOK() {
  ApplyTime();
  Close();
}

void CSimClockDlg::OnCancel() { Close(); }
