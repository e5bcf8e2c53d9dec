/*
 * Runs the dialogs for device settings and transfers: progress, password, date choice, clock,
 * summer and winter time, and two WiFi setups. The settings dialogs keep their values in members,
 * and their buttons hand a request to the main window as WM_DEVICE_TRANSFER instead of talking to
 * the device. Several change handlers correct an edit while the user types. Writing an edit raises
 * a further change notification, so flags such as m_bCorrecting and m_bFiltering hold off the
 * nested call, and they are also set while OnInitDialog fills the controls.
 */
#include "shell/DeviceDialogs.h"

#include <algorithm>

#include "comm/time/TimeUtils.h"
#include "controls/NumberEdit.h"
#include "shell/ChineseText.h"
#include "shell/core/DateRules.h"

namespace {

constexpr int IDC_PROGRESS_TEXT = 1204, IDC_PROGRESS_BAR = 1001, IDC_PROGRESS_PERCENT = 1127;
constexpr int IDC_PASSWORD = 1276;
constexpr int kPasswordChars = 8;

// Posting returns at once, so the caller's handler finishes before the operation starts. Without a
// main window the request is dropped.
void PostToMainWindow(int op, int flags = 0) {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_DEVICE_TRANSFER, static_cast<WPARAM>(op), flags);
}

// February has 28 days here because the dates it serves carry no year. A month outside 1 to 12
// would get 31, so callers clamp the month first.
int MonthLength(int month) {
  switch (month) {
    case 2: return 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

// The number in an edit; fallback when it holds none.
int EditNumber(CWnd* dlg, int nID, int fallback, BOOL* pEmpty = nullptr) {
  CString text = dlg->GetDlgItemText(nID);
  if (pEmpty) *pEmpty = text.IsEmpty();
  if (text.IsEmpty()) return fallback;
  int v = 0;
  bool neg = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (i == 0 && text[i] == u'-') {
      neg = true;
      continue;
    }
    // One character that is not a digit rejects the whole text: "12a" gives the fallback, not 12.
    if (text[i] < u'0' || text[i] > u'9') return fallback;
    // The cap keeps a long row of digits from overflowing: the largest value reached before it is
    // cut is 10000009.
    v = std::min(v * 10 + (text[i] - u'0'), 1000000);
  }
  // "-5" gives -5, and a lone "-" gives 0.
  return neg ? -v : v;
}

void SetNumber(CWnd* dlg, int nID, int value) { dlg->SetDlgItemText(nID, CString::Formatted(u"%d", value)); }

CComboBox* Combo(CWnd* dlg, int nID) { return static_cast<CComboBox*>(dlg->GetDlgItem(nID)); }

// The texts nFirst.. (nCount of them) in the interface language.
void FillCombo(CWnd* dlg, int nID, UINT nFirst, int nCount) {
  // The texts need consecutive ids: a start of 6604 with a count of 7 reads 6604 to 6610.
  if (CComboBox* c = Combo(dlg, nID))
    for (int i = 0; i < nCount; ++i) c->AddString(UiString(nFirst + static_cast<UINT>(i)));
}
void FillNumberCombo(CWnd* dlg, int nID, int first, int last) {
  if (CComboBox* c = Combo(dlg, nID))
    for (int i = first; i <= last; ++i) c->AddString(CString::Formatted(u"%d", i));
}

// A spin's range and position (its buddy shows the position).
void SetSpin(CWnd* dlg, int nID, int lower, int upper, int pos) {
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg->GetDlgItem(nID))) {
    // The range goes in first, because a position is held to the range in force when it is set.
    spin->SetRange32(lower, upper);
    spin->SetPos32(pos);
  }
}

// The balloon tip of a WiFi dialog: one hint per edit.
void AddTips(CDialog* dlg, CBalloonTip& tip, std::initializer_list<std::pair<int, CString>> tools) {
  tip.Create(dlg);
  for (const auto& [id, text] : tools)
    if (CWnd* w = dlg->GetDlgItem(id)) tip.AddTool(w, text);
}

// The WiFi dialogs' pre-translation: the tip sees every message first, and
// Enter moves to the next field as Tab does.
BOOL WifiPreTranslate(CDialog* dlg, CBalloonTip& tip, MSG* pMsg) {
  tip.RelayEvent(pMsg);
  // Both the key press and the character it produces are consumed, so Enter does not reach the
  // default button. Only the key press moves the focus; if both did, one Enter would skip a field.
  if ((pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) ||
      (pMsg->message == WM_CHAR && pMsg->wParam == VK_RETURN)) {
    if (pMsg->message == WM_KEYDOWN)
      if (CWnd* next = dlg->GetNextDlgTabItem(CWnd::GetFocus())) next->SetFocus();
    return TRUE;
  }
  return FALSE;
}

