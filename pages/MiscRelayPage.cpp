/*
 * Carries a few switch-like settings between a block, the page's members and its controls.
 * CopyFromBlock loads the members, the exchange moves them to and from the controls, and NewRecord
 * snapshots them for ApplyFields to write into a block. Page and record use the same four
 * parameter slots, so CopyFromBlock, CopyToBlock and ApplyFields must change together. Type 812
 * needs extra care: its lists must be filled before the base class initialises the dialog, and
 * applying its record also recomputes the output.
 */
#include "pages/MiscRelayPage.h"

#include <algorithm>

#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "blocks/Evaluation.h"
#include "document/FenraDoc.h"
#include "pages/core/MiscRules.h"
#include "pages/core/SheetRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CMiscRelay, CBlockPage)

namespace {

CRect ClientRectOf(CWnd* pPage, UINT nID) {
  CRect rc;
  if (CWnd* p = pPage->GetDlgItem(static_cast<int>(nID))) {
    p->GetWindowRect(&rc);
    pPage->ScreenToClient(&rc);
  }
  return rc;
}

}  // namespace

CMiscRelay::CMiscRelay() : CBlockPage(IDD_MISC_PAGE) {}

// The block's address is kept so that FillShiftIndexes can leave this block out when it collects
// the registers in use.
void CMiscRelay::CopyFromBlock(CBlockObj& b) {
  m_nShiftBit = ParamArr(b, 9);
  m_nPriority = Param9(b);
  m_bRetentivity = Param2(b);
  m_nShiftIndex = Param23(b);
  m_pBlock = &b;
}

void CMiscRelay::CopyToBlock(CBlockObj& b) {
  ParamArr(b, 9) = m_nShiftBit;
  Param9(b) = m_nPriority;
  Param2(b) = m_bRetentivity;
  Param23(b) = m_nShiftIndex;
}

std::unique_ptr<CPageRecord> CMiscRelay::NewRecord() {
  auto r = std::make_unique<CMiscRecord>();
  r->nType = m_nBlockType;
  r->nShiftBit = m_nShiftBit;
  r->nPriority = m_nPriority;
  r->nRetentivity = m_bRetentivity;
  r->nShiftIndex = m_nShiftIndex;
  return r;
}

BOOL CMiscRecord::FitsBlock(const CBlockObj& b) const {
  return b.m_nType == nType && sheetrules::FamilyPageOf(b.m_nType) == sheetrules::FAMILY_MISC;
}

void CMiscRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  ParamArr(b, 9) = nShiftBit;
  Param9(b) = nPriority;
  Param2(b) = nRetentivity;
  Param23(b) = nShiftIndex;
  // The four fields are stored for every type; what follows is for type 812 alone. The range test
  // must come before the array access below.
  if (b.m_nType != 812 || nShiftIndex < 0 || nShiftIndex >= SHIFT_REGISTER_COUNT) return;
  // The shift register's output is the chosen bit of its register now.
  const int nOutput = (g_awShiftRegister[nShiftIndex] >> (nShiftBit & 15)) & 1;
  // With a register value of 5 (binary 101), bit 2 gives output 1 and bit 1 gives 0. An unchanged
  // output needs no update of the contacts.
  if (b.m_nOutput == nOutput) return;
  b.m_nOutput = nOutput;
  UpdateContactsInLadder(&b);
}

void CMiscRelay::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Radio(pDX, IDC_PRIORITY_R, m_nPriority);
  DDX_CBIndex(pDX, IDC_SHIFT_BIT, m_nShiftBit);
  auto* pIndex = static_cast<CComboBox*>(GetDlgItem(IDC_SHIFT_INDEX));
  // The flag is set only when SetupShiftRegister offers the list; otherwise the stored index
  // passes through untouched.
  if (pIndex && m_bIndexList) {
    if (pDX->m_bSaveAndValidate) {
      // The entry's text is the register number; without a selection the
      // stored index stays.
      const int nSel = pIndex->GetCurSel();
      if (nSel >= 0) {
        CString strEntry;
        pIndex->GetLBText(nSel, strEntry);
        // Text is read instead of the position because taken registers leave gaps: in a list of 0,
        // 2, 3 the entry at position 1 is register 2.
        m_nShiftIndex = std::clamp(TextToInt(strEntry), 0, SHIFT_REGISTER_COUNT - 1);
      }
    } else {
      pIndex->SelectString(-1, CString::Formatted(u"%d", m_nShiftIndex));
    }
  }
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentivity);
}

