/*
 * Lets a weekly timer with three cams be edited on one general page and three cam pages, with the
 * general page speaking to the block for all of them. Its CopyFromBlock hands each cam page its
 * cam, and CopyToBlock or NewRecord gathers them again. Pulse Output reaches the cam pages in two
 * ways: a page being initialised reads it through m_pGeneral, and a page already created receives
 * it as a PSM_QUERYSIBLINGS message. Weekdays are held Monday first on the pages and pass through
 * BlockDayOfPageDay whenever they go to or from the block's order.
 */
#include "pages/WeeklyPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CWeeklyCams1, CBlockPage)
IMPLEMENT_DYNAMIC(CWeeklyGeneral, CBlockPage)

namespace {

constexpr WORD kPulseOutputKey = 45601;   // "Pulse Output"
constexpr WORD kWeekdayKey = 45602;       // "Weekday"
constexpr WORD kDisableKey = 45603;       // "Disable"
// The day names have consecutive keys, and TranslateControls adds the page's day index: Monday is
// 159 + 0 and Sunday 159 + 6 = 165.
constexpr WORD kFirstDayKey = 159;        // "Monday" .. 165 "Sunday"

}  // namespace

// ---- cam pages -------------------------------------------------------------------------

CWeeklyCams1::CWeeklyCams1() : CBlockPage(IDD_WEEKLY_CAMS_PAGE) {}

void CWeeklyCams1::DoDataExchange(CDataExchange* pDX) {
  // The seven boxes need consecutive control IDs in the order of m_bWeekday, from IDC_MONDAY + 0
  // to IDC_MONDAY + 6. OnCommand tests for a weekday click by the same range.
  for (int k = 0; k < pagerules::kDaysPerWeek; ++k) DDX_Check(pDX, static_cast<int>(IDC_MONDAY) + k, m_bWeekday[k]);
  DDX_Text(pDX, IDC_ON_HOUR, m_nOnHour);
  DDX_Text(pDX, IDC_ON_MINUTE, m_nOnMinute);
  DDX_Check(pDX, IDC_DISABLE_ON, m_bOnDisable);
  DDX_Text(pDX, IDC_OFF_HOUR, m_nOffHour);
  DDX_Text(pDX, IDC_OFF_MINUTE, m_nOffMinute);
  DDX_Check(pDX, IDC_DISABLE_OFF, m_bOffDisable);
}

BOOL CWeeklyCams1::OnInitDialog() {
  // The base call comes first so that the controls show the members before they are limited and
  // enabled below.
  CBlockPage::OnInitDialog();
  SetDlgItemText(IDC_ON_SEPARATOR, u":");
  SetDlgItemText(IDC_OFF_SEPARATOR, u":");
  for (UINT nID : {IDC_ON_HOUR_SPIN, IDC_OFF_HOUR_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(0, pagerules::kMaxHour);
  for (UINT nID : {IDC_ON_MINUTE_SPIN, IDC_OFF_MINUTE_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(0, pagerules::kMaxMinute);
  // The text limit is the number of digits in the largest minute, and the hour edits share it. A
  // maximum of 59 would give two characters.
  for (UINT nID : {IDC_ON_HOUR, IDC_ON_MINUTE, IDC_OFF_HOUR, IDC_OFF_MINUTE})
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID))))
      p->LimitText(CString::Formatted(u"%d", pagerules::kMaxMinute).GetLength());
  AttachParts({IDC_ON_HOUR, IDC_ON_MINUTE});
  AttachParts({IDC_OFF_HOUR, IDC_OFF_MINUTE});
  CFenraDoc* pDoc = GetDoc();
  // Pulse Output counts only for the newer series, and a page without a document is treated as
  // newer. This page may be created long after the box was clicked, so the state is taken from the
  // General page's member; with no General page it is off.
  const BOOL bPulse = (!pDoc || pDoc->IsNewerSeries()) && m_pGeneral && m_pGeneral->m_bPulseOutput;
  EnableOffTime(bPulse);
  EnableOnTime();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip()) {
    AddRangeTip(IDC_ON_HOUR, 0, pagerules::kMaxHour);
    AddRangeTip(IDC_OFF_HOUR, 0, pagerules::kMaxHour);
    AddRangeTip(IDC_ON_MINUTE, 0, pagerules::kMaxMinute);
    AddRangeTip(IDC_OFF_MINUTE, 0, pagerules::kMaxMinute);
  }
  // The sheet translates its family page only: the cam pages do it here.
  TranslateControls();
  return TRUE;
}

void CWeeklyCams1::TranslateControls() {
  TranslateControl(this, IDC_WEEKDAY_GROUP, kWeekdayKey);
  for (int k = 0; k < pagerules::kDaysPerWeek; ++k)
    TranslateControl(this, IDC_MONDAY + static_cast<UINT>(k), static_cast<WORD>(kFirstDayKey + k));
  TranslateControl(this, IDC_ON_TIME_GROUP, 150);
  TranslateControl(this, IDC_OFF_TIME_GROUP, 151);
  TranslateControl(this, IDC_DISABLE_ON, kDisableKey);
  TranslateControl(this, IDC_DISABLE_OFF, kDisableKey);
}

