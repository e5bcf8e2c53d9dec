/*
 * Runs one property page for a whole family of block types, asking StopWatchLayoutOf which of
 * selection, reference, amplification and retentivity the current type has. Values travel from the
 * block into the members, through DoDataExchange to the controls, and back into the block directly
 * or by a CStopWatchRecord. Normalise settles the selection against the reference and has to run
 * before either a record is built or the base class handles OK.
 */
#include "pages/StopWatchPage.h"

#include <cmath>

#include "blocks/BlockFields.h"
#include "pages/core/SheetRules.h"
#include "pages/core/StopWatchRules.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resource.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CStopWatch, CBlockPage)

namespace {

constexpr UINT kStringRealRange = 378;  // "Number between %.2f and %.2f"
constexpr double kHigh = pagerules::kStopWatchAmplificationHigh;

}  // namespace

CStopWatch::CStopWatch() : CBlockPage(IDD_STOPWATCH_PAGE) {
  // The zeros stand for the spin and the group box, which this page's reference row does not have.
  m_ref.SetIds({IDC_SW_SELECTION, 0, IDC_SW_REFERENCE, 0, IDC_SW_BLOCK});
}

void CStopWatch::CopyFromBlock(CBlockObj& b) {
  m_nSelection = Param6(b);
  m_bRetentivity = Param2(b) != 0;
  m_bProtection = Param3(b) != 0;
  // A stored NaN or infinity is loaded as 0.0, so that the edit gets a number it can show.
  m_dAmplification = std::isfinite(b.m_dAmp) ? b.m_dAmp : 0.0;
  m_ref.m_pRefBlock = b.m_pRefBlock[0];
  m_ref.m_bUseRef = m_ref.m_pRefBlock != nullptr;
}

void CStopWatch::CopyToBlock(CBlockObj& b) {
  Param6(b) = m_nSelection;
  Param2(b) = m_bRetentivity;
  Param3(b) = m_bProtection;
  b.m_dAmp = m_dAmplification;
  Param8(b) = m_ref.m_bUseRef;
  b.m_pRefBlock[0] = m_ref.m_pRefBlock;
}

void CStopWatch::Normalise() {
  // The amplification stays as typed: the block multiplies its result by
  // it whether the selection is a constant or another block's value.
  m_ref.m_nConstantAtOk = pagerules::SelectionAtReference(m_nBlockType, m_nSelection);
  // The constant that goes with a reference depends on the block type, so it is put into the row
  // before this call, which is given only the selection.
  m_ref.Normalise(m_nSelection);
}

std::unique_ptr<CPageRecord> CStopWatch::NewRecord() {
  // Normalises for itself, so the record is consistent even if OnOK has not run. This changes the
  // page's own members too.
  Normalise();
  auto r = std::make_unique<CStopWatchRecord>();
  r->nSelection = m_nSelection;
  r->nRetentivity = m_bRetentivity;
  r->nProtection = m_bProtection;
  r->nRefFlag = m_ref.m_bUseRef;
  r->pRef = m_ref.m_pRefBlock;
  r->dAmplification = m_dAmplification;
  return r;
}

// Accepts a block of any type in the family, not just the type the page was opened for.
BOOL CStopWatchRecord::FitsBlock(const CBlockObj& b) const {
  return sheetrules::FamilyPageOf(b.m_nType) == sheetrules::FAMILY_STOPWATCH;
}

// Stores every field whatever the type's layout, so values the page does not show must have been
// carried along unchanged from CopyFromBlock.
void CStopWatchRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param6(b) = nSelection;
  Param2(b) = nRetentivity;
  Param3(b) = nProtection;
  b.m_dAmp = dAmplification;
  Param8(b) = nRefFlag;
  b.m_pRefBlock[0] = pRef;
}

void CStopWatch::FillSelection() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_SW_SELECTION));
  // Each data exchange comes through here; filling only an empty list keeps the entries from
  // doubling.
  if (!pCombo || pCombo->GetCount() > 0) return;
  for (const pagerules::PageString& s : pagerules::StopWatchLayoutOf(m_nBlockType).entries)
    pCombo->AddString(s.nKey ? PageText(s.nKey, s.pszEnglish) : CString(s.pszEnglish));
}