void ShowControl(CWnd* dlg, int nID, BOOL bShow) {
  if (CWnd* w = dlg->GetDlgItem(nID)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
void EnableControl(CWnd* dlg, int nID, BOOL bEnable) {
  if (CWnd* w = dlg->GetDlgItem(nID)) w->EnableWindow(bEnable);
}

}  // namespace

// Puts the top left corner at an offset from half the display width and a fraction of its height.
// On a 1920 x 1080 display, -150, 2 and -60 give 810, 480.
void PlaceDeviceDialog(CWnd* pDlg, int dx, int divisor, int dy) {
  int cx = 0, cy = 0;
  GetDisplaySize(&cx, &cy);
  // With an unknown display size the dialog stays where it is.
  if (cx == 0 && cy == 0) return;
  RECT rc;
  pDlg->GetWindowRect(&rc);
  pDlg->MoveWindow(cx / 2 + dx, cy / divisor + dy, rc.right - rc.left, rc.bottom - rc.top);
}

// Wraps FilterDeviceTextNow against re-entry. Shortening the edit raises its change notification
// again, and that nested call returns TRUE without looking at the text.
BOOL FilterDeviceText(CDialog* pDlg, int nID, BOOL bKeyDigits, BOOL& bFiltering) {
  if (bFiltering) return TRUE;
  bFiltering = TRUE;
  const BOOL ok = FilterDeviceTextNow(pDlg, nID, bKeyDigits);
  bFiltering = FALSE;
  return ok;
}

BOOL FilterDeviceTextNow(CDialog* pDlg, int nID, BOOL bKeyDigits) {
  const CString text = pDlg->GetDlgItemText(nID);
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = static_cast<char16_t>(text[i] & 0xFF);
    const bool ok = bKeyDigits ? (c >= u'1' && c <= u'6')
                               : ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'));
    if (ok) continue;
    // Everything from the first refused character on is dropped, even valid characters after it:
    // "ab-cd" becomes "ab".
    pDlg->SetDlgItemText(nID, text.Left(i));
    AfxMessageBox(UiString(bKeyDigits ? 6632 : 6633), MB_ICONINFORMATION);
    if (CWnd* edit = pDlg->GetDlgItem(nID)) pDlg->GotoDlgCtrl(edit);
    return FALSE;
  }
  return TRUE;
}

// ---- progress ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTransferProgressDlg, CDialog)
  ON_MESSAGE(WM_TRANSFER_PROGRESS, &CTransferProgressDlg::OnTransferProgress)
END_MESSAGE_MAP()

BOOL CTransferProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bar.Attach(this, IDC_PROGRESS_BAR);
  TranslateOwnDialogTexts(this);
  SetDlgItemText(IDC_PROGRESS_PERCENT, CString::Formatted(UiString(6600).GetString(), m_bar.GetPos()));
  PlaceDeviceDialog(this, -150, 2, -60);
  return TRUE;
}

LRESULT CTransferProgressDlg::OnTransferProgress(WPARAM wParam, LPARAM lParam) {
  // The phase is stored before it is judged, so one that is not handled below still updates
  // m_nPhase and redraws the window.
  m_nPhase = static_cast<int>(lParam);
  const int percent = static_cast<int>(wParam);
  if (m_nPhase == PHASE_OTHER || m_nPhase == PHASE_UPLOAD || m_nPhase == PHASE_DOWNLOAD) {
    // PHASE_OTHER shares the download title but has a percent line of its own, text 6603.
    SetWindowText(UiString(m_nPhase == PHASE_UPLOAD ? IDS_TITLE_UPLOAD : IDS_TITLE_DOWNLOAD));
    m_bar.SetPos(percent);
    const UINT line = m_nPhase == PHASE_DOWNLOAD ? 6601 : m_nPhase == PHASE_UPLOAD ? 6602 : 6603;
    SetDlgItemText(IDC_PROGRESS_PERCENT, CString::Formatted(UiString(line).GetString(), percent));
  } else if (m_nPhase == PHASE_FAILED) {
    // On failure only the message text changes; the bar and the percent line keep their last
    // values.
    SetDlgItemText(IDC_PROGRESS_TEXT, UiString(IDS_CHECK_CABLE));
  }
  // The transfer does not pump messages: show the change now.
  RedrawWindow();
  return 0;
}

// The main window learns of the button through a posted message, which it handles after this
// window is gone. The window is destroyed directly, as a modeless dialog requires; EndDialog is
// for modal ones.
void CTransferProgressDlg::OnCancel() {
  PostToMainWindow(OP_PROGRESS_BUTTON);
  DestroyWindow();
}

// ---- password ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPasswordDlg, CDialog)
  ON_EN_CHANGE(IDC_PASSWORD, &CPasswordDlg::OnChangePassword)
END_MESSAGE_MAP()

BOOL CPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateOwnDialogTexts(this);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_PASSWORD))) {
    edit->LimitText(kPasswordChars);
    GotoDlgCtrl(edit);
  }
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control.
  return FALSE;
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, kPasswordChars);
}

// Both rewrites below raise this handler again. The nested call ends by itself, because an empty
// or fully capital text needs no further change.
void CPasswordDlg::OnChangePassword() {
  // Letters become capitals; anything else outside 'A'-'Z' empties the edit.
  const CString text = GetDlgItemText(IDC_PASSWORD);
  CString upper;
  for (int i = 0; i < text.GetLength(); ++i) {
    char16_t c = text[i];
    // Lower case is converted before the test, so the one range 65 to 90 serves both cases.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    const auto low = static_cast<signed char>(c & 0xFF);
    if (low <= 64 || low > 90) {
      SetDlgItemText(IDC_PASSWORD, u"");
      AfxMessageBox(UiString(IDS_PASSWORD_LETTERS), MB_ICONINFORMATION);
      return;
    }
    upper += c;
  }
  // "ab" is written back as "AB"; the nested call then finds no difference and stops.
  if (upper != text) SetDlgItemText(IDC_PASSWORD, upper);
}

// ---- date selection --------------------------------------------------------------

namespace {
constexpr int IDC_FIRST_MONTH = 1322, IDC_FIRST_DAY = 1334;
}

