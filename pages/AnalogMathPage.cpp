/*
 * Moves the settings of block types 815 and 816 between the block, the page's members, the dialog
 * controls and a detached record. CopyFromBlock loads the members, DoDataExchange carries them to
 * the controls and back, and after Normalise either CopyToBlock or NewRecord passes them on.
 * Operators, priorities and the En output belong to 815 alone: for 816 their controls are hidden
 * and their block fields are neither read nor written. The small field helpers are shared by page
 * and record, so both use the same storage slots.
 */
#include "pages/AnalogMathPage.h"

#include <algorithm>

#include "blocks/PageRanges.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "controls/PageEditRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;
using pagerules::kMathOperators;
using pagerules::kMathValues;

IMPLEMENT_DYNAMIC(CAMathMux, CBlockPage)

const MathValueIds kMathValueIds[kMathValues] = {{1252, 1253, 1254, 1258, 104},
                                                 {1262, 1263, 1264, 1265, 125},
                                                 {1269, 1270, 1271, 1272, 127},
                                                 {1276, 1277, 1278, 1279, 129}};
// The ids within a row do not ascend and cannot be computed from the index. Each row follows the
// member order of MathOperatorIds, so swapping two numbers would bind a label id as a list.
const MathOperatorIds kMathOperatorIds[kMathOperators] = {
    {1255, 1257, 1256, 1083}, {1267, 1251, 1268, 1084}, {1274, 1273, 1275, 1085}};

namespace {

constexpr int kValueLow = pageranges::kMathValueLow, kValueHigh = pageranges::kMathValueHigh;

// The block fields of value i and of operator/priority n.
int& ValueField(CBlockObj& b, int i) {
  // The four values are not stored side by side: value 0 has a parameter of its own, values 1 to 3
  // lie in array slots 1, 6 and 8. The index must be 0 to 3, since anything else also lands in
  // slot 8. The result is a reference, so one helper serves reading and writing.
  switch (i) {
    case 0: return Param5(b);
    case 1: return ParamArr(b, 1);
    case 2: return ParamArr(b, 6);
    default: return ParamArr(b, 8);
  }
}
// Operators 0, 1 and 2 lie in Param4 and array slots 0 and 5.
int& OperatorField(CBlockObj& b, int n) { return n == 0 ? Param4(b) : ParamArr(b, n == 1 ? 0 : 5); }
// Priorities 0, 1 and 2 lie in Param6 and array slots 2 and 7, clear of the slots of the values
// and operators.
int& PriorityField(CBlockObj& b, int n) { return n == 0 ? Param6(b) : ParamArr(b, n == 1 ? 2 : 7); }

BOOL IsMathType(int nType) { return nType == 815 || nType == 816; }

}  // namespace

CAMathMux::CAMathMux() : CBlockPage(IDD_AMATH_PAGE) {
  for (int i = 0; i < kMathValues; ++i) {
    const MathValueIds& ids = kMathValueIds[i];
    m_ref[i].SetIds({ids.nEdit, ids.nSpin, ids.nButton, ids.nGroup, ids.nCombo});
  }
}

