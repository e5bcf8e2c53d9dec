/*
 * Edits the parameters of one block whose type decides which rows, labels and lists the page
 * offers. CopyFromBlock loads the block's fields into members, DoDataExchange moves them to and
 * from the controls, and either CopyToBlock or a CArrayRecord made by NewRecord writes them back
 * to the same fields. While the page is open, OnCommand holds typed numbers to their ranges and
 * passes clicks to two reference rows, through which another block can supply a value.
 * SetupControls must run before those rows are used, since it gives them their control ids.
 */
#include "pages/ArrayPage.h"

#include <algorithm>

#include "blocks/BlockFields.h"
#include "pages/core/ArrayRules.h"
#include "pages/core/SheetRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CARRMXIV, CBlockPage)

namespace {

// The entry table ends with a null pointer, not a count, so a table without that end mark would be
// read past its last entry. Clearing first lets the same list be filled again without doubled
// entries.
void FillList(CComboBox* pList, const char16_t* const* ppszEntries) {
  if (!pList) return;
  pList->ResetContent();
  for (const char16_t* const* p = ppszEntries; *p; ++p) pList->AddString(*p);
}

// MoveWindow takes a child's position in the parent's client coordinates while GetWindowRect gives
// screen coordinates, hence the conversion. A control that doesn't exist gives an empty rectangle.
CRect ClientRectOf(CWnd* pPage, UINT nID) {
  CRect rc;
  if (CWnd* p = pPage->GetDlgItem(static_cast<int>(nID))) {
    p->GetWindowRect(&rc);
    pPage->ScreenToClient(&rc);
  }
  return rc;
}

}  // namespace

void CARRMXIV::CopyFromBlock(CBlockObj& b) {
  m_nMode = Param5(b);
  m_nDataArea = Param4(b);
  m_nDataAddr = ParamArr(b, 0);
  m_nCount = ParamArr(b, 1);
  m_nSteps = ParamArr(b, 6);
  m_bProtection = Param3(b);
  m_ref1.m_pRefBlock = b.m_pRefBlock[0];
  // The flag is derived from the pointer and not read from the block's own flag field, so a block
  // without a referenced block opens with the reference off.
  m_ref1.m_bUseRef = m_ref1.m_pRefBlock != nullptr;
  m_ref2.m_pRefBlock = b.m_pRefBlock[1];
  m_ref2.m_bUseRef = m_ref2.m_pRefBlock != nullptr;
}

// The fields here, in CopyFromBlock and in CArrayRecord::ApplyFields must stay the same. The two
// reference flags are written as well as the pointers, although CopyFromBlock reads only the
// pointers.
void CARRMXIV::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nMode;
  Param4(b) = m_nDataArea;
  ParamArr(b, 0) = m_nDataAddr;
  ParamArr(b, 1) = m_nCount;
  ParamArr(b, 6) = m_nSteps;
  Param3(b) = m_bProtection;
  Param12(b) = m_ref2.m_bUseRef;
  b.m_pRefBlock[1] = m_ref2.m_pRefBlock;
  Param8(b) = m_ref1.m_bUseRef;
  b.m_pRefBlock[0] = m_ref1.m_pRefBlock;
}

// Settles the values in the record alone and leaves the page's members as they are, so a constant
// replaced here is still on the page if the reference is dropped later.
std::unique_ptr<CPageRecord> CARRMXIV::NewRecord() {
  const int nType = m_nBlockType;
  auto r = std::make_unique<CArrayRecord>();
  r->nType = nType;
  r->nMode = m_nMode;
  r->nDataArea = m_nDataArea;
  r->nDataAddr = m_nDataAddr;
  r->nCount = m_nCount;
  r->nSteps = m_nSteps;
  r->nProtection = m_bProtection;
  if (m_ref1.m_pRefBlock) {
    // The first reference stands in for the mode on 844 and 845 and for the steps on the other
    // types, so the constant it replaces is zeroed. A page of type 850 with mode 1, 200 steps and
    // a first reference gives a record with mode 1 and 0 steps.
    if (nType == 844 || nType == 845) r->nMode = 0;
    else r->nSteps = 0;
  }
  if (m_ref2.m_pRefBlock) r->nCount = pagerules::CountAtReferenceApply(nType);
  r->nRefFlag1 = m_ref1.m_bUseRef;
  r->pRef1 = m_ref1.m_pRefBlock;
  r->nRefFlag2 = m_ref2.m_bUseRef;
  r->pRef2 = m_ref2.m_pRefBlock;
  return r;
}

// The type must match exactly, not just the family: a record made for an 850 doesn't fit an 852,
// as the same fields are read differently per type.
BOOL CArrayRecord::FitsBlock(const CBlockObj& b) const {
  return b.m_nType == nType && sheetrules::FamilyPageOf(b.m_nType) == sheetrules::FAMILY_ARRAY;
}

