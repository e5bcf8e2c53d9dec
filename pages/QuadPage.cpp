/*
 * Edits a quadratic block's coefficients, direction, amplification and protection. CopyFromBlock
 * loads the page members from the block, DoDataExchange moves them to and from the controls and
 * refuses bad input, and CopyToBlock writes them back. NewRecord copies the same members into a
 * CQuadRecord, whose ApplyFields puts them into a block without the page. The slots used by
 * CopyFromBlock, CopyToBlock and ApplyFields must stay the same, or a value would land in another
 * parameter.
 */
#include "pages/QuadPage.h"

#include <cmath>

#include "blocks/PageRanges.h"
#include "blocks/BlockArith.h"
#include "blocks/BlockFields.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resource.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CQUAD, CBlockPage)

namespace {

constexpr UINT kStringRealRange = 378;  // "Number between %.2f and %.2f"
constexpr double kAmplificationHigh = 10000.0;
constexpr int kCoefficientHigh = pageranges::kQuadCoefficientHigh;

}  // namespace

CQUAD::CQUAD() : CBlockPage(IDD_QUAD_PAGE) {}

void CQUAD::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_QUAD_PROTECTION, m_bProtect);
  DoNameExchange(pDX);
  auto* pDir = static_cast<CComboBox*>(GetDlgItem(IDC_QUAD_DIR));
  // The list is filled before DDX_CBIndex, because an index cannot be selected in an empty list.
  // The count test keeps later exchanges from adding the two entries again.
  if (pDir && pDir->GetCount() == 0)
    for (const char16_t* psz : {u"0", u"1"}) pDir->AddString(psz);
  DDX_CBIndex(pDX, IDC_QUAD_DIR, m_nDir);
  DDX_Text(pDX, IDC_QUAD_B, m_nB);
  DDV_MinMaxInt(pDX, m_nB, -kCoefficientHigh, kCoefficientHigh);
  DDX_Text(pDX, IDC_QUAD_C, m_nC);
  DDV_MinMaxInt(pDX, m_nC, -kCoefficientHigh, kCoefficientHigh);
  // The edit is attached on the first exchange only, since a control can be subclassed just once.
  // Its value then goes through GetDouble and SetDouble.
  if (!m_editAmplification.m_hWnd) DDX_Control(pDX, IDC_QUAD_AMPLIFICATION, m_editAmplification);
  if (pDX->m_bSaveAndValidate) m_dAmplification = m_editAmplification.GetDouble();
  else m_editAmplification.SetDouble(m_dAmplification);
  DDX_Text(pDX, IDC_QUAD_A, m_nA);
  DDV_MinMaxInt(pDX, m_nA, -kCoefficientHigh, kCoefficientHigh);
  // A quadratic function needs a square term: OK and Apply are refused while
  // A is 0. A block read with A = 0 opens and shows it.
  if (pDX->m_bSaveAndValidate && m_nA == 0) {
    // The message comes before Fail, which leaves the exchange by an exception. By then the
    // members already hold the new input, so a refused page differs from its block until a later
    // exchange succeeds.
    AfxMessageBox(AfxLoadUiString(7129), MB_ICONEXCLAMATION);  // "Please enter a integer except 0"
    pDX->PrepareCtrl(IDC_QUAD_A);
    pDX->Fail();
  }
}

BOOL CQUAD::OnInitDialog() {
  CBlockPage::OnInitDialog();
  m_editAmplification.Setup(GetDlgItem(IDC_QUAD_AMPLIFICATION_SPIN), -kAmplificationHigh, kAmplificationHigh, 5);
  for (UINT nID : {IDC_QUAD_A_SPIN, IDC_QUAD_B_SPIN, IDC_QUAD_C_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))))
      p->SetRange32(-kCoefficientHigh, kCoefficientHigh);
  if (CreateTip()) {
    AddQueryTip(IDC_QUAD_AMPLIFICATION);
    for (UINT nID : {IDC_QUAD_A, IDC_QUAD_B, IDC_QUAD_C}) AddRangeTip(nID, -kCoefficientHigh, kCoefficientHigh);
  }
  if (IsSimulating()) CreateCurrentValueBox(30);
  return TRUE;
}

CString CQUAD::GetTipText(UINT nID) {
  if (nID == IDC_QUAD_AMPLIFICATION)
    return CString::Formatted(AfxLoadUiString(kStringRealRange), -kAmplificationHigh, kAmplificationHigh);
  return CBlockPage::GetTipText(nID);
}

BOOL CQUAD::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // EN_UPDATE arrives before the new text is drawn, so the range is applied here. The EN_CHANGE
  // that follows marks the page as modified below.
  if (nCode == EN_UPDATE && nID == IDC_QUAD_AMPLIFICATION) {
    m_editAmplification.HoldToRange();
    return TRUE;
  }
  const BOOL bChange = (nCode == EN_CHANGE && (nID == IDC_QUAD_A || nID == IDC_QUAD_B || nID == IDC_QUAD_C ||
                                                nID == IDC_QUAD_AMPLIFICATION)) ||
                       (nCode == CBN_SELCHANGE && nID == IDC_QUAD_DIR) ||
                       (nCode == BN_CLICKED && nID == IDC_QUAD_PROTECTION);
  if (bChange) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

BOOL CQUAD::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (m_editAmplification.HandleSpinNotify(IDC_QUAD_AMPLIFICATION_SPIN, lParam, pResult)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnNotify(wParam, lParam, pResult);
}

void CQUAD::CopyFromBlock(CBlockObj& b) {
  m_nA = Param5(b);
  m_nB = ParamArr(b, 1);
  m_nC = ParamArr(b, 6);
  // The list has entries 0 and 1 only, so a nonzero value is reduced to 1: a stored 3 selects
  // index 1.
  m_nDir = Param6(b) != 0;
  // NaN or an infinity is shown as 0.0, and CopyToBlock then stores that 0.0.
  m_dAmplification = std::isfinite(b.m_dAmp) ? b.m_dAmp : 0.0;
  m_bProtect = Param3(b) != 0;
}

void CQUAD::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nA;
  ParamArr(b, 1) = m_nB;
  ParamArr(b, 6) = m_nC;
  Param6(b) = m_nDir;
  b.m_dAmp = m_dAmplification;
  Param3(b) = m_bProtect;
}

// The record takes the members, not the controls' text, so an exchange must have stored the input
// first.
std::unique_ptr<CPageRecord> CQUAD::NewRecord() {
  auto r = std::make_unique<CQuadRecord>();
  r->nProtection = m_bProtect;
  r->nA = m_nA;
  r->nDir = m_nDir;
  r->nB = m_nB;
  r->nC = m_nC;
  r->dAmplification = m_dAmplification;
  return r;
}

BOOL CQuadRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockQUAD*>(&b) != nullptr; }

// ParamArr index 1 is B and index 6 is C, as in CopyToBlock. The view is not needed.
void CQuadRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param3(b) = nProtection;
  Param5(b) = nA;
  Param6(b) = nDir;
  ParamArr(b, 1) = nB;
  ParamArr(b, 6) = nC;
  b.m_dAmp = dAmplification;
}
