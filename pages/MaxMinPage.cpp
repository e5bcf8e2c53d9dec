/*
 * Edits the single parameter of a block in the max/min family, either as a typed constant or as a
 * reference to another block, together with its reset, retentivity and protection options. The
 * block type drives the page: MaxMinRangeOf supplies the limits and title, and two separate rules
 * decide which options are shown and which are stored. Typing is held to the range in
 * OnUpdateParam, and the data exchange then tests the finished value. Normalise settles constant
 * and reference before OnOK hands over to the base page and before NewRecord fills a record for
 * ApplyFields.
 */
#include "pages/MaxMinPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockWord.h"
#include "blocks/BlockArith.h"
#include "blocks/BlockAnalog.h"
#include "pages/core/MaxMinRules.h"
#include "pages/core/SheetRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CMaxMin, CBlockPage)

CMaxMin::CMaxMin() : CBlockPage(IDD_MAXMIN_PAGE) {
  m_ref.SetIds({IDC_MM_PARAM, IDC_MM_SPIN, IDC_MM_REFERENCE, IDC_MM_GROUP, IDC_MM_BLOCK});
}

void CMaxMin::CopyFromBlock(CBlockObj& b) {
  m_nParam = Param5(b);
  // For a type that does not keep these options the members stay at their defaults, and
  // CopyToBlock applies the same test so that those defaults never overwrite the block's own
  // fields.
  if (pagerules::KeepsMaxMinOptions(m_nBlockType)) {
    m_bResetMaxMin = ParamArr(b, 4);
    m_bRetentivity = Param2(b);
  }
  m_bProtection = Param3(b);
  m_ref.m_pRefBlock = b.m_pRefBlock[0];
  m_ref.m_bUseRef = m_ref.m_pRefBlock != nullptr;
}

void CMaxMin::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nParam;
  if (pagerules::KeepsMaxMinOptions(m_nBlockType)) {
    ParamArr(b, 4) = m_bResetMaxMin;
    Param2(b) = m_bRetentivity;
  }
  Param3(b) = m_bProtection;
  Param8(b) = m_ref.m_bUseRef;
  b.m_pRefBlock[0] = m_ref.m_pRefBlock;
}

void CMaxMin::Normalise() {
  // The constant left beside a reference depends on the block type, so it must be set before the
  // row's Normalise uses it.
  m_ref.m_nConstantAtOk = pagerules::MaxMinRangeOf(m_nBlockType).nConstantAtRef;
  m_ref.Normalise(m_nParam);
}

std::unique_ptr<CPageRecord> CMaxMin::NewRecord() {
  Normalise();
  auto r = std::make_unique<CMaxMinRecord>();
  r->nType = m_nBlockType;
  r->nParam = m_nParam;
  // Both options are copied whatever the type; ApplyFields decides whether they are written.
  r->nReset = m_bResetMaxMin;
  r->nRetentivity = m_bRetentivity;
  r->nProtection = m_bProtection;
  r->nRefFlag = m_ref.m_bUseRef;
  r->pRef = m_ref.m_pRefBlock;
  return r;
}

// The exact type is required because the meaning and limits of the parameter change with it, even
// inside the family.
BOOL CMaxMinRecord::FitsBlock(const CBlockObj& b) const {
  return b.m_nType == nType && sheetrules::FamilyPageOf(b.m_nType) == sheetrules::FAMILY_MAXMIN;
}

void CMaxMinRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nParam;
  // The random number has no reset option and no retentivity: its own stay.
  if (pagerules::KeepsMaxMinOptions(nType)) {
    ParamArr(b, 4) = nReset;
    Param2(b) = nRetentivity;
  }
  Param3(b) = nProtection;
  Param8(b) = nRefFlag;
  b.m_pRefBlock[0] = pRef;
}

void CMaxMin::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Control(pDX, IDC_MM_PARAM, m_editParam);
  // Read before the test below, which needs the new value. Fail leaves the exchange by an
  // exception, so after a refused parameter the three check boxes are not read.
  DDX_Text(pDX, IDC_MM_PARAM, m_nParam);
  // A referenced parameter keeps its own constant: only a typed one counts.
  if (pDX->m_bSaveAndValidate && !m_ref.m_bUseRef && !pagerules::MaxMinParamAccepted(m_nBlockType, m_nParam)) {
    AfxMessageBox(AfxLoadUiString(7136), MB_ICONEXCLAMATION);  // "Base number cannot be zero!"
    pDX->Fail();
  }
  DDX_Check(pDX, IDC_MM_RESET, m_bResetMaxMin);
  DDX_Check(pDX, IDC_MM_RETENTIVITY, m_bRetentivity);
  DDX_Check(pDX, IDC_MM_PROTECTION, m_bProtection);
}