// NewRecord has already replaced the constants that a reference overrides, so the values go in
// unchanged. The referenced blocks are held by plain pointer and are neither copied nor freed
// here.
void CArrayRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nMode;
  Param4(b) = nDataArea;
  ParamArr(b, 0) = nDataAddr;
  ParamArr(b, 1) = nCount;
  ParamArr(b, 6) = nSteps;
  Param3(b) = nProtection;
  Param8(b) = nRefFlag1;
  b.m_pRefBlock[0] = pRef1;
  Param12(b) = nRefFlag2;
  b.m_pRefBlock[1] = pRef2;
}

void CARRMXIV::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_CBIndex(pDX, IDC_ARR_MODE, m_nMode);
  DDX_CBIndex(pDX, IDC_ARR_AREA, m_nDataArea);
  DDX_Text(pDX, IDC_ARR_ADDRESS, m_nDataAddr);
  // A range check must directly follow the exchange of its own control, because a failed check
  // returns the focus to the control exchanged last. The count has no check here; OnUpdateCount
  // holds its range as it is typed.
  DDV_MinMaxInt(pDX, m_nDataAddr, 0, 511);
  DDX_Text(pDX, IDC_ARR_COUNT, m_nCount);
  DDX_Text(pDX, IDC_ARR_STEPS, m_nSteps);
  DDV_MinMaxInt(pDX, m_nSteps, 0, pagerules::kMaxArraySteps);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CARRMXIV::OnInitDialog() {
  // The lists of the type first, so that the exchange selects their entries.
  FillList(static_cast<CComboBox*>(GetDlgItem(IDC_ARR_MODE)), pagerules::ArrayModeEntries(m_nBlockType));
  FillList(static_cast<CComboBox*>(GetDlgItem(IDC_ARR_AREA)), pagerules::ArrayAreaEntries(m_nBlockType));
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  // Comes after the base has filled the controls, since the speed text is worked out from the
  // count and mode they show.
  SetupControls();
  if (IsSimulating() && !pagerules::IsSteppingMotor(m_nBlockType) && !pagerules::IsPulseTrain(m_nBlockType))
    CreateCurrentValueBox(30);
  CreateTip();
  if (GetDlgItem(IDC_ARR_COUNT)->IsWindowVisible()) AddQueryTip(IDC_ARR_COUNT);
  if (m_nBlockType == 850 || m_nBlockType == 852) AddRangeTip(IDC_ARR_STEPS, 0, pagerules::kMaxArraySteps);
  return TRUE;
}