BOOL CDateSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateOwnDialogTexts(this);
  // 150 pixels below the default place of a dialog: centred over the window
  // of its owner (a dialog not yet shown has no place of its own).
  CRect rc;
  GetWindowRect(&rc);
  // The parent may be a dialog or a control, so the chain is climbed to its topmost window.
  CWnd* pOwner = m_pParentWnd;
  while (pOwner && pOwner->GetParent()) pOwner = pOwner->GetParent();
  if (pOwner && pOwner->GetSafeHwnd()) {
    CRect rcOwner;
    pOwner->GetWindowRect(&rcOwner);
    const CPoint centre = rcOwner.CenterPoint(), own = rc.CenterPoint();
    // Moves the rectangle by the distance between the two centres. Without an owner window it
    // keeps the dialog's present place.
    rc.OffsetRect(centre.x - own.x, centre.y - own.y);
  }
  // SWP_NOSIZE makes the two zero sizes meaningless, so only the position changes.
  SetWindowPos(nullptr, rc.left, rc.top + 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateDayButtons(m_bFirstDate ? m_nMonth1 : m_nMonth2, m_bFirstDate ? m_nDay1 : m_nDay2);
  return TRUE;
}

// Only days 29 to 31 can be missing from a month, so the other buttons are left alone. OK is
// enabled only for a month and day that exist together, which keeps an impossible date from being
// accepted.
void CDateSelectDlg::UpdateDayButtons(int nMonth, int nDay) {
  for (int d = 29; d <= 31; ++d)
    EnableControl(this, IDC_FIRST_DAY + d - 1, daterules::DayButtonEnabled(nMonth, nDay, d, m_bAllowDay29));
  EnableControl(this, IDOK, daterules::IsDayOfMonth(nMonth, nDay, m_bAllowDay29));
}

void CDateSelectDlg::OnDateButton(UINT nID) {
  // References to the pair being edited, so that the assignments below write straight into the
  // members the caller reads.
  int& month = m_bFirstDate ? m_nMonth1 : m_nMonth2;
  int& day = m_bFirstDate ? m_nDay1 : m_nDay2;
  const int id = static_cast<int>(nID);
  // Month buttons have the ids 1322 to 1333 and day buttons 1334 to 1364, so one comparison tells
  // them apart. Id 1324 is month 3 and id 1336 is day 3.
  if (id >= IDC_FIRST_DAY) {
    // The old button loses its mark before the new one gets it. In this order, pressing the same
    // button twice leaves it marked. A day outside 1 to 31 has no button to reset.
    if (day >= 1 && day <= 31) SetDlgItemText(IDC_FIRST_DAY + day - 1, daterules::DateButtonText(day, FALSE));
    day = id - IDC_FIRST_DAY + 1;
    SetDlgItemText(id, daterules::DateButtonText(day, TRUE));
  } else {
    if (month >= 1 && month <= 12) SetDlgItemText(IDC_FIRST_MONTH + month - 1, daterules::DateButtonText(month, FALSE));
    month = id - IDC_FIRST_MONTH + 1;
    SetDlgItemText(id, daterules::DateButtonText(month, TRUE));
  }
  UpdateDayButtons(month, day);
}

// Takes the clicks of all 43 month and day buttons, 1322 to 1364, in one place instead of one
// message map entry each.
BOOL CDateSelectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= IDC_FIRST_MONTH && id < IDC_FIRST_DAY + 31) {
    OnDateButton(static_cast<UINT>(id));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- clock -------------------------------------------------------------------------

namespace {
// Control ids count only within one dialog: 1322 is the calibration edit here and a month button
// in the date dialog.
constexpr int IDC_HOUR = 1321, IDC_MINUTE = 1325, IDC_SECOND = 1332, IDC_CALIBRATION = 1322;
constexpr int IDC_DATE_PLACE = 1160;
}  // namespace

BEGIN_MESSAGE_MAP(CSetClockDlg, CDialog)
  ON_BN_CLICKED(1067, &CSetClockDlg::OnWrite)
  ON_BN_CLICKED(1071, &CSetClockDlg::OnRead)
  ON_BN_CLICKED(1068, &CSetClockDlg::OnCurrentTime)
  ON_BN_CLICKED(1072, &CSetClockDlg::OnSet)
  ON_BN_CLICKED(1074, &CSetClockDlg::OnGet)
  ON_EN_CHANGE(IDC_HOUR, &CSetClockDlg::OnChangeHour)
  ON_EN_CHANGE(IDC_MINUTE, &CSetClockDlg::OnChangeMinute)
  ON_EN_CHANGE(IDC_SECOND, &CSetClockDlg::OnChangeSecond)
END_MESSAGE_MAP()

BOOL CSetClockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(u"Clock Setting/Calibration");
  TranslateOwnDialogTexts(this);
  PlaceDeviceDialog(this, -100, 2, -100);
  // The date control takes the place of a template control. Its callback copies the chosen date
  // and day of the week into the members; the time members are not touched, as they belong to the
  // edits.
  m_date.CreateInPlaceOf(this, IDC_DATE_PLACE, [this] {
    SYSTEMTIME st{};
    m_date.GetTime(st);
    m_nYear = st.wYear;
    m_nMonth = st.wMonth;
    m_nDay = st.wDay;
    m_nDayOfWeek = st.wDayOfWeek;
  });
  // The third field of SYSTEMTIME is the day of the week, so these are 1 January 2010 and 31
  // December 2036.
  SYSTEMTIME lower{2010, 1, 0, 1, 0, 0, 1, 0}, upper{2036, 12, 0, 31, 23, 59, 59, 0};
  m_date.SetRange(lower, upper);
  // Has to come before the spins, which start from the hour, minute and second it stores.
  OnCurrentTime();
  // The spins step their edits; the calibration is changed with its spin only.
  SetSpin(this, 1075, 0, 23, m_nHour);
  SetSpin(this, 1069, 0, 59, m_nMinute);
  SetSpin(this, 1070, 0, 59, m_nSecond);
  SetSpin(this, 1073, -30, 30, std::clamp(m_nCalibration, -30, 30));
  for (int id : {IDC_HOUR, IDC_MINUTE, IDC_SECOND})
    if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->LimitText(2);
  m_time.Attach(this, {IDC_HOUR, IDC_MINUTE, IDC_SECOND});
  return TRUE;
}