void CWeeklyCams1::EnableOnTime() {
  EnableIds({IDC_ON_HOUR, IDC_ON_HOUR_SPIN, IDC_ON_MINUTE, IDC_ON_MINUTE_SPIN}, !m_bOnDisable);
}

// The rule decides two things apart: whether the Disable box can be used and whether the off time
// can be edited. Both the first display and a later change of Pulse Output come through here, so
// m_bOffDisable must be current before the call.
void CWeeklyCams1::EnableOffTime(BOOL bPulseOutput) {
  const pagerules::OffTimeEnabling e = pagerules::OffTimeEnablingOf(bPulseOutput, m_bOffDisable);
  EnableIds({IDC_DISABLE_OFF}, e.bDisableBox);
  EnableIds({IDC_OFF_HOUR, IDC_OFF_HOUR_SPIN, IDC_OFF_MINUTE, IDC_OFF_MINUTE_SPIN}, e.bEdits);
}

void CWeeklyCams1::HoldTyped(UINT nID, int (*hold)(int)) {
  CWnd* p = GetDlgItem(static_cast<int>(nID));
  if (!p) return;
  // Corrects the text while it is being typed. It is replaced only when the number itself changes,
  // so 07 stays as typed if the rule accepts 7. SetWindowText raises EN_UPDATE again and re-enters
  // this method; that ends because the held number is one the rule leaves alone, which any new
  // hold function must also ensure.
  const int nTyped = TextToInt(p->GetWindowText());
  const int nHeld = hold(nTyped);
  if (nHeld != nTyped) p->SetWindowText(CString::Formatted(u"%d", nHeld));
}

BOOL CWeeklyCams1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_DISABLE_ON) {
    // The member is flipped, not read back from the box, so the two must agree when the page
    // opens; the first exchange sees to that. The edits are then enabled from the new value.
    m_bOnDisable = !m_bOnDisable;
    EnableOnTime();
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_DISABLE_OFF) {
    m_bOffDisable = !m_bOffDisable;
    EnableIds({IDC_OFF_HOUR, IDC_OFF_HOUR_SPIN, IDC_OFF_MINUTE, IDC_OFF_MINUTE_SPIN}, !m_bOffDisable);
    SetModified(TRUE);
    return TRUE;
  }
  // EN_UPDATE comes before EN_CHANGE for the same keystroke, so the number is held first and the
  // page is marked modified afterwards. These notifications still go on to the base class, unlike
  // the two Disable clicks above.
  if (nCode == EN_UPDATE && (nID == IDC_ON_HOUR || nID == IDC_OFF_HOUR)) HoldTyped(nID, pagerules::HoldHour);
  if (nCode == EN_UPDATE && (nID == IDC_ON_MINUTE || nID == IDC_OFF_MINUTE)) HoldTyped(nID, pagerules::HoldMinute);
  if ((nCode == BN_CLICKED && nID >= IDC_MONDAY && nID < IDC_MONDAY + pagerules::kDaysPerWeek) ||
      (nCode == EN_CHANGE && (nID == IDC_ON_HOUR || nID == IDC_ON_MINUTE || nID == IDC_OFF_HOUR || nID == IDC_OFF_MINUTE)))
    SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

LRESULT CWeeklyCams1::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PSM_QUERYSIBLINGS) {
    // Pulse Output changed on the General page; every cam page hears it.
    EnableOffTime(wParam != 0);
    // Zero lets the property sheet pass the message on to the next page. A nonzero result would
    // end the round and leave later cam pages with the old state.
    return 0;
  }
  return CBlockPage::WindowProc(message, wParam, lParam);
}

void CWeeklyCams1::CopyCamFrom(const CBlockTime& b, int nCam) {
  // k counts the page's days from Monday and selects the box; the converted index selects the
  // block's day. CopyCamTo and NewRecord use the same conversion, so a day returns to the place it
  // came from.
  for (int k = 0; k < pagerules::kDaysPerWeek; ++k) m_bWeekday[k] = b.m_nCamDays[nCam][pagerules::BlockDayOfPageDay(k)] != 0;
  // In the on and off arrays, element 0 is the hour and element 1 the minute: 06:30 is held as 6
  // and 30.
  m_nOnHour = b.m_nCamOn[nCam][0];
  m_nOnMinute = b.m_nCamOn[nCam][1];
  m_bOnDisable = b.m_bCamOnDisabled[nCam];
  m_nOffHour = b.m_nCamOff[nCam][0];
  m_nOffMinute = b.m_nCamOff[nCam][1];
  m_bOffDisable = b.m_bCamOffDisabled[nCam];
}