BOOL CMaxMin::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  // One range feeds the digit limit, the sign rule, the spin button and the tip, so they cannot
  // disagree.
  const pagerules::MaxMinRange r = pagerules::MaxMinRangeOf(m_nBlockType);
  m_editParam.SetMaxWholeDigits(r.nWholeDigits);
  m_editParam.AllowNegative(r.bNegative);
  if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_MM_SPIN))) pSpin->SetRange32(r.nLow, r.nHigh);
  if (r.pszTitle) SetDlgItemText(IDC_MM_GROUP, r.pszTitle);
  // With the options hidden, the protection box moves up into the place of the retentivity box and
  // keeps its own size.
  if (!pagerules::HasMaxMinOptions(m_nBlockType)) {
    ShowIds({IDC_MM_MODE_TEXT1, IDC_MM_MODE_TEXT1 + 1, IDC_MM_MODE_TEXT1 + 2, IDC_MM_MODE_TEXT1 + 3, IDC_MM_RESET,
             IDC_MM_RETENTIVITY},
            FALSE);
    CWnd* pRetentivity = GetDlgItem(IDC_MM_RETENTIVITY);
    CWnd* pProtection = GetDlgItem(IDC_MM_PROTECTION);
    if (pRetentivity && pProtection) {
      CRect rc;
      pRetentivity->GetWindowRect(&rc);
      // MoveWindow takes positions relative to the page, so the screen rectangle is converted. The
      // protection rectangle needs no conversion, as only its width and height are used.
      ScreenToClient(&rc);
      CRect rcProtection;
      pProtection->GetWindowRect(&rcProtection);
      pProtection->MoveWindow(rc.left, rc.top, rcProtection.Width(), rcProtection.Height());
    }
  }
  m_ref.Setup(this, GetDoc(), m_nBlockId, m_bCanReference);
  UpdateTabOrder();
  if (IsSimulating() && m_nBlockType != 854) CreateCurrentValueBox(30);
  CreateTip();
  m_tip.AddTool(GetDlgItem(IDC_MM_PARAM),
                RangeHint(r.nLow, r.nHigh) + CString(pagerules::MaxMinHintSuffix(m_nBlockType)));
  return TRUE;
}

void CMaxMin::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  m_ref.AppendTabChain(this, chain);
  // Boxes hidden by OnInitDialog are chained too; the order of the visible ones is unaffected.
  for (UINT nID : {IDC_MM_RESET, IDC_MM_RETENTIVITY, IDC_MM_PROTECTION}) chain.push_back(GetDlgItem(static_cast<int>(nID)));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

void CMaxMin::OnUpdateParam() {
  CWnd* pEdit = GetDlgItem(IDC_MM_PARAM);
  CWnd* pFocus = CWnd::GetFocus();
  // Only text changed while the edit has the focus is corrected, so values set by code from
  // elsewhere are left alone.
  if (!pEdit || !pFocus || pFocus->m_hWnd != pEdit->m_hWnd) return;
  const int n = TextToInt(pEdit->GetWindowText());
  const int nHeld = pagerules::ClampMaxMinParam(m_nBlockType, n);
  // The text is rewritten only when the clamp changed the number. Rewriting it every time would
  // disturb the caret and drop leading zeros while the user types.
  if (nHeld != n)
    pEdit->SetWindowText(CString::Formatted(u"%d", nHeld));
}

BOOL CMaxMin::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // The reference row sees each command first, and one it handles goes no further. Parameter
  // updates it does not take reach the clamp below.
  if (m_ref.OnCommand(this, GetDoc(), nID, nCode)) {
    if (nID == IDC_MM_REFERENCE) UpdateTabOrder();
    SetModified(TRUE);
    return TRUE;
  }
  if (nID == IDC_MM_PARAM && nCode == EN_UPDATE) {
    OnUpdateParam();
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == BN_CLICKED && (nID == IDC_MM_RESET || nID == IDC_MM_RETENTIVITY || nID == IDC_MM_PROTECTION)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CMaxMin::OnOK() {
  Normalise();
  CBlockPage::OnOK();
}
