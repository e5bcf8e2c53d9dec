/*
 * Edits the three times of a stairway lighting block and writes them back either straight into the
 * block or through a live record. The page loads its fields from the block, lets T's time index
 * govern the pre-warning times T! and T!L, and ends each change of that index or of a reference in
 * OnStandardValues, which refills and locks the two times or frees them. T! and T!L sit side by
 * side in m_time from m_nWarnField on, and much of the page code relies on that. The record
 * repeats the standard-values test on the block itself, after all its fields have been stored.
 */
#include "pages/StairwayPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "pages/core/PageRules.h"
#include "pages/core/StairwayRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CSpecialPar3, CTimeFieldPage)

namespace {

// Index 0 is T, 1 is T! and 2 is T!L; ApplyFields depends on this order when it pairs the entries
// with its three references.
const TimeBlockFields& FieldAt(int i) { return TimeFieldsOf(BLOCK_TYPE_SLS)[static_cast<size_t>(i)]; }

constexpr WORD kReferenceKey = 1547;    // "Reference" in the Chinese map
constexpr WORD kStdWarningKey = 45301;  // "Use standard values for the pre-warning"

}  // namespace

// Works on the block and not on the record's members, so it gives the right answer only once
// ApplyFields has stored everything. It can set the flag but never clears it: a flag already set,
// or a reference in slot 2 (T!) or 3 (T!L), ends it at once.
void CStairwayRecord::MarkStandardWarning(CBlockObj& b) const {
  if (ParamArr(b, 4) != 0 || b.m_pRefBlock[2] || b.m_pRefBlock[3]) return;
  // With T referenced (slot 1) the index is the unit of the referenced value, otherwise T's own
  // time base. This is the same choice that TimeIndex makes on the page.
  const int nIndex = b.m_pRefBlock[1] ? Param15(b) : ParamArr(b, 2);
  const pagerules::StandardWarning std = StandardOf(nIndex);
  if (pagerules::IsWarning(std, ParamArr(b, 5), ParamArr(b, 6), ParamArr(b, 7), ParamArr(b, 8))) ParamArr(b, 4) = 1;
}

// The page has a StandardOf of its own with the same result. A derived page with other standard
// values needs both overridden, or the record would mark blocks by another rule than the one the
// page shows.
pagerules::StandardWarning CStairwayRecord::StandardOf(int nIndex) const { return pagerules::StandardWarningOf(nIndex); }

pagerules::StandardWarning CSpecialPar3::StandardOf(int nIndex) const { return pagerules::StandardWarningOf(nIndex); }

const TimeBlockFields& CSpecialPar3::FieldOf(int i) const { return FieldAt(i); }

// The zeros in the second and third lists stand where T has its base and unit combos. T! and T!L
// have neither, which is why GoverningSelection sends them to T's index.
CSpecialPar3::CSpecialPar3()
    : CSpecialPar3(IDD_STAIRWAY_PAGE,
                   {{IDC_SLS_T_GROUP, IDC_SLS_T_MAJOR, 1018, 1186, IDC_SLS_T_MINOR, 1020, IDC_SLS_T_BASE,
                     IDC_SLS_T_REFERENCE, IDC_SLS_T_UNIT, IDC_SLS_T_BLOCK, 0},
                    {1013, IDC_WARN_MAJOR, IDC_WARN_SPIN_MAJOR, 1185, IDC_WARN_MINOR, IDC_WARN_SPIN_MINOR, 0,
                     IDC_WARN_REFERENCE, 0, IDC_WARN_BLOCK, 0},
                    {1031, IDC_PERIOD_MAJOR, IDC_PERIOD_SPIN_MAJOR, 1187, IDC_PERIOD_MINOR, IDC_PERIOD_SPIN_MINOR, 0,
                     IDC_PERIOD_REFERENCE, 0, IDC_PERIOD_BLOCK, 0}},
                   1) {
  m_afterFieldTabIds[0] = {IDC_STD_WARNING};
}

CSpecialPar3::CSpecialPar3(UINT nIDTemplate, std::initializer_list<TimeFieldIds> fields, int nWarnField)
    : CTimeFieldPage(nIDTemplate, fields), m_nWarnField(nWarnField) {
  m_tailTabIds = {IDC_RETENTIVITY, IDC_PROTECTION};
  m_bRefillBaseOnToggle = FALSE;
  m_bDropRefsNotOffered = TRUE;
  m_nValueBox = ValueBox::Low;
}

void CSpecialPar3::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_STD_WARNING, m_bStdWarning);
  CTimeFieldPage::DoDataExchange(pDX);
}

