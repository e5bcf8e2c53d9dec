/*
 * Edits the sampling time, time base, number of samples and two flags of a block, holding both
 * numbers to limits that HoldAverageSampling derives from the time base. CopyFromBlock fills the
 * members, DoDataExchange moves them to and from the controls, and CopyToBlock writes them back;
 * NewRecord instead carries them in a record whose ApplyFields stores the same five values. While
 * the user works, OnCommand sends typed numbers to OnUpdateSampling and a new time base to
 * OnSelchangeTimeBase, and both show the held values through ShowSampling.
 */
#include "pages/AverageValuePage.h"

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "pages/core/AverageRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CAVGVAL, CBlockPage)

CAVGVAL::CAVGVAL() : CBlockPage(IDD_AVGVAL_PAGE) {}

void CAVGVAL::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  // The list has to be filled before DDX_CBIndex selects in it, and the count test keeps a later
  // exchange from adding the units twice. The index is stored as the time base, so the order of
  // the strings is part of the data.
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_AVG_TIME_BASE));
  if (pBase && pBase->GetCount() == 0)
    for (const char16_t* psz : {u"Days", u"Hours", u"Minutes", u"Seconds"}) pBase->AddString(psz);
  DDX_Check(pDX, IDC_AVG_RETENTIVITY, m_bRetentive);
  DDX_Check(pDX, IDC_AVG_PROTECTION, m_bProtect);
  DDX_Text(pDX, IDC_AVG_SAMPLES, m_nSamples);
  DDX_Text(pDX, IDC_AVG_SAMPLING, m_nSamplingTime);
  DDX_CBIndex(pDX, IDC_AVG_TIME_BASE, m_nTimeBase);
  if (pDX->m_bSaveAndValidate) {
    // What OK stores is what the time base allows, even when an edit was
    // left empty.
    const pagerules::AverageSampling s = pagerules::HoldAverageSampling(m_nTimeBase, m_nSamplingTime, m_nSamples);
    m_nSamplingTime = s.nTime;
    m_nSamples = s.nSamples;
  }
}

BOOL CAVGVAL::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  ShowIds({IDC_AVG_REFERENCE}, FALSE);
  // Runs after the base class has loaded the controls, so that the loaded numbers are held and the
  // spins have their ranges before the user types.
  OnSelchangeTimeBase();
  if (IsSimulating()) CreateCurrentValueBox(30);
  return TRUE;
}

// Asks the combo, because m_nTimeBase follows only at the next saving exchange. With nothing
// selected the result is -1, which the range test in OnSelchangeTimeBase turns away.
int CAVGVAL::ShownTimeBase() const {
  auto* p = static_cast<CComboBox*>(GetDlgItem(IDC_AVG_TIME_BASE));
  return p ? p->GetCurSel() : m_nTimeBase;
}

void CAVGVAL::ShowSampling(int nTime, int nSamples, int nSamplesHigh, BOOL bWriteEmpty) {
  const struct {
    UINT nID;
    int nValue;
  } fields[] = {{IDC_AVG_SAMPLING, nTime}, {IDC_AVG_SAMPLES, nSamples}};
  for (const auto& f : fields) {
    const CString strText = GetDlgItemText(static_cast<int>(f.nID));
    // A text that already reads as the held value stays as typed, so "05" is kept for 5 and the
    // caret does not jump. An empty edit is filled only on bWriteEmpty.
    if ((strText.IsEmpty() && !bWriteEmpty) || (!strText.IsEmpty() && TextToInt(strText) == f.nValue)) continue;
    const CString strHeld = CString::Formatted(u"%d", f.nValue);
    SetDlgItemText(static_cast<int>(f.nID), strHeld);
    // Setting the text loses the caret's place, so it goes behind the last digit for the typing to
    // go on.
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(f.nID)))) p->SetSel(strHeld.GetLength(), strHeld.GetLength());
  }
  const int nBase = ShownTimeBase();
  if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_AVG_SAMPLING_SPIN)))
    p->SetRange32(1, pagerules::AverageSamplingTop(nBase));
  if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_AVG_SAMPLES_SPIN))) p->SetRange32(1, nSamplesHigh);
}