void CAMathMux::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  // The controls are attached once; the first edit's window handle stands for all four.
  if (!m_editValue[0].m_hWnd)
    for (int i = 0; i < kMathValues; ++i) DDX_Control(pDX, static_cast<int>(kMathValueIds[i].nEdit), m_editValue[i]);
  for (int n = 0; n < kMathOperators; ++n) {
    auto* pOp = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kMathOperatorIds[n].nOperator)));
    // The list has to be filled before DDX_CBIndex selects in it, and the count check keeps later
    // exchanges from adding the entries again. The position is the stored number, + being 0 and /
    // being 3, so the order must stay.
    if (pOp && pOp->GetCount() == 0)
      for (const char16_t* psz : {u"+", u"-", u"x", u"/"}) pOp->AddString(psz);
    auto* pPrio = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kMathOperatorIds[n].nPriority)));
    if (pPrio && pPrio->GetCount() == 0)
      for (const char16_t* psz : {u"L", u"M", u"H"}) pPrio->AddString(psz);
  }
  for (int i = 0; i < kMathValues; ++i) {
    // The range check has to follow its own DDX_Text directly, because a failed DDV reports on the
    // control exchanged last.
    DDX_Text(pDX, static_cast<int>(kMathValueIds[i].nEdit), m_nValue[i]);
    // A referenced value's edit is hidden: only a typed value is checked.
    if (!m_ref[i].m_bUseRef) DDV_MinMaxInt(pDX, m_nValue[i], kValueLow, kValueHigh);
  }
  for (int n = 0; n < kMathOperators; ++n) {
    DDX_CBIndex(pDX, static_cast<int>(kMathOperatorIds[n].nOperator), m_nOperator[n]);
    DDX_CBIndex(pDX, static_cast<int>(kMathOperatorIds[n].nPriority), m_nPriority[n]);
  }
  // DDX_Radio stores the position of the pressed button, so 0, not 1, stands for the
  // IDC_AMATH_EN_ZERO button.
  DDX_Radio(pDX, IDC_AMATH_EN_ZERO, m_nEnZeroOutput);
  DDX_Text(pDX, IDC_AMATH_DECIMALS, m_nDecimals);
  // Decimals out of range are pulled to the bound without a message, unlike the values above.
  if (pDX->m_bSaveAndValidate) m_nDecimals = std::clamp(m_nDecimals, 0, pageranges::kAnalogDecimalsHigh);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CAMathMux::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  for (int i = 0; i < kMathValues; ++i) {
    const MathValueIds& ids = kMathValueIds[i];
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(ids.nSpin)))) p->SetRange32(kValueLow, kValueHigh);
    // A row marked as a reference but without a block falls back to its constant before Setup sees
    // it.
    if (!m_ref[i].m_pRefBlock) m_ref[i].m_bUseRef = FALSE;
    m_ref[i].Setup(this, GetDoc(), m_nBlockId, m_bCanReference);
    SetDlgItemText(static_cast<int>(ids.nGroup), pagerules::MathValueCaption(m_nBlockType, i));
    m_editValue[i].SetMaxWholeDigits(5);
    m_editValue[i].AllowNegative(TRUE);
  }
  if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_AMATH_DECIMALS_SPIN))) p->SetRange32(0, 3);
  if (auto* p = static_cast<CEdit*>(GetDlgItem(IDC_AMATH_DECIMALS))) p->LimitText(1);
  UpdateDecimalsPreview();
  for (const MathOperatorIds& ids : kMathOperatorIds)
    ShowIds({ids.nOperatorLabel, ids.nOperator, ids.nPriorityLabel, ids.nPriority}, IsMath());
  ShowIds({IDC_AMATH_EN_LABEL, IDC_AMATH_EN_ZERO, IDC_AMATH_EN_LAST}, IsMath());
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip()) {
    for (const MathValueIds& ids : kMathValueIds) AddRangeTip(ids.nEdit, kValueLow, kValueHigh);
    AddRangeTip(IDC_AMATH_DECIMALS, 0, 3);
  }
  return TRUE;
}

// Chains the controls in the order V1, operator 1, priority 1, V2 and so on. V4 has no operator
// after it, hence the index check, which also keeps i = 3 out of kMathOperatorIds. OnCommand runs
// this again after a row's button is pressed.
void CAMathMux::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  for (int i = 0; i < kMathValues; ++i) {
    m_ref[i].AppendTabChain(this, chain);
    if (IsMath() && i < kMathOperators) {
      chain.push_back(GetDlgItem(static_cast<int>(kMathOperatorIds[i].nOperator)));
      chain.push_back(GetDlgItem(static_cast<int>(kMathOperatorIds[i].nPriority)));
    }
  }
  chain.push_back(GetDlgItem(IDC_AMATH_DECIMALS));
  if (IsMath()) {
    chain.push_back(GetDlgItem(IDC_AMATH_EN_ZERO));
    chain.push_back(GetDlgItem(IDC_AMATH_EN_LAST));
  }
  chain.push_back(GetDlgItem(IDC_PROTECTION));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