BOOL CSpecialPar3::OnInitDialog() {
  CTimeFieldPage::OnInitDialog();
  // The block lists of T! and T!L end before their unit labels, which name
  // the referenced value's unit.
  const UINT kLabels[2] = {IDC_WARN_UNIT_LABEL, IDC_PERIOD_UNIT_LABEL};
  for (int k = 0; k < 2; ++k) {
    CComboBox& cb = m_time[m_nWarnField + k].m_ref.m_cbBlock;
    CWnd* pLabel = GetDlgItem(static_cast<int>(kLabels[k]));
    // Either control may be missing, for instance when no block list was created; that row then
    // keeps its layout.
    if (!cb.GetSafeHwnd() || !pLabel) continue;
    CRect rcCombo, rcLabel;
    cb.GetWindowRect(&rcCombo);
    pLabel->GetWindowRect(&rcLabel);
    // GetWindowRect gives screen coordinates, while MoveWindow on a child expects the page's
    // client coordinates.
    ScreenToClient(&rcCombo);
    ScreenToClient(&rcLabel);
    // The list ends two pixels before the label: with the combo's left edge at 100 and the label's
    // at 180 the width is 78, so the right edge lies at 178.
    cb.MoveWindow(rcCombo.left, rcCombo.top, rcLabel.left - 2 - rcCombo.left, rcCombo.Height());
  }
  // Reads the tick from the control and not from m_bStdWarning, so it has to come after the base
  // class has set up the dialog.
  OnStandardValues();
  UpdateTabOrder();
  return TRUE;
}

// A page without a document offers references as well; only a document of an older series turns
// them off.
BOOL CSpecialPar3::OfferReferences() {
  CFenraDoc* pDoc = GetDoc();
  return !pDoc || pDoc->IsNewerSeries();
}

// The result is -1 when the combo is missing and also when nothing is selected, as GetCurSel then
// returns CB_ERR. Callers pass it on to the page rules unchecked.
int CSpecialPar3::TimeIndex() {
  if (m_time[0].m_ref.m_bUseRef) return m_time[0].m_cbUnit.GetSafeHwnd() ? m_time[0].m_cbUnit.GetCurSel() : -1;
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_SLS_T_BASE));
  return pBase ? pBase->GetCurSel() : -1;
}

// T, T! and T!L follow the T time index; a time with a base of its own (the
// multiple function switch's TL) follows its own combo.
int CSpecialPar3::GoverningSelection(int i) {
  // T has a base combo too, but is left to TimeIndex, which turns to the unit combo while T is
  // referenced.
  if (i > 0 && m_time[i].m_ids.nBase) return CTimeFieldPage::GoverningSelection(i);
  return TimeIndex();
}

void CSpecialPar3::UpdateUnitLabels() {
  const int nIndex = TimeIndex();
  const UINT kLabels[2] = {IDC_WARN_UNIT_LABEL, IDC_PERIOD_UNIT_LABEL};
  for (int k = 0; k < 2; ++k) {
    WORD nKey = 0;
    const char16_t* pszEnglish = nullptr;
    // When the rule returns false the label keeps the text it had.
    if (pagerules::WarningUnitLabel(nIndex, m_time[m_nWarnField + k].m_ref.m_bUseRef, &nKey, &pszEnglish))
      SetDlgItemText(kLabels[k], PageText(nKey, pszEnglish));
  }
}

// Limits the minor parts of T, T! and T!L to what the current time index allows. It works on the
// text of the edits, so the members follow only with the next data exchange.
void CSpecialPar3::HoldMinorParts() {
  const int nIndex = TimeIndex();
  for (UINT nID : {IDC_SLS_T_MINOR, IDC_WARN_MINOR, IDC_PERIOD_MINOR}) {
    CWnd* pMinor = GetDlgItem(static_cast<int>(nID));
    if (!pMinor) continue;
    const int nMinor = TextToInt(pMinor->GetWindowText());
    const int nHeld = pagerules::ClampMinorPart(nMinor, nIndex);
    // Written only on a real change, because setting the text of an edit sends EN_CHANGE and moves
    // the caret.
    if (nHeld != nMinor) pMinor->SetWindowText(CString::Formatted(u"%d", nHeld));
  }
}

