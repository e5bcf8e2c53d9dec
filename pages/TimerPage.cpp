#include "pages/TimerPage.h"

#include <vector>

#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "pages/core/PageRules.h"
#include "platform/ui/CommCtrl.h"

IMPLEMENT_DYNAMIC(CSpecialFunPar, CBlockPage)

namespace {
const UINT kConstantControls[] = {IDC_TIME_MAJOR, IDC_SPIN_MAJOR, IDC_TIME_SEPARATOR, IDC_TIME_MINOR, IDC_SPIN_MINOR,
                                  IDC_TIME_BASE};
}  // namespace

BEGIN_MESSAGE_MAP(CSpecialFunPar, CBlockPage)
  ON_EN_CHANGE(IDC_TIME_MINOR, &CSpecialFunPar::OnChanged)
  ON_EN_CHANGE(IDC_TIME_MAJOR, &CSpecialFunPar::OnChanged)
  ON_BN_CLICKED(IDC_RETENTIVITY, &CSpecialFunPar::OnChanged)
  ON_BN_CLICKED(IDC_PROTECTION, &CSpecialFunPar::OnChanged)
  ON_CBN_SELCHANGE(IDC_TIME_BASE, &CSpecialFunPar::OnSelchangeTimeBase)
  ON_CONTROL(EN_UPDATE, IDC_TIME_MINOR, &CSpecialFunPar::OnUpdateMinor)
  ON_BN_CLICKED(IDC_TIME_REFERENCE, &CSpecialFunPar::OnReference)
  ON_CBN_SELCHANGE(IDC_REF_BLOCK, &CSpecialFunPar::OnSelchangeReference)
  ON_CBN_SELCHANGE(IDC_REF_UNIT, &CSpecialFunPar::OnChanged)
END_MESSAGE_MAP()

void CSpecialFunPar::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentivity);
  DDX_Text(pDX, IDC_TIME_MINOR, m_nMinor[0]);
  DDX_Text(pDX, IDC_TIME_MAJOR, m_nMajor[0]);
  DDV_MinMaxInt(pDX, m_nMajor[0], 0, pagerules::kMaxTimePart);
  DDX_CBIndex(pDX, IDC_TIME_BASE, m_nTimeBase[0]);
}

BOOL CSpecialFunPar::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  CreateReferenceCombos();
  ShowParameterControls();
  FillReferenceCombos();
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (m_tip.Create(this)) {
    const CString strRange = RangeHint(0, pagerules::kMaxTimePart);
    m_tip.AddTool(GetDlgItem(IDC_TIME_MAJOR), strRange);
    m_tip.AddTool(GetDlgItem(IDC_TIME_MINOR), LPSTR_TEXTCALLBACK);
  }
  return TRUE;
}

BOOL CSpecialFunPar::PreTranslateMessage(MSG* pMsg) {
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CBlockPage::PreTranslateMessage(pMsg);
}

BOOL CSpecialFunPar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (pHdr && pHdr->code == TTN_GETDISPINFOW && pHdr->idFrom == IDC_TIME_MINOR) {
    auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_BASE));
    const int nSel = pBase ? pBase->GetCurSel() : -1;
    SetTipText(pInfo, RangeHint(0, pagerules::MaxMinorPart(nSel)));
  }
  return CBlockPage::OnNotify(wParam, lParam, pResult);
}

void CSpecialFunPar::CreateReferenceCombos() {
  CWnd* pBase = GetDlgItem(IDC_TIME_BASE);
  CWnd* pMajor = GetDlgItem(IDC_TIME_MAJOR);
  if (!pBase || !pMajor) return;
  CRect rcBase, rcMajor;
  pBase->GetWindowRect(&rcBase);
  pMajor->GetWindowRect(&rcMajor);
  ScreenToClient(&rcBase);
  ScreenToClient(&rcMajor);
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  CRect rcUnit(rcBase.left + rcBase.Width() / 10, rcBase.top, rcBase.right, rcBase.top + 100);
  m_cbRefUnit[0].Create(dwStyle, rcUnit, this, IDC_REF_UNIT);
  CRect rcBlock(rcMajor.left, rcMajor.top, rcUnit.left - 2, rcMajor.top + 200);
  m_cbRefBlock[0].Create(dwStyle, rcBlock, this, IDC_REF_BLOCK);
  m_cbRefUnit[0].AddString(PageText(173, u"Minutes"));
  m_cbRefUnit[0].AddString(PageText(174, u"Seconds"));
  m_cbRefUnit[0].AddString(PageText(1212, u"MilliSeconds"));
  m_cbRefUnit[0].SetCurSel(m_nRefUnit[0]);
}

