/*
 * Edits four small numbers of a WiFi block: the mode and the positions chosen in up to three combo
 * boxes. The mode and the block kind decide what the lists contain, so FillCombos rebuilds them
 * from the members after a change of mode, and a change of kind refills the number list alone. An
 * empty list hides its combo and keeps its member out of the exchange. The values go back through
 * CopyToBlock or through a record with the same four numbers.
 */
#include "pages/WifiPage.h"

#include "blocks/BlockComm.h"
#include "pages/core/WifiRules.h"

using namespace pagerules;

IMPLEMENT_DYNAMIC(CWIFI, CBlockPage)

void CWIFI::CopyFromBlock(CBlockObj& b) {
  // A block of another type leaves the members as they are; CopyToBlock likewise leaves such a
  // block untouched.
  if (auto* w = dynamic_cast<CBlockWIFI*>(&b)) {
    m_nMode = w->m_nWifi[CBlockWIFI::WIFI_MODE];
    m_nWifiId = w->m_nWifi[CBlockWIFI::WIFI_ID];
    m_nBlockKind = w->m_nWifi[CBlockWIFI::WIFI_KIND];
    m_nBlockIndex = w->m_nWifi[CBlockWIFI::WIFI_BLOCK];
  }
}

void CWIFI::CopyToBlock(CBlockObj& b) {
  if (auto* w = dynamic_cast<CBlockWIFI*>(&b)) {
    w->m_nWifi[CBlockWIFI::WIFI_MODE] = m_nMode;
    w->m_nWifi[CBlockWIFI::WIFI_ID] = m_nWifiId;
    w->m_nWifi[CBlockWIFI::WIFI_KIND] = m_nBlockKind;
    w->m_nWifi[CBlockWIFI::WIFI_BLOCK] = m_nBlockIndex;
  }
}

std::unique_ptr<CPageRecord> CWIFI::NewRecord() {
  auto r = std::make_unique<CWifiRecord>();
  // ApplyFields copies these by plain index into m_nWifi, so their order must match the WIFI_MODE,
  // WIFI_ID, WIFI_KIND and WIFI_BLOCK positions.
  r->nFields[0] = m_nMode;
  r->nFields[1] = m_nWifiId;
  r->nFields[2] = m_nBlockKind;
  r->nFields[3] = m_nBlockIndex;
  return r;
}

BOOL CWifiRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockWIFI*>(&b) != nullptr; }

void CWifiRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  auto& w = static_cast<CBlockWIFI&>(b);
  for (int i = 0; i < 4; ++i) w.m_nWifi[i] = nFields[i];
}

void CWIFI::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, static_cast<int>(IDC_WIFI_STATION), m_nMode);
  // The combos show the positions; a hidden combo is empty and keeps its
  // member.
  const struct {
    UINT nID;
    int* pMember;
  } combos[] = {{IDC_WIFI_ID, &m_nWifiId}, {IDC_WIFI_KIND, &m_nBlockKind}, {IDC_WIFI_NUMBER, &m_nBlockIndex}};
  for (const auto& c : combos) {
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(c.nID)));
    // An empty combo is skipped in both directions, and on saving a combo without a selection
    // returns -1, which is not stored. In either case the member keeps its last position.
    if (!pCombo || pCombo->GetCount() == 0) continue;
    if (!pDX->m_bSaveAndValidate) pCombo->SetCurSel(*c.pMember);
    else if (const int nSel = pCombo->GetCurSel(); nSel >= 0) *c.pMember = nSel;
  }
}