void CAVGVAL::OnSelchangeTimeBase() {
  const int nBase = ShownTimeBase();
  if (nBase >= pagerules::AVG_DAYS && nBase <= pagerules::AVG_SECONDS) {
    if (auto* p = static_cast<CEdit*>(GetDlgItem(IDC_AVG_SAMPLING))) p->LimitText(pagerules::AverageSamplingChars(nBase));
    const pagerules::AverageSampling s = pagerules::HoldAverageSampling(
        nBase, TextToInt(GetDlgItemText(IDC_AVG_SAMPLING)), TextToInt(GetDlgItemText(IDC_AVG_SAMPLES)));
    ShowSampling(s.nTime, s.nSamples, s.nSamplesHigh, TRUE);
  }
  SetModified(TRUE);
}

void CAVGVAL::OnUpdateSampling(UINT nID) {
  CWnd* pEdit = GetDlgItem(static_cast<int>(nID));
  CWnd* pFocus = CWnd::GetFocus();
  // Only the edit being typed in passes: when ShowSampling rewrites the other edit, that edit's
  // notification ends here.
  if (!pEdit || !pFocus || pFocus->m_hWnd != pEdit->m_hWnd) return;
  // An empty field is left to the typing.
  const CString strTime = GetDlgItemText(IDC_AVG_SAMPLING);
  if (strTime.IsEmpty() || GetDlgItemText(IDC_AVG_SAMPLES).IsEmpty()) return;
  const pagerules::AverageSampling s = pagerules::HoldAverageSampling(
      ShownTimeBase(), TextToInt(strTime), TextToInt(GetDlgItemText(IDC_AVG_SAMPLES)), nID == IDC_AVG_SAMPLING);
  ShowSampling(s.nTime, s.nSamples, s.nSamplesHigh, FALSE);
}

BOOL CAVGVAL::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  const BOOL bNumber = nID == IDC_AVG_SAMPLING || nID == IDC_AVG_SAMPLES;
  // EN_UPDATE comes before the edit draws its new text, so an excessive number is corrected before
  // it is seen; the EN_CHANGE that follows marks the page modified.
  if (bNumber && nCode == EN_UPDATE) {
    OnUpdateSampling(nID);
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && nID == IDC_AVG_TIME_BASE) {
    OnSelchangeTimeBase();
    return TRUE;
  }
  if ((bNumber && nCode == EN_CHANGE) ||
      (nCode == BN_CLICKED && (nID == IDC_AVG_RETENTIVITY || nID == IDC_AVG_PROTECTION))) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CAVGVAL::CopyFromBlock(CBlockObj& b) {
  m_nSamplingTime = Param5(b);
  // A stored base outside the known units becomes 0, so the list opens on its first entry instead
  // of on no selection.
  m_nTimeBase = Param6(b) >= pagerules::AVG_DAYS && Param6(b) <= pagerules::AVG_SECONDS ? Param6(b) : 0;
  m_nSamples = Param4(b);
  m_bRetentive = Param2(b) != 0;
  m_bProtect = Param3(b) != 0;
}

void CAVGVAL::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nSamplingTime;
  Param6(b) = m_nTimeBase;
  Param4(b) = m_nSamples;
  Param2(b) = m_bRetentive;
  Param3(b) = m_bProtect;
}

std::unique_ptr<CPageRecord> CAVGVAL::NewRecord() {
  auto r = std::make_unique<CAverageRecord>();
  r->nSamplingTime = m_nSamplingTime;
  r->nTimeBase = m_nTimeBase;
  r->nSamples = m_nSamples;
  r->nRetentivity = m_bRetentive;
  r->nProtection = m_bProtect;
  return r;
}

BOOL CAverageRecord::FitsBlock(const CBlockObj& b) const {
  // Class and type number must both match; another type of the same class does not fit.
  return dynamic_cast<const CBlockAnalog*>(&b) && b.m_nType == 822;
}

void CAverageRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nSamplingTime;
  Param6(b) = nTimeBase;
  Param4(b) = nSamples;
  Param2(b) = nRetentivity;
  Param3(b) = nProtection;
}