void CWeeklyCams1::CopyCamTo(CBlockTime& b, int nCam) const {
  for (int k = 0; k < pagerules::kDaysPerWeek; ++k) b.m_nCamDays[nCam][pagerules::BlockDayOfPageDay(k)] = m_bWeekday[k];
  b.m_nCamOn[nCam][0] = m_nOnHour;
  b.m_nCamOn[nCam][1] = m_nOnMinute;
  b.m_bCamOnDisabled[nCam] = m_bOnDisable;
  b.m_nCamOff[nCam][0] = m_nOffHour;
  b.m_nCamOff[nCam][1] = m_nOffMinute;
  b.m_bCamOffDisabled[nCam] = m_bOffDisable;
}

// ---- General page ----------------------------------------------------------------------

CWeeklyGeneral::CWeeklyGeneral() : CBlockPage(IDD_WEEKLY_GENERAL_PAGE) {}

void CWeeklyGeneral::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PULSE_OUTPUT, m_bPulseOutput);
}

BOOL CWeeklyGeneral::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  CFenraDoc* pDoc = GetDoc();
  // The box is hidden for the older series, by the same test with which the cam pages ignore its
  // state.
  ShowIds({IDC_PULSE_OUTPUT}, !pDoc || pDoc->IsNewerSeries());
  return TRUE;
}

void CWeeklyGeneral::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_PROTECTION});
  TranslateControl(this, IDC_PULSE_OUTPUT, kPulseOutputKey);
}

BOOL CWeeklyGeneral::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_PULSE_OUTPUT) {
    OnPulseOutput();
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_PROTECTION) SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

void CWeeklyGeneral::OnPulseOutput() {
  auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_PULSE_OUTPUT));
  // The member is set before the siblings are asked. Pages already created take the state from the
  // message, and those created later read this member in their OnInitDialog.
  m_bPulseOutput = pBox && pBox->GetCheck() == BST_CHECKED;
  QuerySiblings(static_cast<WPARAM>(m_bPulseOutput), 0);
  SetModified(TRUE);
}

void CWeeklyGeneral::CopyFromBlock(CBlockObj& b) {
  m_bProtection = Param3(b);
  m_bPulseOutput = Param16(b);
  // A block that is not a CBlockTime gives null, and then just the two common parameters are
  // loaded. The same holds when writing back in CopyToBlock.
  auto* pTime = dynamic_cast<CBlockTime*>(&b);
  for (int i = 0; i < kWeeklyCams; ++i)
    if (m_pCams[i] && pTime) {
      m_pCams[i]->CopyCamFrom(*pTime, i);
      // The cam pages do not load from the block themselves, so the General page also passes them
      // the block's number and type.
      m_pCams[i]->m_nBlockId = b.m_nId;
      m_pCams[i]->m_nBlockType = b.m_nType;
    }
}

void CWeeklyGeneral::CopyToBlock(CBlockObj& b) {
  Param3(b) = m_bProtection;
  Param16(b) = m_bPulseOutput;
  auto* pTime = dynamic_cast<CBlockTime*>(&b);
  for (int i = 0; i < kWeeklyCams; ++i)
    if (m_pCams[i] && pTime) m_pCams[i]->CopyCamTo(*pTime, i);
}

std::unique_ptr<CPageRecord> CWeeklyGeneral::NewRecord() {
  auto r = std::make_unique<CWeeklyRecord>();
  r->nProtection = m_bProtection;
  r->nPulseOutput = m_bPulseOutput;
  for (int i = 0; i < kWeeklyCams; ++i) {
    const CWeeklyCams1* c = m_pCams[i];
    // A cam without a page keeps the zeros with which the record starts.
    if (!c) continue;
    for (int k = 0; k < pagerules::kDaysPerWeek; ++k) r->nDays[i][pagerules::BlockDayOfPageDay(k)] = c->m_bWeekday[k];
    r->nOn[i][0] = c->m_nOnHour;
    r->nOn[i][1] = c->m_nOnMinute;
    r->nOnDisabled[i] = c->m_bOnDisable;
    r->nOff[i][0] = c->m_nOffHour;
    r->nOff[i][1] = c->m_nOffMinute;
    r->nOffDisabled[i] = c->m_bOffDisable;
  }
  return r;
}

BOOL CWeeklyRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockWT*>(&b) != nullptr; }

void CWeeklyRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  // The cast is unchecked and relies on the block being one that FitsBlock accepts, a CBlockWT.
  auto& t = static_cast<CBlockTime&>(b);
  Param3(b) = nProtection;
  Param16(b) = nPulseOutput;
  for (int i = 0; i < kWeeklyCams; ++i) {
    // The days are copied straight across because NewRecord has already put them into the block's
    // order; converting here again would shift them.
    for (int d = 0; d < pagerules::kDaysPerWeek; ++d) t.m_nCamDays[i][d] = nDays[i][d];
    t.m_nCamOn[i][0] = nOn[i][0];
    t.m_nCamOn[i][1] = nOn[i][1];
    t.m_bCamOnDisabled[i] = nOnDisabled[i];
    t.m_nCamOff[i][0] = nOff[i][0];
    t.m_nCamOff[i][1] = nOff[i][1];
    t.m_bCamOffDisabled[i] = nOffDisabled[i];
  }
}