void CAMathMux::UpdateDecimalsPreview() {
  const CString strText = GetDlgItemText(IDC_AMATH_DECIMALS);
  SetDlgItemText(IDC_AMATH_DECIMALS_PREVIEW,
                 strText.IsEmpty() ? CString() : editrules::DecimalsPreview(TextToInt(strText)));
}

void CAMathMux::OnSelchangePriority(int n) {
  auto* pList = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kMathOperatorIds[n].nPriority)));
  const int nNew = pList ? pList->GetCurSel() : -1;
  if (nNew < 0) return;
  // m_nPriority must still hold the priorities from before the click, because the rule gets only
  // the changed index and its new priority beside them.
  pagerules::ChangeMathPriority(m_nPriority, n, nNew);
  // One choice can move the other priorities too, so all lists are compared with the result.
  // SetCurSel sends no CBN_SELCHANGE, so this does not call itself.
  for (int j = 0; j < kMathOperators; ++j)
    if (auto* p = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kMathOperatorIds[j].nPriority))))
      if (p->GetCurSel() != m_nPriority[j]) p->SetCurSel(m_nPriority[j]);
  SetModified(TRUE);
}

BOOL CAMathMux::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // The reference rows see the command first; what a row handles goes no further, not even to the
  // base class.
  for (CReferenceRow& row : m_ref)
    if (row.OnCommand(this, GetDoc(), nID, nCode)) {
      if (nID == row.m_ids.nButton) UpdateTabOrder();
      SetModified(TRUE);
      return TRUE;
    }
  for (int n = 0; n < kMathOperators; ++n)
    if (nCode == CBN_SELCHANGE && nID == kMathOperatorIds[n].nPriority) {
      OnSelchangePriority(n);
      return TRUE;
    }
  // EN_UPDATE comes before the new text is drawn, so a typed 7 turns into 3 unseen. The
  // replacement raises EN_UPDATE again, but 3 passes the test and the recursion ends.
  if (nID == IDC_AMATH_DECIMALS && nCode == EN_UPDATE) {
    const CString strText = GetDlgItemText(IDC_AMATH_DECIMALS);
    if (!strText.IsEmpty() && TextToInt(strText) > 3) SetDlgItemText(IDC_AMATH_DECIMALS, u"3");
    return TRUE;
  }
  if (nID == IDC_AMATH_DECIMALS && nCode == EN_CHANGE) {
    UpdateDecimalsPreview();
    SetModified(TRUE);
    return TRUE;
  }
  // Typing a value or choosing an operator only marks the page as modified; the members follow at
  // the next exchange.
  const BOOL bValueEdit = std::any_of(std::begin(kMathValueIds), std::end(kMathValueIds),
                                      [nID](const MathValueIds& ids) { return ids.nEdit == nID; });
  const BOOL bOperator = std::any_of(std::begin(kMathOperatorIds), std::end(kMathOperatorIds),
                                     [nID](const MathOperatorIds& ids) { return ids.nOperator == nID; });
  if ((bValueEdit && nCode == EN_CHANGE) || (bOperator && nCode == CBN_SELCHANGE) ||
      (nCode == BN_CLICKED && (nID == IDC_AMATH_EN_ZERO || nID == IDC_AMATH_EN_LAST || nID == IDC_PROTECTION))) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CAMathMux::Normalise() {
  for (int i = 0; i < kMathValues; ++i) m_ref[i].Normalise(m_nValue[i]);
}

void CAMathMux::OnOK() {
  Normalise();
  CBlockPage::OnOK();
}