void CSpecialFunPar::FillTimeBaseCombo() {
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_BASE));
  if (!pBase) return;
  pBase->ResetContent();
  pBase->AddString(PageText(1245, u"Hours(h:m)"));
  pBase->AddString(PageText(171, u"Minutes(m:s)"));
  pBase->AddString(PageText(172, u"Seconds(s:1/100s)"));
  if (m_nTimeBase[0] < 0) m_nTimeBase[0] = pagerules::TIMEBASE_SECONDS;
  pBase->SetCurSel(m_nTimeBase[0]);
}

void CSpecialFunPar::ShowConstantControls(BOOL bShow) {
  for (UINT nID : kConstantControls)
    if (CWnd* p = GetDlgItem(static_cast<int>(nID))) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (m_cbRefUnit[0].GetSafeHwnd()) m_cbRefUnit[0].ShowWindow(bShow ? SW_HIDE : SW_SHOW);
  if (m_cbRefBlock[0].GetSafeHwnd()) m_cbRefBlock[0].ShowWindow(bShow ? SW_HIDE : SW_SHOW);
}

void CSpecialFunPar::ShowParameterControls() {
  for (UINT nID : {IDC_SPIN_MAJOR, IDC_SPIN_MINOR})
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))))
      pSpin->SetRange32(0, pagerules::kMaxTimePart);
  for (UINT nID : {IDC_TIME_MAJOR, IDC_TIME_MINOR})
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) pEdit->LimitText(2);
  if (CWnd* pRef = GetDlgItem(IDC_TIME_REFERENCE)) pRef->EnableWindow(m_bCanReference);
  if (m_pRefBlock[0]) {
    ShowConstantControls(FALSE);
  } else {
    ShowConstantControls(TRUE);
    FillTimeBaseCombo();
  }
}

void CSpecialFunPar::FillReferenceCombos() {
  m_cbRefBlock[0].ResetContent();
  ApplyNameRule();
  CFenraDoc* pDoc = GetDoc();
  if (!pDoc) return;
  if (!pDoc->IsNewerSeries()) {
    // The older generation's wiping relay takes no time from another block.
    if (dynamic_cast<CBlockCPG*>(pDoc->FindBlockByNumber(m_nBlockId))) {
      if (CWnd* pRef = GetDlgItem(IDC_TIME_REFERENCE)) pRef->ShowWindow(SW_HIDE);
      return;
    }
  }
  pDoc->FillBlockComboBox(m_nBlockId, &m_cbRefBlock[0]);
  int nSel = 0;
  if (m_pRefBlock[0]) {
    const CString strNumber = CString::Formatted(u"B%d", m_pRefBlock[0]->m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
    for (int i = 0; i < m_cbRefBlock[0].GetCount(); ++i) {
      CString strEntry;
      m_cbRefBlock[0].GetLBText(i, strEntry);
      // "B1" must not take the entry of "B12": the number ends at a non-digit.
      if (strEntry.Left(strNumber.GetLength()) == strNumber &&
          (strEntry.GetLength() == strNumber.GetLength() ||
           !(strEntry[strNumber.GetLength()] >= u'0' && strEntry[strNumber.GetLength()] <= u'9'))) {
        nSel = i;
        break;
      }
    }
  } else {
    m_nRefUnit[0] = 0;
    m_cbRefUnit[0].SetCurSel(0);
  }
  m_cbRefBlock[0].SetCurSel(nSel);
}

CBlockObj* CSpecialFunPar::SelectedRefBlock() {
  CFenraDoc* pDoc = GetDoc();
  const int nSel = m_cbRefBlock[0].GetCurSel();
  if (!pDoc || nSel < 0) return nullptr;
  m_cbRefBlock[0].SetCurSel(nSel);
  CString strEntry;
  m_cbRefBlock[0].GetLBText(nSel, strEntry);
  if (strEntry.IsEmpty() || strEntry[0] != u'B') return nullptr;
  return pDoc->FindBlockByNumber(TextToInt(strEntry.Mid(1)) + FIRST_FUNCTION_BLOCK_NUMBER);
}

void CSpecialFunPar::OnReference() {
  m_bUseRef[0] = !m_bUseRef[0];
  if (m_bUseRef[0]) {
    ShowConstantControls(FALSE);
    m_pRefBlock[0] = SelectedRefBlock();
  } else {
    m_pRefBlock[0] = nullptr;
    ShowConstantControls(TRUE);
    for (UINT nID : {IDC_TIME_MAJOR, IDC_TIME_MINOR})
      if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) pEdit->LimitText(2);
    FillTimeBaseCombo();
  }
  UpdateTabOrder();
  SetModified(TRUE);
}