// Each range check directly follows the exchange of its own control, because a failed check
// returns the focus to the control exchanged last.
void CSetClockDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_HOUR, m_nHour);
  DDV_MinMaxInt(pDX, m_nHour, 0, 23);
  DDX_Text(pDX, IDC_MINUTE, m_nMinute);
  DDV_MinMaxInt(pDX, m_nMinute, 0, 59);
  DDX_Text(pDX, IDC_SECOND, m_nSecond);
  DDV_MinMaxInt(pDX, m_nSecond, 0, 59);
  DDX_Text(pDX, IDC_CALIBRATION, m_nCalibration);
  DDV_MinMaxInt(pDX, m_nCalibration, -30, 30);
}

// Checks the fields and closes the window but sends nothing; that is left to OnWrite and OnSet. A
// field out of range keeps the dialog open.
void CSetClockDlg::OnOK() {
  if (UpdateData(TRUE)) DestroyWindow();
}

void CSetClockDlg::OnWrite() {
  if (UpdateData(TRUE)) PostToMainWindow(OP_SETTINGS, SF_CLOCK_SET);
}
// Needs no UpdateData, since reading sends no field value; a wrong entry in an edit does not block
// the request.
void CSetClockDlg::OnRead() { PostToMainWindow(OP_SETTINGS, SF_CLOCK_READ); }
void CSetClockDlg::OnSet() {
  if (UpdateData(TRUE)) PostToMainWindow(OP_SETTINGS, SF_CALIBRATION_SET);
}
void CSetClockDlg::OnGet() { PostToMainWindow(OP_SETTINGS, SF_CALIBRATION_READ); }

void CSetClockDlg::OnCurrentTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  m_nYear = now.wYear;
  m_nMonth = now.wMonth;
  m_nDay = now.wDay;
  m_nDayOfWeek = now.wDayOfWeek;
  m_nHour = now.wHour;
  m_nMinute = now.wMinute;
  m_nSecond = now.wSecond;
  // The date control is not part of DoDataExchange, so it is set on its own; UpdateData then fills
  // the edits.
  m_date.SetTime(now);
  UpdateData(FALSE);
}

void CSetClockDlg::ShowReadValues() {
  // A read is only posted, so the dialog may have been closed before the answer is there.
  if (!m_hWnd) return;
  // The local time with the device's date and time put in; the day of the
  // week stays the local one.
  SYSTEMTIME st{};
  GetLocalTime(&st);
  st.wYear = static_cast<WORD>(m_nYear);
  st.wMonth = static_cast<WORD>(m_nMonth);
  st.wDay = static_cast<WORD>(m_nDay);
  st.wHour = static_cast<WORD>(m_nHour);
  st.wMinute = static_cast<WORD>(m_nMinute);
  st.wSecond = static_cast<WORD>(m_nSecond);
  m_date.SetTime(st);
  UpdateData(FALSE);
}

// Holds a time edit between 0 and maxValue while the user types: 75 minutes become 59, and an
// emptied edit becomes 0. The write raises the change handler again, which then finds a value in
// range and leaves it.
void CSetClockDlg::OnChangeTimeEdit(int nID, int maxValue) {
  BOOL empty = FALSE;
  const int v = EditNumber(this, nID, 0, &empty);
  const int corrected = std::clamp(v, 0, maxValue);
  if (empty || corrected != v) SetNumber(this, nID, corrected);
}

// ---- summer/winter time ------------------------------------------------------------

namespace {
constexpr int IDC_SW_ACTIVE = 1169, IDC_SW_RULE = 1208, IDC_SW_START_MONTH = 1161, IDC_SW_START_DAY = 1163;
constexpr int IDC_SW_END_MONTH = 1165, IDC_SW_END_DAY = 1167, IDC_SW_DIFF = 1170;
constexpr int kRuleFree = 6;
}  // namespace

BEGIN_MESSAGE_MAP(CSummerWinterTimeDlg, CDialog)
  ON_BN_CLICKED(IDC_SW_ACTIVE, &CSummerWinterTimeDlg::OnActive)
  ON_CBN_SELCHANGE(IDC_SW_RULE, &CSummerWinterTimeDlg::OnRuleChange)
  ON_EN_CHANGE(IDC_SW_START_MONTH, &CSummerWinterTimeDlg::OnStartMonth)
  ON_EN_CHANGE(IDC_SW_START_DAY, &CSummerWinterTimeDlg::OnStartDay)
  ON_EN_CHANGE(IDC_SW_END_MONTH, &CSummerWinterTimeDlg::OnEndMonth)
  ON_EN_CHANGE(IDC_SW_END_DAY, &CSummerWinterTimeDlg::OnEndDay)
  ON_EN_CHANGE(IDC_SW_DIFF, &CSummerWinterTimeDlg::OnTimeDiff)
  ON_BN_CLICKED(1322, &CSummerWinterTimeDlg::OnStartDate)
  ON_BN_CLICKED(1323, &CSummerWinterTimeDlg::OnEndDate)
END_MESSAGE_MAP()