// Whether a value is a reference is taken from the block pointer, not from the stored flag, so a
// flag without a block loads as a constant.
void CAMathMux::CopyFromBlock(CBlockObj& b) {
  for (int i = 0; i < kMathValues; ++i) {
    m_nValue[i] = ValueField(b, i);
    m_ref[i].m_pRefBlock = b.m_pRefBlock[i];
    m_ref[i].m_bUseRef = b.m_pRefBlock[i] != nullptr;
  }
  if (m_nBlockType == 815) {
    for (int n = 0; n < kMathOperators; ++n) {
      m_nOperator[n] = std::clamp(OperatorField(b, n), 0, pageranges::kMathOperatorHigh);
      m_nPriority[n] = PriorityField(b, n);
    }
    // Runs after the loop because it works on the three priorities as a set.
    pagerules::ShownMathPriorities(m_nPriority);
    // Any stored number but 0 becomes 1, as the radio pair has only positions 0 and 1.
    m_nEnZeroOutput = Param9(b) != 0;
  }
  if (auto* a = dynamic_cast<CBlockAnalog*>(&b)) m_nDecimals = std::clamp(a->m_nDecimals, 0, pageranges::kAnalogDecimalsHigh);
  m_bProtection = Param3(b) != 0;
}

void CAMathMux::CopyToBlock(CBlockObj& b) {
  if (auto* a = dynamic_cast<CBlockAnalog*>(&b)) a->m_nDecimals = m_nDecimals;
  Param3(b) = m_bProtection;
  for (int i = 0; i < kMathValues; ++i) ValueField(b, i) = m_nValue[i];
  if (m_nBlockType == 815) {
    for (int n = 0; n < kMathOperators; ++n) {
      OperatorField(b, n) = m_nOperator[n];
      PriorityField(b, n) = m_nPriority[n];
    }
    Param9(b) = m_nEnZeroOutput;
  }
  for (int i = 0; i < kMathValues; ++i) {
    RefFlag(b, i) = m_ref[i].m_bUseRef;
    b.m_pRefBlock[i] = m_ref[i].m_pRefBlock;
  }
}

// Normalises first, as OnOK does, so that a record and a stored page agree. The operators are
// copied for 816 too; ApplyFields leaves them out there. The references are plain pointers that
// the record does not own.
std::unique_ptr<CPageRecord> CAMathMux::NewRecord() {
  Normalise();
  auto r = std::make_unique<CAMathRecord>();
  for (int i = 0; i < kMathValues; ++i) {
    r->nValue[i] = m_nValue[i];
    r->nRefFlag[i] = m_ref[i].m_bUseRef;
    r->pRef[i] = m_ref[i].m_pRefBlock;
  }
  for (int n = 0; n < kMathOperators; ++n) {
    r->nOperator[n] = m_nOperator[n];
    r->nPriority[n] = m_nPriority[n];
  }
  r->nEnZeroOutput = m_nEnZeroOutput;
  r->nDecimals = m_nDecimals;
  r->nProtection = m_bProtection;
  return r;
}

BOOL CAMathRecord::FitsBlock(const CBlockObj& b) const {
  return dynamic_cast<const CBlockAnalog*>(&b) && IsMathType(b.m_nType);
}

void CAMathRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  for (int i = 0; i < kMathValues; ++i) ValueField(b, i) = nValue[i];
  // The type of the receiving block decides here, not that of the page that made the record.
  if (b.m_nType == 815) {
    for (int n = 0; n < kMathOperators; ++n) {
      OperatorField(b, n) = nOperator[n];
      PriorityField(b, n) = nPriority[n];
    }
    Param9(b) = nEnZeroOutput;
  }
  // The unchecked cast relies on FitsBlock having accepted the block, which includes its
  // dynamic_cast to CBlockAnalog.
  static_cast<CBlockAnalog&>(b).m_nDecimals = nDecimals;
  Param3(b) = nProtection;
  for (int i = 0; i < kMathValues; ++i) {
    RefFlag(b, i) = nRefFlag[i];
    b.m_pRefBlock[i] = pRef[i];
  }
}