void CSpecialFunPar::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  if (m_bUseRef[0]) {
    chain = {&m_cbRefBlock[0], &m_cbRefUnit[0]};
  } else {
    for (UINT nID : {IDC_TIME_MAJOR, IDC_TIME_MINOR, IDC_TIME_BASE}) chain.push_back(GetDlgItem(static_cast<int>(nID)));
  }
  for (UINT nID : {IDC_TIME_REFERENCE, IDC_RETENTIVITY, IDC_PROTECTION}) chain.push_back(GetDlgItem(static_cast<int>(nID)));
  CWnd* pPrev = GetDlgItem(IDC_BLOCK_NAME);
  for (CWnd* p : chain) {
    if (!p || !p->GetSafeHwnd()) continue;
    if (pPrev) p->SetWindowPos(pPrev, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pPrev = p;
  }
}

void CSpecialFunPar::OnSelchangeReference() {
  m_pRefBlock[0] = SelectedRefBlock();
  SetModified(TRUE);
}

void CSpecialFunPar::OnSelchangeTimeBase() {
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_BASE));
  CWnd* pMinor = GetDlgItem(IDC_TIME_MINOR);
  if (!pBase || !pMinor) return;
  const int nSel = pBase->GetCurSel();
  if (nSel != m_nTimeBase[0]) {
    const int nMinor = TextToInt(pMinor->GetWindowText());
    const int nClamped = pagerules::ClampMinorPart(nMinor, nSel);
    if (nClamped != nMinor) pMinor->SetWindowText(CString::Formatted(u"%d", nClamped));
    m_nTimeBase[0] = nSel;
  }
  SetModified(TRUE);
}

void CSpecialFunPar::OnUpdateMinor() {
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_BASE));
  CWnd* pMinor = GetDlgItem(IDC_TIME_MINOR);
  if (!pBase || !pMinor) return;
  const int nMinor = TextToInt(pMinor->GetWindowText());
  const int nSel = pBase->GetCurSel();
  if (nSel < 0) return;
  const int nClamped = pagerules::ClampMinorPart(nMinor, nSel);
  if (nClamped != nMinor) pMinor->SetWindowText(CString::Formatted(u"%d", nClamped));
}

int CSpecialFunPar::GetRefUnitSelection() const {
  const int nSel = m_cbRefUnit[0].GetSafeHwnd() ? m_cbRefUnit[0].GetCurSel() : m_nRefUnit[0];
  return nSel < 0 ? 0 : nSel;
}

void CSpecialFunPar::OnOK() {
  if (m_pRefBlock[0]) {
    m_nMinor[0] = m_nMajor[0] = 0;
    m_nRefUnit[0] = GetRefUnitSelection();
    m_bUseRef[0] = TRUE;
  } else {
    m_nRefUnit[0] = 0;
    m_bUseRef[0] = FALSE;
  }
  CBlockPage::OnOK();
}