void CStopWatch::DoDataExchange(CDataExchange* pDX) {
  const pagerules::StopWatchLayout l = pagerules::StopWatchLayoutOf(m_nBlockType);
  DDX_Check(pDX, IDC_SW_PROTECTION, m_bProtection);
  DDX_Check(pDX, IDC_SW_RETENTIVITY, m_bRetentivity);
  DoNameExchange(pDX);
  // A type without a selection or an amplification keeps what it stores.
  if (l.bSelection) {
    // The entries must be there before DDX_CBIndex, as an empty list cannot select anything.
    FillSelection();
    DDX_CBIndex(pDX, IDC_SW_SELECTION, m_nSelection);
  }
  // The edit is attached on the first pass only, and also for types that do not show an
  // amplification.
  if (!m_editAmplification.m_hWnd) DDX_Control(pDX, IDC_SW_AMPLIFICATION, m_editAmplification);
  if (l.bAmplification) {
    if (pDX->m_bSaveAndValidate) m_dAmplification = m_editAmplification.GetDouble();
    else m_editAmplification.SetDouble(m_dAmplification);
  }
}

BOOL CStopWatch::OnInitDialog() {
  CBlockPage::OnInitDialog();
  const pagerules::StopWatchLayout l = pagerules::StopWatchLayoutOf(m_nBlockType);
  // Only the pages with a block list hold the name to the named-block limit.
  if (l.bReference) ApplyNameRule();
  SetupControls();
  if (l.bAmplification) {
    m_editAmplification.Setup(GetDlgItem(IDC_SW_AMPLIFICATION_SPIN), -kHigh, kHigh, 5);
    if (CreateTip()) AddQueryTip(IDC_SW_AMPLIFICATION);
  }
  if (l.bReference) {
    CRect rc = CReferenceRow::DefaultComboRect(this, m_ref.m_ids);
    rc.right -= 1;
    m_ref.Setup(this, GetDoc(), m_nBlockId, m_bCanReference, &rc);
    UpdateTabOrder();
  }
  if (IsSimulating()) CreateCurrentValueBox(30);
  return TRUE;
}

void CStopWatch::SetupControls() {
  const pagerules::StopWatchLayout l = pagerules::StopWatchLayoutOf(m_nBlockType);
  if (l.bSelection) SetDlgItemText(IDC_SW_SELECTION_LABEL, PageText(l.label.nKey, l.label.pszEnglish));
  ShowIds({IDC_SW_SELECTION_LABEL, IDC_SW_SELECTION}, l.bSelection);
  ShowIds({IDC_SW_AMPLIFICATION_LABEL, IDC_SW_AMPLIFICATION, IDC_SW_AMPLIFICATION_SPIN}, l.bAmplification);
  ShowIds({IDC_SW_REFERENCE}, l.bReference);
  ShowIds({IDC_SW_RETENTIVITY}, l.bRetentivity);
  // Without retentivity, the protection box moves into its place so that no gap is left.
  if (!l.bRetentivity) {
    CWnd* pRetentivity = GetDlgItem(IDC_SW_RETENTIVITY);
    CWnd* pProtection = GetDlgItem(IDC_SW_PROTECTION);
    if (pRetentivity && pProtection) {
      CRect rc;
      pRetentivity->GetWindowRect(&rc);
      ScreenToClient(&rc);
      pProtection->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
    }
  }
}

void CStopWatch::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  m_ref.AppendTabChain(this, chain);
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

CString CStopWatch::GetTipText(UINT nID) {
  // Built from the same limit as the edit's Setup, so the tip and the accepted range cannot drift
  // apart.
  if (nID == IDC_SW_AMPLIFICATION) return CString::Formatted(AfxLoadUiString(kStringRealRange), -kHigh, kHigh);
  return CBlockPage::GetTipText(nID);
}

BOOL CStopWatch::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // The row sees a command first, but only for types with a reference.
  if (pagerules::StopWatchLayoutOf(m_nBlockType).bReference && m_ref.OnCommand(this, GetDoc(), nID, nCode)) {
    // Only the Reference box changes which controls belong to the tab chain; choosing another
    // block does not.
    if (nID == IDC_SW_REFERENCE) UpdateTabOrder();
    SetModified(TRUE);
    return TRUE;
  }
  // EN_UPDATE arrives before the edit draws its new text, so a number out of range is held before
  // it appears. EN_CHANGE follows and marks the page as modified.
  if (nCode == EN_UPDATE && nID == IDC_SW_AMPLIFICATION) {
    m_editAmplification.HoldToRange();
    return TRUE;
  }
  const BOOL bChange = (nCode == EN_CHANGE && nID == IDC_SW_AMPLIFICATION) ||
                       (nCode == CBN_SELCHANGE && nID == IDC_SW_SELECTION) ||
                       (nCode == BN_CLICKED && (nID == IDC_SW_RETENTIVITY || nID == IDC_SW_PROTECTION));
  if (bChange) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

BOOL CStopWatch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The spin steps the amplification through the edit's own handler, so the page marks the change
  // itself.
  if (m_editAmplification.HandleSpinNotify(IDC_SW_AMPLIFICATION_SPIN, lParam, pResult)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnNotify(wParam, lParam, pResult);
}

void CStopWatch::OnOK() {
  Normalise();
  CBlockPage::OnOK();
}