void CSpecialPar3::OnStandardValues() {
  auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_STD_WARNING));
  // A page without the check box counts as unticked.
  m_bStdWarning = pBox && pBox->GetCheck() == BST_CHECKED;
  static const std::initializer_list<UINT> kWarningIds = {IDC_WARN_MAJOR,   IDC_WARN_SPIN_MAJOR,   IDC_WARN_MINOR,
                                                          IDC_WARN_SPIN_MINOR, IDC_PERIOD_MAJOR, IDC_PERIOD_SPIN_MAJOR,
                                                          IDC_PERIOD_MINOR, IDC_PERIOD_SPIN_MINOR};
  if (m_bStdWarning) {
    // Only a field that uses a reference is switched, so both times are constants before the
    // standard values go in.
    for (int i = m_nWarnField; i <= m_nWarnField + 1; ++i)
      if (m_time[i].m_ref.m_bUseRef) OnReference(i);
    const pagerules::StandardWarning s = StandardOf(TimeIndex());
    // Members and edits are both written, so that they agree without a data exchange. The standard
    // values lie wholly in the minor part; the major part is 0.
    m_time[m_nWarnField].m_nMinor = s.nWarnMinor;
    m_time[m_nWarnField].m_nMajor = 0;
    m_time[m_nWarnField + 1].m_nMinor = s.nPeriodMinor;
    m_time[m_nWarnField + 1].m_nMajor = 0;
    SetDlgItemText(IDC_WARN_MAJOR, u"0");
    SetDlgItemText(IDC_WARN_MINOR, CString::Formatted(u"%d", s.nWarnMinor));
    SetDlgItemText(IDC_PERIOD_MAJOR, u"0");
    SetDlgItemText(IDC_PERIOD_MINOR, CString::Formatted(u"%d", s.nPeriodMinor));
    EnableIds(kWarningIds, FALSE);
    EnableIds({IDC_WARN_REFERENCE, IDC_PERIOD_REFERENCE}, FALSE);
  } else {
    // Unticking changes no value: the standard values stay in the edits as a starting point. The
    // reference boxes come back only if m_bCanReference allows it.
    EnableIds(kWarningIds, TRUE);
    EnableIds({IDC_WARN_REFERENCE, IDC_PERIOD_REFERENCE}, m_bCanReference);
  }
  SetModified(TRUE);
}

void CSpecialPar3::OnSelchangeTimeIndex(UINT nCombo) {
  UpdateUnitLabels();
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nCombo)));
  const int nSel = pCombo ? pCombo->GetCurSel() : -1;
  // The combo already shows the new choice, so TimeIndex and HoldMinorParts see it while
  // m_nTimeBase still holds the old one. Picking the same entry again skips the limiting.
  if (nSel != m_time[0].m_nTimeBase) {
    HoldMinorParts();
    m_time[0].m_nTimeBase = nSel;  // the unit combo's choice is kept as the time base too
  }
  OnStandardValues();
}

BOOL CSpecialPar3::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_STD_WARNING) {
    OnStandardValues();
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && (nID == IDC_SLS_T_BASE || nID == IDC_SLS_T_UNIT)) {
    OnSelchangeTimeIndex(nID);
    return TRUE;
  }
  // The base class handles the click first, because TimeIndex depends on m_bUseRef and must see
  // its state after the click.
  const BOOL bReference =
      nCode == BN_CLICKED && (nID == IDC_SLS_T_REFERENCE || nID == IDC_WARN_REFERENCE || nID == IDC_PERIOD_REFERENCE);
  const BOOL bResult = CTimeFieldPage::OnCommand(wParam, lParam);
  if (bReference) {
    HoldMinorParts();
    OnStandardValues();
  }
  return bResult;
}

void CSpecialPar3::OnOK() {
  // The time fields' own normalisation runs in CTimeFieldPage::OnOK; the
  // standard-values test looks at the values it leaves.
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    // Leaves each time with either a reference or a constant, never both, since the test below
    // looks at pointers and values.
    if (f.m_ref.m_bUseRef) {
      f.m_nMinor = f.m_nMajor = 0;
    } else {
      f.m_ref.m_pRefBlock = nullptr;
    }
  }
  const CTimeField& w = m_time[m_nWarnField];
  const CTimeField& l = m_time[m_nWarnField + 1];
  // Standard values typed by hand count as well, and set the tick although the user did not.
  if (!w.m_ref.m_pRefBlock && !l.m_ref.m_pRefBlock &&
      pagerules::IsWarning(StandardOf(TimeIndex()), w.m_nMinor, w.m_nMajor, l.m_nMinor, l.m_nMajor)) {
    m_bStdWarning = TRUE;
    // The box is ticked along with the member, because a later saving DDX_Check would overwrite
    // the member with the state of the box.
    if (auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_STD_WARNING))) pBox->SetCheck(BST_CHECKED);
  }
  CTimeFieldPage::OnOK();
}

void CSpecialPar3::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION});
  TranslateControl(this, IDC_SLS_T_GROUP, 1580);  // "Off-Delay"
  TranslateControl(this, 1013, 141);              // "Pre-warning time (T!)"
  TranslateControl(this, 1031, 142);              // "Pre-warning period (T!L)"
  TranslateControl(this, IDC_STD_WARNING, kStdWarningKey);
  for (UINT nID : {IDC_SLS_T_REFERENCE, IDC_WARN_REFERENCE, IDC_PERIOD_REFERENCE})
    TranslateControl(this, nID, kReferenceKey);
}

