/*
 * Edits a truth table of sixteen entries, kept as bits of one word, and a protection flag. The
 * word is the working copy: OnInitDialog spreads its bits over the lists, each selection change
 * writes one bit back, and DoDataExchange leaves the lists out. CopyToBlock or the record then
 * stores the whole word.
 */
#include "pages/BooleanPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockWord.h"
#include "pages/core/PageRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CBoolean, CBlockPage)

void CBoolean::CopyFromBlock(CBlockObj& b) {
  m_wTruthTable = Param23(b);
  m_bProtection = Param3(b);
}

void CBoolean::CopyToBlock(CBlockObj& b) {
  Param23(b) = m_wTruthTable;
  Param3(b) = m_bProtection;
}

std::unique_ptr<CPageRecord> CBoolean::NewRecord() {
  auto r = std::make_unique<CBooleanRecord>();
  r->nProtection = m_bProtection;
  r->nTruthTable = m_wTruthTable;
  return r;
}

BOOL CBooleanRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockBoolean*>(&b) != nullptr; }

void CBooleanRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param23(b) = nTruthTable;
  Param3(b) = nProtection;
}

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
    // The sixteen lists need consecutive ids from IDC_TRUTH_FIRST, as the offset is the entry's
    // number.
    auto* pList = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_TRUTH_FIRST) + n));
    if (!pList) continue;
    if (pList->GetCount() == 0) {
      pList->AddString(u"0");
      pList->AddString(u"1");
    }
    // The strings were added in the order "0", "1", so the bit's value is also the index to
    // select.
    pList->SetCurSel(pagerules::TruthBit(m_wTruthTable, n));
  }
  return TRUE;
}

BOOL CBoolean::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // Choosing "1" in the list IDC_TRUTH_FIRST + 3 sets entry 3; choosing "0" clears it.
  if (nCode == CBN_SELCHANGE && nID >= static_cast<int>(IDC_TRUTH_FIRST) && nID < static_cast<int>(IDC_TRUTH_FIRST) + 16) {
    SetModified(TRUE);
    // The list that changed is the one the user works (it has the focus).
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(nID)))
      m_wTruthTable = pagerules::SetTruthBit(m_wTruthTable, nID - static_cast<int>(IDC_TRUTH_FIRST), pList->GetCurSel() == 1);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}