BOOL CWIFI::OnInitDialog() {
  CBlockPage::OnInitDialog();
  const int t = m_nBlockType;
  if (t == 825 || t == 827) SetDlgItemText(static_cast<int>(IDC_WIFI_GROUP), u"Write value to");
  if (t == 826 || t == 827) SetDlgItemText(static_cast<int>(IDC_WIFI_VM), u"VAM");
  ShowIds({IDC_WIFI_DIAGNOSTIC}, t == 824);
  const UINT kRadios[] = {IDC_WIFI_STATION, IDC_WIFI_VM, IDC_WIFI_DIAGNOSTIC};
  // The mode comes from the block, so it is checked before it indexes the three radio buttons.
  if (m_nMode >= 0 && m_nMode < 3)
    if (CWnd* pRadio = GetDlgItem(static_cast<int>(kRadios[m_nMode]))) pRadio->SetFocus();
  FillCombos();
  // The combos have their entries only now. An exchange before FillCombos finds them empty and
  // selects nothing.
  UpdateData(FALSE);
  return TRUE;
}

BOOL CWIFI::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && (nID == IDC_WIFI_STATION || nID == IDC_WIFI_VM || nID == IDC_WIFI_DIAGNOSTIC)) {
    OnModeClicked(nID == IDC_WIFI_STATION ? WIFI_STATION : nID == IDC_WIFI_VM ? WIFI_VM : WIFI_DIAGNOSTIC);
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && nID == IDC_WIFI_KIND) {
    OnSelchangeBlockKind();
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && (nID == IDC_WIFI_ID || nID == IDC_WIFI_NUMBER)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CWIFI::OnModeClicked(int nMode) {
  // A position has a meaning only within the lists of its mode. Another mode therefore starts at
  // the first entries, while a click on the current mode leaves the members alone. The reset and
  // the new mode must both be in place before FillCombos reads them.
  if (nMode != m_nMode) {
    m_nWifiId = 0;
    m_nBlockKind = 0;
    m_nBlockIndex = 0;
  }
  m_nMode = nMode;
  FillCombos();
  SetModified(TRUE);
}

void CWIFI::OnSelchangeBlockKind() {
  auto* pKind = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_WIFI_KIND)));
  const int nPos = pKind ? pKind->GetCurSel() : -1;
  // Choosing the kind already set keeps the number. A new kind brings a different number list,
  // where the old position could name another block or lie past the end, so it restarts at 0.
  if (nPos >= 0 && nPos != m_nBlockKind) {
    m_nBlockKind = nPos;
    m_nBlockIndex = 0;
    // A hidden Block Number (Diagnostic) stays empty.
    auto* pNumber = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_WIFI_NUMBER)));
    if (pNumber && pNumber->GetCount() > 0) FillCombo(IDC_WIFI_NUMBER, WifiNumbersAfterKindChange(m_nBlockType, nPos), 0);
  }
  SetModified(TRUE);
}

void CWIFI::FillCombo(UINT nID, const std::vector<CString>& entries, int nSel) {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
  if (!pCombo) return;
  pCombo->ResetContent();
  for (const CString& s : entries) pCombo->AddString(s);
  pCombo->SetCurSel(nSel);
}

void CWIFI::FillCombos() {
  // The one place that decides which lists a block type, mode and kind offer. Filling comes before
  // showing, and whether a list has entries decides if the combo and its label are visible.
  const WifiCombos c = WifiCombosOf(m_nBlockType, m_nMode, m_nBlockKind);
  SetDlgItemText(static_cast<int>(IDC_WIFI_KIND_LABEL), c.bDiagnosticLabel ? u"Diagnostic Type" : u"Block Type");
  FillCombo(IDC_WIFI_ID, c.ids, m_nWifiId);
  FillCombo(IDC_WIFI_KIND, c.kinds, m_nBlockKind);
  FillCombo(IDC_WIFI_NUMBER, c.numbers, m_nBlockIndex);
  ShowIds({IDC_WIFI_ID, IDC_WIFI_ID_LABEL}, !c.ids.empty());
  ShowIds({IDC_WIFI_KIND, IDC_WIFI_KIND_LABEL}, !c.kinds.empty());
  ShowIds({IDC_WIFI_NUMBER, IDC_WIFI_NUMBER_LABEL}, !c.numbers.empty());
}