BOOL CSummerWinterTimeDlg::OnInitDialog() {
  // Filling the edits and spins raises their change handlers; the flag keeps those from correcting
  // dates that are only half filled in.
  m_bCorrecting = TRUE;
  // The entries must be there before CDialog::OnInitDialog, whose data exchange selects one by
  // index.
  FillCombo(this, IDC_SW_RULE, 6604, kRuleFree + 1);
  if (m_nRule < 0 || m_nRule > kRuleFree) m_nRule = 0;
  // A device that never had a rule reports zeros: the dates start in range.
  m_nStartMonth = std::clamp(m_nStartMonth, 1, 12);
  m_nEndMonth = std::clamp(m_nEndMonth, 1, 12);
  // Needs the month already clamped, as its length is the limit: month 2 with day 30 starts as day
  // 28.
  m_nStartDay = std::clamp(m_nStartDay, 1, MonthLength(m_nStartMonth));
  m_nEndDay = std::clamp(m_nEndDay, 1, MonthLength(m_nEndMonth));
  m_nTimeDiff = std::clamp(m_nTimeDiff, 0, 180);
  CDialog::OnInitDialog();
  TranslateOwnDialogTexts(this);
  SetSpin(this, 1162, 1, 12, m_nStartMonth);
  // The day spin reaches 31 in any month; CorrectDate lowers a day the month does not have, so 31
  // in April becomes 30.
  SetSpin(this, 1164, 1, 31, m_nStartDay);
  SetSpin(this, 1166, 1, 12, m_nEndMonth);
  SetSpin(this, 1168, 1, 31, m_nEndDay);
  SetSpin(this, 1171, 0, 180, m_nTimeDiff);
  m_bCorrecting = FALSE;
  PlaceDeviceDialog(this, -100, 2, -100);
  for (int id : {IDC_SW_START_MONTH, IDC_SW_START_DAY, IDC_SW_END_MONTH, IDC_SW_END_DAY})
    if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->LimitText(2);
  m_start.Attach(this, {IDC_SW_START_MONTH, IDC_SW_START_DAY});
  m_end.Attach(this, {IDC_SW_END_MONTH, IDC_SW_END_DAY});
  if (auto* e = static_cast<CEdit*>(GetDlgItem(IDC_SW_DIFF))) e->LimitText(3);
  // Comes last because it reads the check box and the list as the data exchange has set them.
  ApplyRule();
  return TRUE;
}

// The day checks allow 31 whatever the month; the month's length is kept by CorrectDate while the
// user edits.
void CSummerWinterTimeDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_SW_ACTIVE, m_bActive);
  DDX_CBIndex(pDX, IDC_SW_RULE, m_nRule);
  DDX_Text(pDX, IDC_SW_START_DAY, m_nStartDay);
  DDV_MinMaxInt(pDX, m_nStartDay, 1, 31);
  DDX_Text(pDX, IDC_SW_START_MONTH, m_nStartMonth);
  DDV_MinMaxInt(pDX, m_nStartMonth, 1, 12);
  DDX_Text(pDX, IDC_SW_END_DAY, m_nEndDay);
  DDV_MinMaxInt(pDX, m_nEndDay, 1, 31);
  DDX_Text(pDX, IDC_SW_END_MONTH, m_nEndMonth);
  DDV_MinMaxInt(pDX, m_nEndMonth, 1, 12);
  DDX_Text(pDX, IDC_SW_DIFF, m_nTimeDiff);
  DDV_MinMaxInt(pDX, m_nTimeDiff, 0, 180);
}

// The date, its spins and buttons and the time difference can be edited only while the function is
// active and the last rule, index 6, is selected. A missing check box or list counts as off.
void CSummerWinterTimeDlg::ApplyRule() {
  auto* active = static_cast<CButton*>(GetDlgItem(IDC_SW_ACTIVE));
  CComboBox* rule = Combo(this, IDC_SW_RULE);
  const BOOL on = active && active->GetCheck() == BST_CHECKED && rule && rule->GetCurSel() == kRuleFree;
  for (int id : {IDC_SW_START_MONTH, 1162, IDC_SW_START_DAY, 1164, IDC_SW_END_MONTH, 1166, IDC_SW_END_DAY, 1168,
                 IDC_SW_DIFF, 1171, 1322, 1323})
    EnableControl(this, id, on);
}

void CSummerWinterTimeDlg::OnRuleChange() {
  if (CComboBox* rule = Combo(this, IDC_SW_RULE)) m_nRule = rule->GetCurSel();
  ApplyRule();
}

// Keeps a month and day pair valid while one of them is edited. bMonthChanged tells which edit
// raised the call; if that edit is empty it stays so, letting the user clear it and type anew.
// Changing the month to 2 lowers a day of 30 to 28, and typing day 31 in month 4 gives 30.
void CSummerWinterTimeDlg::CorrectDate(int nMonthID, int nDayID, BOOL bMonthChanged) {
  if (m_bCorrecting) return;
  m_bCorrecting = TRUE;
  BOOL empty = FALSE;
  int month = EditNumber(this, nMonthID, 1, &empty);
  const int correctedMonth = std::clamp(month, 1, 12);
  if (bMonthChanged && !empty && correctedMonth != month) SetNumber(this, nMonthID, correctedMonth);
  // From here on the month is within 1 to 12 even if the edit is empty, so the month length is
  // meaningful.
  month = correctedMonth;
  const int day = EditNumber(this, nDayID, 1, &empty);
  const int correctedDay = std::clamp(day, 1, MonthLength(month));
  // After a month change the day is rewritten only when it is too large. An empty day reads as 1
  // and so stays empty.
  if ((!bMonthChanged && !empty && correctedDay != day) || (bMonthChanged && day > MonthLength(month)))
    SetNumber(this, nDayID, correctedDay);
  m_bCorrecting = FALSE;
}