// A null label means that the type lacks the row, so the label and its control are hidden
// together. The address edit has a rule of its own, because a type may show the area list without
// a typed address.
void CARRMXIV::SetupControls() {
  const int nType = m_nBlockType;
  const pagerules::ArrayLabels labels = pagerules::ArrayLabelsOf(nType);
  const std::pair<UINT, const char16_t*> kRows[] = {{IDC_ARR_MODE_LABEL, labels.pszMode},
                                                    {IDC_ARR_ADDRESS_LABEL, labels.pszAddress},
                                                    {IDC_ARR_COUNT_LABEL, labels.pszCount},
                                                    {IDC_ARR_STEPS_LABEL, labels.pszSteps}};
  for (auto [nID, psz] : kRows)
    if (psz) SetDlgItemText(nID, psz);
  ShowIds({IDC_ARR_MODE_LABEL, IDC_ARR_MODE}, labels.pszMode != nullptr);
  ShowIds({IDC_ARR_ADDRESS_LABEL, IDC_ARR_AREA}, labels.pszAddress != nullptr);
  ShowIds({IDC_ARR_ADDRESS}, pagerules::ShowsArrayAddress(nType));
  ShowIds({IDC_ARR_COUNT_LABEL, IDC_ARR_COUNT}, labels.pszCount != nullptr);
  ShowIds({IDC_ARR_STEPS_LABEL, IDC_ARR_STEPS}, labels.pszSteps != nullptr);
  ShowIds({IDC_ARR_SPEED_TEXT}, pagerules::IsSteppingMotor(nType) || pagerules::IsPulseTrain(nType));
  ShowIds({IDC_ARR_STEP_TIME}, pagerules::IsSteppingMotor(nType));
  const BOOL bFirst = pagerules::OffersFirstReference(nType), bSecond = pagerules::OffersSecondReference(nType);
  ShowIds({IDC_ARR_REFERENCE1}, bFirst);
  ShowIds({IDC_ARR_REFERENCE2}, bSecond);
  if (!pagerules::ShowsArrayAddress(nType)) {
    // The pin list reaches to the mode list's right edge.
    CRect rcArea = ClientRectOf(this, IDC_ARR_AREA), rcMode = ClientRectOf(this, IDC_ARR_MODE);
    // The mode list is widened only further down, so its coming right edge is worked out in
    // advance. With left 100 and width 90 the edge becomes 100 + 90 * 4 / 3 = 220, which is where
    // the later move puts it.
    if (pagerules::IsSteppingMotor(nType)) rcMode.right = rcMode.left + rcMode.Width() * 4 / 3;
    GetDlgItem(IDC_ARR_AREA)->MoveWindow(rcArea.left, rcArea.top, rcMode.right - rcArea.left, rcArea.Height());
  }
  if (pagerules::IsSteppingMotor(nType)) {
    // The half and full step texts need the mode list four thirds as wide.
    CRect rcMode = ClientRectOf(this, IDC_ARR_MODE);
    GetDlgItem(IDC_ARR_MODE)->MoveWindow(rcMode.left, rcMode.top, rcMode.Width() * 4 / 3, rcMode.Height());
  }
  CFenraDoc* pDoc = GetDoc();
  if (bFirst) {
    const UINT nEdit = pagerules::IsSteppingMotor(nType) || pagerules::IsPulseTrain(nType) ? IDC_ARR_STEPS : IDC_ARR_MODE;
    m_ref1.SetIds({nEdit, 0, IDC_ARR_REFERENCE1, 0, IDC_ARR_BLOCK1});
    if (nEdit == IDC_ARR_STEPS) {
      // "Reference" follows its row.
      CRect rcButton = ClientRectOf(this, IDC_ARR_REFERENCE1), rcSteps = ClientRectOf(this, IDC_ARR_STEPS);
      // Centres the button on the steps edit: a button 23 high beside an edit 19 high starts (23 -
      // 19) / 2 = 2 above it.
      GetDlgItem(IDC_ARR_REFERENCE1)
          ->MoveWindow(rcButton.left, rcSteps.top - (rcButton.Height() - rcSteps.Height()) / 2, rcButton.Width(),
                       rcButton.Height());
    }
    m_ref1.Setup(this, pDoc, m_nBlockId, m_bCanReference);
  } else {
    // A type that doesn't offer this reference drops whatever the block carried, so no hidden
    // reference is written back.
    m_ref1.m_bUseRef = FALSE;
    m_ref1.m_pRefBlock = nullptr;
  }
  if (bSecond) {
    m_ref2.SetIds({IDC_ARR_COUNT, 0, IDC_ARR_REFERENCE2, 0, IDC_ARR_BLOCK2});
    // The speed and step time texts describe a constant count, so they are listed with the count
    // edit as belonging to the constant.
    if (pagerules::IsSteppingMotor(nType)) m_ref2.m_constantIds = {IDC_ARR_COUNT, IDC_ARR_SPEED_TEXT, IDC_ARR_STEP_TIME};
    else if (pagerules::IsPulseTrain(nType)) m_ref2.m_constantIds = {IDC_ARR_COUNT, IDC_ARR_SPEED_TEXT};
    m_ref2.Setup(this, pDoc, m_nBlockId, m_bCanReference);
  } else {
    m_ref2.m_bUseRef = FALSE;
    m_ref2.m_pRefBlock = nullptr;
  }
  UpdateSpeedText();
  UpdateTabOrder();
}

// Follows the rows from top to bottom, letting a reference row add its own controls in place of
// the plain edit. The first row comes at the mode or at the steps, depending on which edit it was
// given, so this needs the ids from SetupControls.
void CARRMXIV::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  auto add = [&](UINT nID) { chain.push_back(GetDlgItem(static_cast<int>(nID))); };
  const BOOL bFirstOnSteps = m_ref1.m_ids.nEdit == IDC_ARR_STEPS;
  if (m_ref1.m_ids.nButton && !bFirstOnSteps) m_ref1.AppendTabChain(this, chain);
  else add(IDC_ARR_MODE);
  add(IDC_ARR_AREA);
  add(IDC_ARR_ADDRESS);
  if (m_ref2.m_ids.nButton) m_ref2.AppendTabChain(this, chain);
  else add(IDC_ARR_COUNT);
  if (m_ref1.m_ids.nButton && bFirstOnSteps) m_ref1.AppendTabChain(this, chain);
  else add(IDC_ARR_STEPS);
  add(IDC_PROTECTION);
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

// Reads the controls and not the members, so the texts follow typing before any exchange has taken
// place.
void CARRMXIV::UpdateSpeedText() {
  const int nType = m_nBlockType;
  if (pagerules::IsSteppingMotor(nType)) {
    auto* pMode = static_cast<CComboBox*>(GetDlgItem(IDC_ARR_MODE));
    SetDlgItemText(IDC_ARR_STEP_TIME, pagerules::StepTimeText(pMode ? pMode->GetCurSel() : 0));
  }
  const int nCount = TextToInt(GetDlgItem(IDC_ARR_COUNT)->GetWindowText());
  if (pagerules::IsSteppingMotor(nType)) SetDlgItemText(IDC_ARR_SPEED_TEXT, pagerules::RpmText(nCount));
  else if (pagerules::IsPulseTrain(nType)) SetDlgItemText(IDC_ARR_SPEED_TEXT, pagerules::FrequencyText(nCount));
}