void CSpecialPar3::CopyFromBlock(CBlockObj& b) {
  m_bRetentivity = Param2(b);
  m_bProtection = Param3(b);
  m_bStdWarning = ParamArr(b, 4);
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    const TimeBlockFields& k = FieldOf(i);
    f.m_nMinor = k.minor(b);
    f.m_nMajor = k.major(b);
    // A time without a base or unit of its own has a null accessor here and keeps the page's
    // value.
    if (k.base) f.m_nTimeBase = k.base(b);
    if (k.unit) f.m_nRefUnit = k.unit(b);
    f.m_ref.m_pRefBlock = b.m_pRefBlock[k.nRefSlot];
    // The use flag follows from the pointer; the flag stored in the block is not read.
    f.m_ref.m_bUseRef = f.m_ref.m_pRefBlock != nullptr;
  }
}

void CSpecialPar3::CopyToBlock(CBlockObj& b) {
  Param2(b) = m_bRetentivity;
  Param3(b) = m_bProtection;
  ParamArr(b, 4) = m_bStdWarning;
  for (int i = 0; i < m_nTimeFields; ++i) {
    const CTimeField& f = m_time[i];
    const TimeBlockFields& k = FieldOf(i);
    k.minor(b) = f.m_nMinor;
    k.major(b) = f.m_nMajor;
    if (k.base) k.base(b) = f.m_nTimeBase;
    if (k.unit) k.unit(b) = f.m_nRefUnit;
    k.flag(b) = f.m_ref.m_bUseRef;
    b.m_pRefBlock[k.nRefSlot] = f.m_ref.m_pRefBlock;
  }
}

std::unique_ptr<CPageRecord> CSpecialPar3::NewRecord() {
  auto r = std::make_unique<CStairwayRecord>();
  FillRecord(*r);
  return r;
}

// Kept apart from NewRecord so that a derived page can fill a larger record derived from
// CStairwayRecord.
void CSpecialPar3::FillRecord(CStairwayRecord& rec) {
  CStairwayRecord* r = &rec;
  r->nProtection = m_bProtection;
  r->nRetentivity = m_bRetentivity;
  TimeForRecord(0, r->nMinor, r->nMajor, r->nBase, r->nRefUnit);
  r->nRefFlag = m_time[0].m_ref.m_bUseRef;
  r->pRef = m_time[0].m_ref.m_pRefBlock;
  r->nStdWarning = m_bStdWarning;
  const CTimeField& w = m_time[m_nWarnField];
  const CTimeField& l = m_time[m_nWarnField + 1];
  // A referenced time goes into the record with zero constants, even if the edits still hold old
  // numbers.
  r->nWarnMinor = w.IsReferenced() ? 0 : w.m_nMinor;
  r->nWarnMajor = w.IsReferenced() ? 0 : w.m_nMajor;
  r->nWarnFlag = w.m_ref.m_bUseRef;
  r->pWarnRef = w.m_ref.m_pRefBlock;
  r->nPeriodMinor = l.IsReferenced() ? 0 : l.m_nMinor;
  r->nPeriodMajor = l.IsReferenced() ? 0 : l.m_nMajor;
  r->nPeriodFlag = l.m_ref.m_bUseRef;
  r->pPeriodRef = l.m_ref.m_pRefBlock;
}

BOOL CStairwayRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockSLS*>(&b) != nullptr; }

void CStairwayRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  // These calls need the old slot contents beside the new pointers, so they must run before
  // m_pRefBlock is overwritten below.
  ResetTimeSwitchedOff(b, FieldAt(0).nRefSlot, pRef);
  ResetTimeSwitchedOff(b, FieldAt(1).nRefSlot, pWarnRef);
  ResetTimeSwitchedOff(b, FieldAt(2).nRefSlot, pPeriodRef);
  ParamArr(b, 0) = nMinor;
  ParamArr(b, 1) = nMajor;
  ParamArr(b, 2) = nBase;
  ParamArr(b, 4) = nStdWarning;
  ParamArr(b, 5) = nWarnMinor;
  ParamArr(b, 6) = nWarnMajor;
  ParamArr(b, 7) = nPeriodMinor;
  ParamArr(b, 8) = nPeriodMajor;
  Param2(b) = nRetentivity;
  Param3(b) = nProtection;
  Param15(b) = nRefUnit;
  Param12(b) = nRefFlag;
  b.m_pRefBlock[1] = pRef;
  Param21(b) = nWarnFlag;
  b.m_pRefBlock[2] = pWarnRef;
  Param22(b) = nPeriodFlag;
  b.m_pRefBlock[3] = pPeriodRef;
  // Has to stay last, as it reads the fields just stored. A record with nStdWarning 0 still leaves
  // the flag at 1 when its times equal the standard values.
  MarkStandardWarning(b);
}
