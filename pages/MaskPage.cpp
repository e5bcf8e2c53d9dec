/*
 * Moves a block's mask between its stored fields, the page's controls and a live record.
 * CopyFromBlock loads the members, and OnCommand keeps m_nMaskValue in step with the typed text.
 * The value then leaves through OnOK and CopyToBlock, or through NewRecord and
 * CMaskRecord::ApplyFields. A referenced block takes the place of the constant, which then goes
 * out as 0. CBitMaskDlg works only on the text it is handed and touches neither the block nor the
 * page's members.
 */
#include "pages/MaskPage.h"

#include "blocks/BlockFields.h"
#include "pages/core/HexRules.h"
#include "pages/core/SheetRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CBitMaskDlg, CDialog)
IMPLEMENT_DYNAMIC(CMask, CBlockPage)

BOOL CBitMaskDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Box n shows bit n: the text "0005" ticks boxes 0 and 2, which are controls 1215 and 1217.
  const WORD wMask = pagerules::HexValue(m_strMask);
  for (int n = 0; n < 16; ++n)
    if (auto* pBox = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BIT_FIRST) + n)))
      pBox->SetCheck((wMask >> n) & 1 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CBitMaskDlg::OnOK() {
  // Clicks are not tracked, so the mask is rebuilt from the boxes here: boxes 0 and 4 give 1 + 16
  // = 17, stored as "0011".
  unsigned nMask = 0;
  for (int n = 0; n < 16; ++n)
    if (auto* pBox = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BIT_FIRST) + n)))
      nMask |= (pBox->GetCheck() == BST_CHECKED ? 1u : 0u) << n;
  m_strMask = pagerules::HexText(nMask, 4);
  CDialog::OnOK();
}

CMask::CMask() : CBlockPage(IDD_MASK_PAGE) {
  m_ref.SetIds({IDC_MASK_EDIT, 0, IDC_MASK_REFERENCE, IDC_MASK_GROUP, IDC_MASK_BLOCK});
  m_ref.m_constantIds = {IDC_MASK_EDIT, IDC_MASK_SETTING, IDC_MASK_HEX_LABEL};
}

void CMask::CopyFromBlock(CBlockObj& b) {
  m_nMaskValue = Param5(b);
  // Only the low 16 bits are shown, so a stored -1 reads "FFFF".
  m_strMask = pagerules::HexText(static_cast<unsigned>(m_nMaskValue) & 0xFFFF, 4);
  m_bProtection = Param3(b);
  m_ref.m_pRefBlock = b.m_pRefBlock[0];
  m_ref.m_bUseRef = m_ref.m_pRefBlock != nullptr;
}

void CMask::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nMaskValue;
  Param3(b) = m_bProtection;
  Param8(b) = m_ref.m_bUseRef;
  b.m_pRefBlock[0] = m_ref.m_pRefBlock;
}

std::unique_ptr<CPageRecord> CMask::NewRecord() {
  auto r = std::make_unique<CMaskRecord>();
  r->nType = m_nBlockType;
  // The record gets 0 for a referenced mask, while m_nMaskValue keeps its number on the open page.
  r->nMask = m_ref.m_pRefBlock ? 0 : m_nMaskValue;
  r->nProtection = m_bProtection;
  r->nRefFlag = m_ref.m_bUseRef;
  r->pRef = m_ref.m_pRefBlock;
  return r;
}

// The type must match exactly, so a record from one kind of mask block does not fit another kind
// in the same family.
BOOL CMaskRecord::FitsBlock(const CBlockObj& b) const {
  return b.m_nType == nType && sheetrules::FamilyPageOf(b.m_nType) == sheetrules::FAMILY_MASK;
}

void CMaskRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nMask;
  Param3(b) = nProtection;
  Param8(b) = nRefFlag;
  b.m_pRefBlock[0] = pRef;
}

void CMask::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Control(pDX, IDC_MASK_EDIT, m_editMask);
  DDX_Text(pDX, IDC_MASK_EDIT, m_strMask);
  DDX_Check(pDX, IDC_MASK_PROTECTION, m_bProtection);
}

BOOL CMask::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  // Without a mask the reference row is never set up, which is why OnCommand tests HasMask before
  // handing it a command.
  if (!HasMask()) {
    ShowIds({IDC_MASK_GROUP, IDC_MASK_EDIT, IDC_MASK_SETTING, IDC_MASK_HEX_LABEL, IDC_MASK_REFERENCE}, FALSE);
  } else {
    m_editMask.LimitText(4);
    if (!m_ref.m_bUseRef) {
      // The text padded with "0" to four digits.
      CString strText = m_editMask.GetWindowText();
      while (strText.GetLength() < 4) strText = u"0" + strText;
      m_editMask.SetWindowText(strText);
    }
    m_ref.Setup(this, GetDoc(), m_nBlockId, m_bCanReference);
    UpdateTabOrder();
    CreateTip();
    m_tip.AddTool(GetDlgItem(IDC_MASK_EDIT), u"Number(Hex) between 0x0000 and 0xFFFF");
  }
  if (IsSimulating()) CreateCurrentValueBox(30);
  return TRUE;
}

void CMask::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  m_ref.AppendTabChain(this, chain, {IDC_MASK_EDIT, IDC_MASK_SETTING});
  chain.push_back(GetDlgItem(IDC_MASK_PROTECTION));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

void CMask::OnSetting() {
  CBitMaskDlg dlg(this);
  // The dialog starts from the text in the edit, which can be newer than m_strMask. Cancel leaves
  // that text as it was.
  dlg.m_strMask = m_editMask.GetWindowText();
  if (dlg.DoModal() == IDOK) m_editMask.SetWindowText(dlg.m_strMask);
}

BOOL CMask::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (HasMask() && m_ref.OnCommand(this, GetDoc(), nID, nCode)) {
    if (nID == IDC_MASK_REFERENCE) UpdateTabOrder();
    SetModified(TRUE);
    return TRUE;
  }
  if (nID == IDC_MASK_EDIT && nCode == EN_UPDATE) {
    // This is where typing reaches m_nMaskValue. The data exchange fills only m_strMask, which
    // neither NewRecord nor CopyToBlock reads, so without this step a typed mask would be lost.
    m_nMaskValue = pagerules::HexValue(m_editMask.GetWindowText());
    SetModified(TRUE);
    return TRUE;
  }
  if (nID == IDC_MASK_SETTING && nCode == BN_CLICKED) {
    OnSetting();
    return TRUE;
  }
  if (nID == IDC_MASK_PROTECTION && nCode == BN_CLICKED) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CMask::OnOK() {
  // The pointer decides: a reference ticked with no block chosen falls back to the typed constant.
  if (m_ref.m_pRefBlock) m_nMaskValue = 0;
  else m_ref.m_bUseRef = FALSE;
  CBlockPage::OnOK();
}