void CARRMXIV::OnUpdateCount() {
  CWnd* pEdit = GetDlgItem(IDC_ARR_COUNT);
  int nLow = 0, nHigh = 0;
  if (pEdit && pagerules::ArrayCountRange(m_nBlockType, &nLow, &nHigh)) {
    const CString strText = pEdit->GetWindowText();
    const int n = TextToInt(strText);
    const int nHeld = std::clamp(n, nLow, nHigh);
    // With a range of 1 to 100, a typed 250 becomes 100. An emptied field gets a number at once if
    // the lower bound is above zero. Text is written only when it must change, so an update notice
    // raised by the write finds nothing left to correct.
    if (nHeld != n || (strText.IsEmpty() && nLow > 0)) pEdit->SetWindowText(CString::Formatted(u"%d", nHeld));
  }
  UpdateSpeedText();
}

// The limit depends on the chosen area, so this runs both when the address is typed and when
// another area is selected.
void CARRMXIV::HoldAddress() {
  CWnd* pEdit = GetDlgItem(IDC_ARR_ADDRESS);
  auto* pArea = static_cast<CComboBox*>(GetDlgItem(IDC_ARR_AREA));
  if (!pEdit || !pArea) return;
  const int n = TextToInt(pEdit->GetWindowText());
  const int nHeld = pagerules::ClampArrayAddress(pArea->GetCurSel(), n);
  if (nHeld != n) pEdit->SetWindowText(CString::Formatted(u"%d", nHeld));
}

CString CARRMXIV::GetTipText(UINT nID) {
  int nLow = 0, nHigh = 0;
  // Uses the same range rule as OnUpdateCount, so the hint and the correction agree.
  if (nID == IDC_ARR_COUNT && pagerules::ArrayCountRange(m_nBlockType, &nLow, &nHigh)) return RangeHint(nLow, nHigh);
  return CBlockPage::GetTipText(nID);
}

BOOL CARRMXIV::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  CFenraDoc* pDoc = GetDoc();
  // The reference rows see each message first, and one that takes it ends the handling without
  // reaching the base. A row without a button id isn't in use for this type.
  for (CReferenceRow* pRow : {&m_ref1, &m_ref2}) {
    if (!pRow->m_ids.nButton || !pRow->OnCommand(this, pDoc, nID, nCode)) continue;
    if (nID == pRow->m_ids.nButton) {
      // The button can change which controls the row uses, so the tab chain is rebuilt. When the
      // count returns to a constant, its speed text has to be worked out again.
      UpdateTabOrder();
      if (pRow == &m_ref2 && !m_ref2.m_bUseRef) UpdateSpeedText();
    }
    SetModified(TRUE);
    return TRUE;
  }
  switch (nCode) {
    case EN_UPDATE:
      if (nID == IDC_ARR_COUNT) OnUpdateCount();
      else if (nID == IDC_ARR_ADDRESS) HoldAddress();
      else if (nID == IDC_ARR_STEPS) {
        CWnd* pEdit = GetDlgItem(IDC_ARR_STEPS);
        const int n = TextToInt(pEdit->GetWindowText());
        const int nHeld = std::clamp(n, 0, pagerules::kMaxArraySteps);
        if (nHeld != n) pEdit->SetWindowText(CString::Formatted(u"%d", nHeld));
      } else {
        // Leaves the switch, so an edit not handled here goes on to the base class without marking
        // the page modified.
        break;
      }
      SetModified(TRUE);
      return TRUE;
    case CBN_SELCHANGE:
      if (nID == IDC_ARR_AREA) HoldAddress();
      else if (nID == IDC_ARR_MODE) UpdateSpeedText();
      else break;
      SetModified(TRUE);
      return TRUE;
    case BN_CLICKED:
      if (nID != IDC_PROTECTION) break;
      SetModified(TRUE);
      return TRUE;
    default: break;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CARRMXIV::OnOK() {
  if (m_ref1.m_pRefBlock && m_ref1.m_bUseRef) {
    if (m_nBlockType != 850) m_nMode = 0;
  } else {
    // A flag without a block, or a block without the flag, counts as no reference; both are
    // cleared so that they agree.
    m_ref1.m_bUseRef = FALSE;
    m_ref1.m_pRefBlock = nullptr;
  }
  // Must be set before Normalise, which settles the second row together with the count.
  m_ref2.m_nConstantAtOk = pagerules::CountAtReferenceOk(m_nBlockType);
  m_ref2.Normalise(m_nCount);
  CBlockPage::OnOK();
}
