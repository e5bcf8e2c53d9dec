#include "pages/BooleanPage.h"

#include "pages/core/PageRules.h"

IMPLEMENT_DYNAMIC(CBoolean, CBlockPage)

BEGIN_MESSAGE_MAP(CBoolean, CBlockPage)
  ON_BN_CLICKED(IDC_PROTECTION, &CBoolean::OnChanged)
END_MESSAGE_MAP()

void CBoolean::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CBoolean::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  for (int n = 0; n < 16; ++n) {
    auto* pList = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_TRUTH_FIRST) + n));
    if (!pList) continue;
    if (pList->GetCount() == 0) {
      pList->AddString(u"0");
      pList->AddString(u"1");
    }
    pList->SetCurSel(pagerules::TruthBit(m_wTruthTable, n));
  }
  return TRUE;
}

BOOL CBoolean::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == CBN_SELCHANGE && nID >= static_cast<int>(IDC_TRUTH_FIRST) && nID < static_cast<int>(IDC_TRUTH_FIRST) + 16) {
    SetModified(TRUE);
    // The list that changed is the one the user works (it has the focus).
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(nID)))
      m_wTruthTable = pagerules::SetTruthBit(m_wTruthTable, nID - static_cast<int>(IDC_TRUTH_FIRST), pList->GetCurSel() == 1);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}