BOOL CMiscRelay::OnInitDialog() {
  if (auto* pBit = static_cast<CComboBox*>(GetDlgItem(IDC_SHIFT_BIT))) {
    pBit->ResetContent();
    for (int n = 0; n < 16; ++n) pBit->AddString(CString::Formatted(u"%d", n));
  }
  const int nType = m_nBlockType;
  // Must precede the base class call: it fills the index list and sets m_bIndexList, which the
  // exchange needs to select the stored register.
  if (pagerules::ShowsShiftBit(nType)) SetupShiftRegister();
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  ShowIds({IDC_PRIORITY_R, IDC_PRIORITY_S}, pagerules::ShowsPriority(nType));
  ShowIds({IDC_RETENTIVITY}, pagerules::ShowsMiscRetentivity(nType));
  if (IsSimulating() && pagerules::MiscHasValueBox(nType)) {
    // The sheet makes no room for these types: the box lies inside the page.
    if (sheetrules::CurrentValueBoxHeight(nType) == 0) m_nValueBox = ValueBox::Inside;
    CreateCurrentValueBox(30);
  }
  return TRUE;
}

void CMiscRelay::SetupShiftRegister() {
  // The bit's label in the second radio's place, the index's in the first's.
  const CRect rcR = ClientRectOf(this, IDC_PRIORITY_R), rcS = ClientRectOf(this, IDC_PRIORITY_S);
  GetDlgItem(IDC_SHIFT_BIT_LABEL)->MoveWindow(rcS.left, rcS.top, rcS.Width(), rcS.Height());
  ShowIds({IDC_SHIFT_BIT_LABEL, IDC_SHIFT_BIT}, TRUE);
  CFenraDoc* pDoc = GetDoc();
  // On an older series only the bit is offered, and m_bIndexList stays FALSE.
  if (!pDoc || !pDoc->IsNewerSeries()) return;
  GetDlgItem(IDC_SHIFT_INDEX_LABEL)->MoveWindow(rcR.left, rcR.top, rcR.Width(), rcR.Height());
  ShowIds({IDC_SHIFT_INDEX_LABEL, IDC_SHIFT_INDEX}, TRUE);
  m_bIndexList = TRUE;
  FillShiftIndexes();
}

void CMiscRelay::FillShiftIndexes() {
  auto* pIndex = static_cast<CComboBox*>(GetDlgItem(IDC_SHIFT_INDEX));
  CFenraDoc* pDoc = GetDoc();
  if (!pIndex || !pDoc) return;
  std::vector<int> others;
  for (POSITION pos = pDoc->m_blockList.GetHeadPosition(); pos;) {
    auto* b = dynamic_cast<CBlockObj*>(pDoc->m_blockList.GetNext(pos));
    // A register held by another type 812 block counts as taken; this block's own does not, so its
    // present choice stays available.
    if (b && b->m_nType == 812 && b != m_pBlock) others.push_back(Param23(*b));
  }
  pIndex->ResetContent();
  for (int n : pagerules::FreeShiftIndexes(m_nShiftIndex, others)) pIndex->AddString(CString::Formatted(u"%d", n));
}

void CMiscRelay::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PRIORITY_R, IDC_PRIORITY_S, IDC_SHIFT_BIT_LABEL,
                IDC_SHIFT_INDEX_LABEL});
}

BOOL CMiscRelay::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && (nID == IDC_PRIORITY_R || nID == IDC_PRIORITY_S)) {
    // Gives 0 for R and 1 for S, the numbering DDX_Radio uses for the same pair.
    m_nPriority = nID == IDC_PRIORITY_S;
    SetModified(TRUE);
    return TRUE;
  }
  // These controls only mark the page; their values reach the members at the next saving exchange.
  if ((nCode == BN_CLICKED && nID == IDC_RETENTIVITY) ||
      (nCode == CBN_SELCHANGE && (nID == IDC_SHIFT_BIT || nID == IDC_SHIFT_INDEX))) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}