void CSummerWinterTimeDlg::OnTimeDiff() {
  if (m_bCorrecting) return;
  BOOL empty = FALSE;
  const int v = EditNumber(this, IDC_SW_DIFF, 0, &empty);
  // An empty edit is left for the user to fill, and 200 becomes 180.
  if (!empty && std::clamp(v, 0, 180) != v) SetNumber(this, IDC_SW_DIFF, std::clamp(v, 0, 180));
}

// Starts the date dialog with the dates in the edits and copies the choice back only after OK, so
// Cancel changes nothing.
void CSummerWinterTimeDlg::SelectDate(BOOL bStart) {
  const int monthID = bStart ? IDC_SW_START_MONTH : IDC_SW_END_MONTH;
  const int dayID = bStart ? IDC_SW_START_DAY : IDC_SW_END_DAY;
  CDateSelectDlg dlg(this);
  dlg.m_bFirstDate = bStart;
  dlg.m_bAllowDay29 = FALSE;
  // References into the dialog's own members: the buttons change them during DoModal, and
  // afterwards they hold the choice.
  int& month = bStart ? dlg.m_nMonth1 : dlg.m_nMonth2;
  int& day = bStart ? dlg.m_nDay1 : dlg.m_nDay2;
  month = std::clamp(EditNumber(this, monthID, 1), 1, 12);
  // The limit is 31 and not the month's length; for an impossible pair the dialog disables OK
  // until the user picks a valid one.
  day = std::clamp(EditNumber(this, dayID, 1), 1, 31);
  if (dlg.DoModal() != IDOK) return;
  // The month is written first, so that the day is judged by the new month. The other way round,
  // 31 May chosen over an April date would be cut to 30.
  SetNumber(this, monthID, month);
  SetNumber(this, dayID, day);
}

void CSummerWinterTimeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  PostToMainWindow(OP_SETTINGS, SF_SUMMER_WINTER_WRITE);
  // UpdateData has already copied the fields into the members, so the window can go before the
  // posted message is handled.
  DestroyWindow();
}

// ---- WiFi module -------------------------------------------------------------------

namespace {
constexpr int IDC_WIFI_MODE = 1317, IDC_WIFI_ENCRYPT = 1232, IDC_WIFI_SSID = 1448, IDC_WIFI_PASSWORD = 1162;
constexpr int IDC_WIFI_CHANNEL = 1449, IDC_WIFI_POWER = 1209, IDC_WIFI_ID = 1163, IDC_WIFI_DHCP = 1451;
constexpr int IDC_WIFI_FIXED = 1457, IDC_WIFI_IP = 1444, IDC_WIFI_MASK = 1445, IDC_WIFI_LOCAL = 1164;
constexpr int IDC_WIFI_REMOTE = 1166, IDC_WIFI_MAC = 1165, IDC_WIFI_PORT_GROUP = 1450;
}  // namespace

BEGIN_MESSAGE_MAP(CWifiSetupDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_WIFI_MODE, &CWifiSetupDlg::OnModeChange)
  ON_BN_CLICKED(IDC_WIFI_DHCP, &CWifiSetupDlg::OnDhcp)
  ON_BN_CLICKED(IDC_WIFI_FIXED, &CWifiSetupDlg::OnIpAddress)
  ON_EN_CHANGE(IDC_WIFI_SSID, &CWifiSetupDlg::OnChangeSsid)
  ON_EN_CHANGE(IDC_WIFI_PASSWORD, &CWifiSetupDlg::OnChangePassword)
END_MESSAGE_MAP()

BOOL CWifiSetupDlg::OnInitDialog() {
  // The data exchange writes the SSID and password edits, and without the flag the character
  // filter would run on them during the start.
  m_bFiltering = TRUE;
  // The lists are filled before the base call, because its data exchange selects their entries by
  // index. The members are brought into range for the same reason.
  FillCombo(this, IDC_WIFI_MODE, 6611, 5);
  FillNumberCombo(this, IDC_WIFI_CHANNEL, 0, 13);
  FillNumberCombo(this, IDC_WIFI_POWER, 0, 12);
  if (m_nDeviceMode < 0 || m_nDeviceMode > 4) m_nDeviceMode = 0;
  if (m_nChannel < 0 || m_nChannel > 13) m_nChannel = 0;
  if (m_nTxPower < 0 || m_nTxPower > 12) m_nTxPower = 0;
  m_ip.Attach(this, IDC_WIFI_IP);
  m_mask.Attach(this, IDC_WIFI_MASK);
  CDialog::OnInitDialog();
  TranslateOwnDialogTexts(this);
  m_bFiltering = FALSE;
  m_ip.SetAddress(m_abyIp[0], m_abyIp[1], m_abyIp[2], m_abyIp[3]);
  m_mask.SetAddress(m_abyMask[0], m_abyMask[1], m_abyMask[2], m_abyMask[3]);
  PlaceDeviceDialog(this, -100, 6, 0);
  // Called like a click, so that the buttons, the address fields and m_nAddressMode agree from the
  // start.
  if (m_nAddressMode == 1) OnIpAddress(); else OnDhcp();
  ApplyModeRule();
  const CString ports = CString::Formatted(UiString(376).GetString(), 1, 65535);
  AddTips(this, m_tip, {{IDC_WIFI_SSID, UiString(6624)},
                        {IDC_WIFI_PASSWORD, UiString(6625)},
                        {IDC_WIFI_ID, UiString(6626)},
                        {IDC_WIFI_LOCAL, ports},
                        {IDC_WIFI_REMOTE, ports}});
  return TRUE;
}

BOOL CWifiSetupDlg::PreTranslateMessage(MSG* pMsg) {
  // A message consumed by the first call does not reach the base class.
  return WifiPreTranslate(this, m_tip, pMsg) || CDialog::PreTranslateMessage(pMsg);
}

void CWifiSetupDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, IDC_WIFI_MODE, m_nDeviceMode);
  DDX_Check(pDX, IDC_WIFI_ENCRYPT, m_bEncryption);
  DDX_Text(pDX, IDC_WIFI_SSID, m_strSSID);
  DDV_MaxChars(pDX, m_strSSID, 32);
  DDX_Text(pDX, IDC_WIFI_PASSWORD, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, 64);
  DDX_CBIndex(pDX, IDC_WIFI_CHANNEL, m_nChannel);
  DDX_CBIndex(pDX, IDC_WIFI_POWER, m_nTxPower);
  DDX_Text(pDX, IDC_WIFI_ID, m_nDeviceId);
  DDX_Text(pDX, IDC_WIFI_LOCAL, m_nLocalPort);
  DDV_MinMaxInt(pDX, m_nLocalPort, 1, 65535);
  DDX_Text(pDX, IDC_WIFI_REMOTE, m_nRemotePort);
  DDV_MinMaxInt(pDX, m_nRemotePort, 1, 65535);
  DDX_Text(pDX, IDC_WIFI_MAC, m_strMac);
}

// Fits the dialog to the selected mode. Modes 3 and 4 show the address and port controls, mode 0
// disables the device id, and the id is then brought into the range of the mode.
void CWifiSetupDlg::ApplyModeRule() {
  const int mode = Combo(this, IDC_WIFI_MODE) ? Combo(this, IDC_WIFI_MODE)->GetCurSel() : 0;
  const BOOL addressed = mode == 3 || mode == 4;
  EnableControl(this, IDC_WIFI_ID, mode != 0);
  // The address and port controls go with their labels.
  for (int id : {IDC_WIFI_DHCP, IDC_WIFI_FIXED, IDC_WIFI_IP, IDC_WIFI_MASK, IDC_WIFI_PORT_GROUP, IDC_WIFI_LOCAL,
                 IDC_WIFI_REMOTE, 1446, 1447, 1452, 1453})
    ShowControl(this, id, addressed);
  int id = EditNumber(this, IDC_WIFI_ID, 0);
  if (mode == 0) {
    id = 0;
  } else if (mode <= 2) {
    // Modes 1 and 2 allow ids 1 to 7, the higher ones 1 to 255. An id of 200 therefore stays in
    // mode 3 but becomes 1 on a change to mode 1.
    if (id < 1 || id > 7) id = 1;
  } else if (id < 1 || id > 255) {
    id = 1;
  }
  m_nDeviceId = id;
  SetNumber(this, IDC_WIFI_ID, id);
}

void CWifiSetupDlg::OnModeChange() { ApplyModeRule(); }

void CWifiSetupDlg::OnDhcp() {
  m_nAddressMode = 0;
  // Both buttons are set by hand, because OnInitDialog also calls this without a click.
  if (auto* b = static_cast<CButton*>(GetDlgItem(IDC_WIFI_DHCP))) b->SetCheck(BST_CHECKED);
  if (auto* b = static_cast<CButton*>(GetDlgItem(IDC_WIFI_FIXED))) b->SetCheck(BST_UNCHECKED);
  m_ip.EnableWindow(FALSE);
  m_mask.EnableWindow(FALSE);
}

void CWifiSetupDlg::OnIpAddress() {
  m_nAddressMode = 1;
  if (auto* b = static_cast<CButton*>(GetDlgItem(IDC_WIFI_FIXED))) b->SetCheck(BST_CHECKED);
  if (auto* b = static_cast<CButton*>(GetDlgItem(IDC_WIFI_DHCP))) b->SetCheck(BST_UNCHECKED);
  m_ip.EnableWindow(TRUE);
  m_mask.EnableWindow(TRUE);
}

void CWifiSetupDlg::FilterCharacters(int nID, BOOL bKeyDigits) { FilterDeviceText(this, nID, bKeyDigits, m_bFiltering); }

void CWifiSetupDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Returns nothing, so "return refuse(...)" shows the message, moves the focus and leaves OnOK in
  // one statement, with the dialog still open.
  auto refuse = [this](const CString& text, int nID) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    if (CWnd* w = GetDlgItem(nID)) GotoDlgCtrl(w);
  };
  if (m_strSSID.IsEmpty()) return refuse(UiString(6628), IDC_WIFI_SSID);
  if (m_bEncryption && m_strPassword.GetLength() < 8) return refuse(UiString(6629), IDC_WIFI_PASSWORD);
  // The same limits as in ApplyModeRule, tested again because an id typed after the last mode
  // change has not passed through it. 0 means that the mode has no id to check.
  const int maxId = m_nDeviceMode == 1 || m_nDeviceMode == 2 ? 7 : m_nDeviceMode >= 3 ? 255 : 0;
  if (maxId > 0 && (m_nDeviceId < 1 || m_nDeviceId > maxId)) {
    return refuse(CString::Formatted(UiString(6630).GetString(), 1, maxId), IDC_WIFI_ID);
  }
  // The address controls are not part of DoDataExchange. They are read only after the checks, so a
  // refused OK leaves the stored addresses as they were.
  m_ip.GetAddress(m_abyIp[0], m_abyIp[1], m_abyIp[2], m_abyIp[3]);
  m_mask.GetAddress(m_abyMask[0], m_abyMask[1], m_abyMask[2], m_abyMask[3]);
  PostToMainWindow(OP_SETTINGS, SF_WIFI_WRITE);
  DestroyWindow();
}

// ---- remote-control WiFi -----------------------------------------------------------

namespace {
constexpr int IDC_RW_LED = 1210, IDC_RW_ON = 1164, IDC_RW_OFF = 1166, IDC_RW_SLEEP = 1211, IDC_RW_KEY = 1167;
constexpr int IDC_RW_RESET = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CRemoteWifiDlg, CDialog)
  ON_BN_CLICKED(IDC_RW_RESET, &CRemoteWifiDlg::OnFactoryReset)
  ON_EN_CHANGE(IDC_WIFI_SSID, &CRemoteWifiDlg::OnChangeSsid)
  ON_EN_CHANGE(IDC_WIFI_PASSWORD, &CRemoteWifiDlg::OnChangePassword)
  ON_EN_CHANGE(IDC_RW_KEY, &CRemoteWifiDlg::OnChangeKey)
END_MESSAGE_MAP()

BOOL CRemoteWifiDlg::OnInitDialog() {
  // Holds off the character filter while the data exchange fills the text edits.
  m_bFiltering = TRUE;
  FillNumberCombo(this, IDC_WIFI_POWER, 1, 12);
  // Two texts from 6622 and six from 6616 make the valid indices 0 to 1 and 0 to 5, which the
  // checks below enforce.
  FillCombo(this, IDC_RW_LED, 6622, 2);
  FillCombo(this, IDC_RW_SLEEP, 6616, 6);
  if (m_nTxPower < 0 || m_nTxPower > 12) m_nTxPower = 0;
  if (m_nLedMode < 0 || m_nLedMode > 1) m_nLedMode = 0;
  if (m_nSleepMode < 0 || m_nSleepMode > 5) m_nSleepMode = 0;
  CDialog::OnInitDialog();
  TranslateOwnDialogTexts(this);
  m_bFiltering = FALSE;
  // The list is hidden but still filled and exchanged, so m_nLedMode keeps its value through OK.
  ShowControl(this, IDC_RW_LED, FALSE);
  PlaceDeviceDialog(this, -100, 6, 0);
  AddTips(this, m_tip, {{IDC_WIFI_SSID, UiString(6624)},
                        {IDC_WIFI_PASSWORD, UiString(6625)},
                        {IDC_WIFI_ID, u"1 - 7"},
                        {IDC_RW_ON, u"10 - 9999"},
                        {IDC_RW_OFF, u"10 - 9999"},
                        {IDC_RW_KEY, UiString(6627)}});
  return TRUE;
}

BOOL CRemoteWifiDlg::PreTranslateMessage(MSG* pMsg) {
  return WifiPreTranslate(this, m_tip, pMsg) || CDialog::PreTranslateMessage(pMsg);
}

void CRemoteWifiDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_WIFI_SSID, m_strSSID);
  DDV_MaxChars(pDX, m_strSSID, 32);
  DDX_Text(pDX, IDC_WIFI_PASSWORD, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, 64);
  DDX_Text(pDX, IDC_WIFI_ID, m_nDeviceId);
  DDV_MinMaxInt(pDX, m_nDeviceId, 1, 7);
  DDX_CBIndex(pDX, IDC_WIFI_POWER, m_nTxPower);
  DDX_CBIndex(pDX, IDC_RW_LED, m_nLedMode);
  DDX_Text(pDX, IDC_RW_ON, m_nOnTime);
  DDV_MinMaxInt(pDX, m_nOnTime, 10, 9999);
  DDX_Text(pDX, IDC_RW_OFF, m_nOffTime);
  DDV_MinMaxInt(pDX, m_nOffTime, 10, 9999);
  DDX_CBIndex(pDX, IDC_RW_SLEEP, m_nSleepMode);
  DDX_Text(pDX, IDC_RW_KEY, m_strKeyPassword);
  DDV_MaxChars(pDX, m_strKeyPassword, 6);
  DDX_Text(pDX, IDC_WIFI_MAC, m_strMac);
}

void CRemoteWifiDlg::OnOK() {
  // Numeric ranges and text lengths are checked in DoDataExchange, which leaves only the empty
  // SSID to test here.
  if (!UpdateData(TRUE)) return;
  if (m_strSSID.IsEmpty()) {
    AfxMessageBox(UiString(6628), MB_ICONEXCLAMATION);
    if (CWnd* w = GetDlgItem(IDC_WIFI_SSID)) GotoDlgCtrl(w);
    return;
  }
  // Unlike in CWifiSetupDlg::OnOK the window stays open after the request.
  PostToMainWindow(OP_SETTINGS, SF_REMOTE_WIFI_WRITE);
}

void CRemoteWifiDlg::OnFactoryReset() {
  if (AfxMessageBox(UiString(6631), MB_YESNO) != IDYES) return;
  // Sent and not posted, so the main window has handled the reset before this dialog is destroyed.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_DEVICE_TRANSFER, OP_REMOTE_WIFI_RESET, 0);
  DestroyWindow();
}

// One flag serves the text edits of this dialog together, so while one is being shortened no other
// is filtered.
void CRemoteWifiDlg::OnChangeText(int nID, BOOL bKeyDigits) { FilterDeviceText(this, nID, bKeyDigits, m_bFiltering); }
