/*
 * Moves an I/O block to another free number of its type and carries that choice back to the block.
 * CopyFromBlock takes the index from the block, the combos are filled from the numbers the
 * document already uses, and the chosen texts are parsed back into an index. Two routes end at the
 * block: CopyToBlock writes the page straight into it, while NewRecord packs the texts into a
 * CIoRecord whose ApplyFields does the writing. Both use RenumberIoBlock when the block has a
 * document. m_nIndex is the shared state and must be right before the usage map or the module is
 * worked out.
 */
#include "pages/IoPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "blocks/IoNumbers.h"
#include "document/DiagramEdit.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/core/IoRules.h"
#include "pages/core/PageRules.h"
#include "shell/FenraApp.h"
#include "shell/MainFrm.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CIoPageBase, CBlockPage)
IMPLEMENT_DYNAMIC(CConstantsIOPar, CIoPageBase)
IMPLEMENT_DYNAMIC(CConstantsPar, CIoPageBase)

namespace {

constexpr WORD kModuleLabelKey = 156;
constexpr WORD kHighSpeedKey = 157;
constexpr WORD kM511Key = 168;
constexpr int kPropertiesParameterPage = 2;

// The title a sheet shows after its number: the type's own in Chinese.
CString TypeTitle(int nType) {
  CString s;
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    // The title table is filled on first need. A type without an entry in it falls through to the
    // built-in title below, and a type unknown there too gets an empty one.
    if (g_blockTypeTitles.IsEmpty()) CFenraDoc::InitBlockTypeNames();
    if (g_blockTypeTitles.Lookup(nType, s)) return s.Trim();
  }
  const pagerules::IoType* t = pagerules::IoTypeOf(nType);
  return t ? CString(t->pszTitle) : CString();
}

BOOL IsDigitalInputType(int nType) { return nType == 600 || nType == 611; }

// A simulated digital input switched on or off by an Apply.
void SetInputState(CBlockObj& b, int nState) {
  // The output and the value at pin 0 must agree, and the change mark on the output pin records
  // that a new value is there.
  b.m_nOutput = nState;
  b.m_nPinValue[0] = nState;
  b.m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
}

}  // namespace

// ---- both pages ----------------------------------------------------------------------

CIoPageBase::CIoPageBase(UINT nIDTemplate) : CBlockPage(nIDTemplate) {}

void CIoPageBase::CopyFromBlock(CBlockObj& b) {
  m_nIndex = b.m_nLinkId;
  m_strNumber = CString::Formatted(u"%d", m_nIndex);  // the combo's selection replaces it
  m_pBlock = &b;
}

// Parses the number text together with the module text, so a derived page's ModuleText decides
// which index the same number means.
void CIoPageBase::CopyToBlock(CBlockObj& b) {
  const ionumbers::IoNumbering* t = ionumbers::IoNumberingOf(b.m_nType);
  const int nIndex = ionumbers::ParseIndex(b.m_nType, m_strNumber, ModuleText());
  if (!t || nIndex < 0) return;  // an empty list chose nothing: the block keeps its number
  m_nIndex = nIndex;
  // In a document the number is tied to other things, so RenumberIoBlock has to make the change. A
  // block without a document has nothing else to follow it, and setting its three number fields is
  // enough: with index 3 the id becomes nBase + 3 and the link 3.
  if (CFenraDoc* pDoc = GetOwnerDocument(&b)) {
    RenumberIoBlock(*pDoc, &b, t->nBase + nIndex, nIndex, m_strNumber);
  } else {
    b.m_nId = t->nBase + nIndex;
    b.m_nLinkId = nIndex;
    b.m_strText = m_strNumber;
  }
}

// Builds the record from the members, not from the controls, so the page's data must have been
// exchanged before. The simulation fields are not filled here; PrepareSimulationValues only
// corrects the values on the simulation page.
std::unique_ptr<CPageRecord> CIoPageBase::NewRecord() {
  auto r = std::make_unique<CIoRecord>();
  r->nType = m_nBlockType;
  r->strNumber = m_strNumber;
  r->strModule = ModuleText();
  PrepareSimulationValues();
  // The title follows the chosen number at once. With no number chosen the old title stays.
  if (CAllPropertySheet* pSheet = GetSheet(); pSheet && !m_strNumber.IsEmpty())
    pSheet->SetWindowText(pagerules::IoSheetTitle(m_nBlockType, ModuleText(), m_strNumber, TypeTitle(m_nBlockType)));
  return r;
}

void CIoPageBase::PrepareSimulationValues() {
  CAllPropertySheet* pSheet = GetSheet();
  CSimulation* pSim = pSheet ? pSheet->m_pSimulationPage : nullptr;
  if (!pSim) return;
  if (IsDigitalInputType(m_nBlockType)) {
    // The four values are corrected in place on the page, because the range and the current value
    // depend on the kind of input.
    pagerules::NormaliseDigitalSimValues(pSim->m_bAutoRange, pSim->m_nKind, &pSim->m_nCurrent, &pSim->m_nMinimum,
                                         &pSim->m_nMaximum);
  } else if (m_nBlockType == 608) {
    // The range follows the blocks the input feeds.
    CFenraDoc* pDoc = GetDoc();
    CBlockObj* b = pDoc ? pDoc->FindBlockByNumber(pSheet->m_nBlockId) : nullptr;
    if (!b) return;
    // The block serves as the work area: the page's values go into its parameters, the view
    // adjusts them there, and the result is read back into the page. The block therefore holds the
    // new values before the record is applied.
    Param13(*b) = pSim->m_bAutoRange;
    Param14(*b) = pSim->m_nCurrent;
    MinValue(*b) = pSim->m_nMinimum;
    MaxValue(*b) = pSim->m_nMaximum;
    if (CFenraView* pView = GetView()) pView->UpdateAnalogInputRange(b);
    pSim->m_nCurrent = Param14(*b);
    pSim->m_nMinimum = MinValue(*b);
    pSim->m_nMaximum = MaxValue(*b);
  } else {
    return;
  }
  // Shows the corrected values only when the simulation page is in front and has a window.
  // Otherwise they wait in its members.
  if (pSheet->GetActivePage() == pSim && pSim->m_hWnd) pSim->UpdateData(FALSE);
}

// Collects the indexes of the type's blocks, the edited one included, and passes m_nIndex along so
// that the block's own number can be told from those of others. As a side effect it points
// m_pBlock at the block that holds m_nIndex.
std::vector<char> CIoPageBase::UsageMap() {
  std::vector<int> links;
  if (CFenraDoc* pDoc = GetDoc()) {
    for (CObject* p : pDoc->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType != m_nBlockType) continue;
      links.push_back(b->m_nLinkId);
      if (b->m_nLinkId == m_nIndex) m_pBlock = b;
    }
  }
  return pagerules::BuildUsageMap(m_nBlockType, m_nIndex, links);
}

BOOL CIoPageBase::IsNewer() const {
  CFenraDoc* pDoc = GetDoc();
  // Without a document the page behaves as for the newer series.
  return !pDoc || pDoc->IsNewerSeries();
}

// Rebuilds the list from the current usage on each call. If the wanted text is not offered, the
// first entry is taken; an empty list leaves no selection, and SelectedText then returns an empty
// string.
void CIoPageBase::FillNumbers(int nModule, const CString& strSelect) {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_IO_NUMBER));
  if (!pCombo) return;
  pCombo->ResetContent();
  for (const CString& s : pagerules::OfferedNumbers(m_nBlockType, nModule, UsageMap(), IsNewer())) pCombo->AddString(s);
  const int nFound = pCombo->FindStringExact(-1, strSelect);
  if (nFound >= 0) pCombo->SetCurSel(nFound);
  else if (pCombo->GetCount() > 0) pCombo->SetCurSel(0);
}

CString CIoPageBase::SelectedText(UINT nID) const {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
  CString s;
  // Reads the selected list entry and not the window text, since a combo's edit field can still
  // show the old text while CBN_SELCHANGE is handled.
  if (pCombo && pCombo->GetCurSel() >= 0) pCombo->GetLBText(pCombo->GetCurSel(), s);
  return s;
}

// ---- the inputs' and outputs' page -----------------------------------------------------

CConstantsIOPar::CConstantsIOPar() : CIoPageBase(IDD_IO_MODULE_PAGE) {}

void CConstantsIOPar::DoDataExchange(CDataExchange* pDX) {
  CIoPageBase::DoDataExchange(pDX);
  DDX_CBString(pDX, IDC_IO_MODULE, m_strModule);
  DDX_CBString(pDX, IDC_IO_NUMBER, m_strNumber);
  DDX_Check(pDX, IDC_IO_HIGH_SPEED, m_bHighSpeed);
}

void CConstantsIOPar::CopyFromBlock(CBlockObj& b) {
  CIoPageBase::CopyFromBlock(b);
  // The module is derived from m_nIndex, so the base class must have read the block first.
  m_strModule = ionumbers::ModuleName(ionumbers::ModuleOfIndex(b.m_nType, m_nIndex));
  if (auto* pIn = dynamic_cast<CBlockIn*>(&b)) m_bHighSpeed = pIn->m_nInputOption;
}

void CConstantsIOPar::CopyToBlock(CBlockObj& b) {
  CIoPageBase::CopyToBlock(b);
  // Only a CBlockIn has this option; for other blocks the cast gives null and the flag is dropped.
  if (auto* pIn = dynamic_cast<CBlockIn*>(&b)) pIn->m_nInputOption = m_bHighSpeed;
}

CString CConstantsIOPar::ModuleText() const { return m_strModule; }

BOOL CConstantsIOPar::OnInitDialog() {
  CIoPageBase::OnInitDialog();
  // UpdateHighSpeed returns early for types other than 600, so this call is what hides the box for
  // them. For 600 the later call decides by module and number.
  ShowIds({IDC_IO_HIGH_SPEED}, m_nBlockType == 600);
  const pagerules::IoType* t = pagerules::IoTypeOf(m_nBlockType);
  if (t) SetDlgItemText(IDC_IO_NUMBER_LABEL, PageText(t->nLabelKey, t->pszLabel));
  SetDlgItemText(IDC_IO_MODULE_LABEL, PageText(kModuleLabelKey, u"Main/Ext. Module"));
  const std::vector<char> usage = UsageMap();
  ShowIds({IDC_AQ_STOP_VALUES, IDC_AQ_RANGE_TYPES}, m_nBlockType == 609 && IsNewer());
  if (auto* pModules = static_cast<CComboBox*>(GetDlgItem(IDC_IO_MODULE))) {
    pModules->ResetContent();
    for (int m : pagerules::OfferedModules(m_nBlockType, usage)) pModules->AddString(ionumbers::ModuleName(m));
    pModules->SetCurSel(pModules->FindStringExact(-1, m_strModule));
  }
  FillNumbers(ionumbers::ModuleOfIndex(m_nBlockType, m_nIndex), ionumbers::NumberText(m_nBlockType, m_nIndex));
  // Comes last because it reads the selections of both combos.
  UpdateHighSpeed();
  return TRUE;
}

BOOL CConstantsIOPar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == CBN_SELCHANGE && nID == IDC_IO_MODULE) {
    OnSelchangeModule();
    return TRUE;
  }
  // m_nIndex is not touched here; it follows when ComputeIndex runs.
  if (nCode == CBN_SELCHANGE && nID == IDC_IO_NUMBER) {
    UpdateHighSpeed();
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == BN_CLICKED && (nID == IDC_AQ_STOP_VALUES || nID == IDC_AQ_RANGE_TYPES)) {
    OnAnalogOutputSettings();
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_IO_HIGH_SPEED) {
    SetModified(TRUE);
    return TRUE;
  }
  return CIoPageBase::OnCommand(wParam, lParam);
}

void CConstantsIOPar::OnSelchangeModule() {
  // A missing or unknown module text gives a negative number, which is raised to module 0 so that
  // the number list can still be filled.
  const int nModule = std::max(ionumbers::ModuleOf(SelectedText(IDC_IO_MODULE)), 0);
  // The number chosen so far is kept if the new module offers the same text.
  FillNumbers(nModule, SelectedText(IDC_IO_NUMBER));
  UpdateHighSpeed();
  SetModified(TRUE);
}

// Only shows or hides the box. A tick left in a hidden box is cleared later, by OnOK or NewRecord.
void CConstantsIOPar::UpdateHighSpeed() {
  if (m_nBlockType != 600) return;
  const BOOL bShow = pagerules::ShowsHighSpeed(m_nBlockType, SelectedText(IDC_IO_MODULE), SelectedText(IDC_IO_NUMBER));
  ShowIds({IDC_IO_HIGH_SPEED}, bShow);
  if (bShow) TranslateControl(this, IDC_IO_HIGH_SPEED, kHighSpeedKey);
}

void CConstantsIOPar::ComputeIndex() {
  const CString strModule = SelectedText(IDC_IO_MODULE);
  const CString strNumber = SelectedText(IDC_IO_NUMBER);
  const int nIndex = ionumbers::ParseIndex(m_nBlockType, strNumber, strModule);
  // If the texts do not parse, the previous index stays.
  if (nIndex >= 0) m_nIndex = nIndex;
}

void CConstantsIOPar::OnOK() {
  // The framework has already moved the controls into the members when OnOK runs, so the texts
  // tested here are the final ones.
  if (m_nBlockType == 600 && !pagerules::ShowsHighSpeed(m_nBlockType, m_strModule, m_strNumber)) m_bHighSpeed = FALSE;
  CIoPageBase::OnOK();
}

std::unique_ptr<CPageRecord> CConstantsIOPar::NewRecord() {
  ComputeIndex();
  // High speed exists for the indexes 0 to 3 only. Moving from index 3 to 4 clears both the tick
  // and the member, so that a later exchange does not bring the flag back.
  if (m_nBlockType == 600 && m_nIndex > 3) {
    if (auto* pBox = static_cast<CButton*>(GetDlgItem(IDC_IO_HIGH_SPEED))) pBox->SetCheck(BST_UNCHECKED);
    m_bHighSpeed = FALSE;
  }
  std::unique_ptr<CPageRecord> r = CIoPageBase::NewRecord();
  // The cast holds because CIoPageBase::NewRecord creates a CIoRecord; a change of type there must
  // be followed here.
  static_cast<CIoRecord*>(r.get())->bHighSpeed = m_bHighSpeed;
  return r;
}

void CConstantsIOPar::OnAnalogOutputSettings() {
  auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!pFrame) return;
  // SendMessage returns only after the command has been handled, so the start page must be set
  // before it.
  pFrame->m_nPropertiesStartPage = kPropertiesParameterPage;
  pFrame->SendMessage(WM_COMMAND, ID_FILE_PROPERTIES);
}

void CConstantsIOPar::TranslateControls() {
  const pagerules::IoType* t = pagerules::IoTypeOf(m_nBlockType);
  if (t) TranslateControl(this, IDC_IO_NUMBER_LABEL, t->nLabelKey);
  TranslateControl(this, IDC_IO_MODULE_LABEL, kModuleLabelKey);
  TranslateControl(this, IDC_IO_HIGH_SPEED, kHighSpeedKey);
}

// ---- the flags', keys' and connectors' page ------------------------------------------------

CConstantsPar::CConstantsPar() : CIoPageBase(IDD_IO_NUMBER_PAGE) {}
CConstantsPar::~CConstantsPar() = default;

void CConstantsPar::DoDataExchange(CDataExchange* pDX) {
  CIoPageBase::DoDataExchange(pDX);
  DDX_CBString(pDX, IDC_IO_NUMBER, m_strNumber);
  // A DDV call must directly follow the DDX call of the same control, as MFC puts the focus on the
  // last exchanged control when the check fails.
  DDV_MaxChars(pDX, m_strNumber, 5);
}

BOOL CConstantsPar::OnInitDialog() {
  CIoPageBase::OnInitDialog();
  const pagerules::IoType* t = pagerules::IoTypeOf(m_nBlockType);
  SetDlgItemText(IDC_IO_NUMBER_LABEL, t ? PageText(t->nLabelKey, t->pszLabel) : CString());
  if (t) {
    // These types have no modules, so module 0 stands for the whole range of numbers.
    FillNumbers(0, ionumbers::NumberText(m_nBlockType, m_nIndex));
  } else if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_IO_NUMBER))) {
    pCombo->ResetContent();
  }
  UpdateM511Label();
  return TRUE;
}

BOOL CConstantsPar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // The combo also accepts typed text, so an edit counts as a change just like a selection.
  if (nID == IDC_IO_NUMBER && (nCode == CBN_SELCHANGE || nCode == CBN_EDITCHANGE)) {
    SetModified(TRUE);
    UpdateM511Label();
    return TRUE;
  }
  return CIoPageBase::OnCommand(wParam, lParam);
}

void CConstantsPar::UpdateM511Label() {
  if (m_nBlockType != 607) return;
  const CString strText = PageText(kM511Key, u"M511 = Message Character Set Flag");
  // The label is created on the first call, and later calls only renew its text.
  if (!m_pM511Label) {
    CRect rcClient, rcLabel(0, 0, 0, 0);
    GetClientRect(&rcClient);
    if (CWnd* pLabel = GetDlgItem(IDC_IO_NUMBER_LABEL)) {
      pLabel->GetWindowRect(&rcLabel);
      ScreenToClient(&rcLabel);
    }
    // Below the combo, with the label's margin on both sides.
    const int nTop = rcClient.Height() * 3 / 5;
    // With a client area of 250 by 200 and the number label at x = 10, the hint runs from 10 to
    // 240 and from 120 to 150.
    const CRect rc(rcLabel.left, nTop, rcClient.Width() - rcLabel.left, nTop + 30);
    m_pM511Label = std::make_unique<CStatic>();
    m_pM511Label->Create(nullptr, strText, WS_CHILD | WS_VISIBLE | SS_LEFT, rc, this, IDC_M511_HINT);
    return;
  }
  m_pM511Label->SetWindowText(strText);
}

void CConstantsPar::TranslateControls() {
  const pagerules::IoType* t = pagerules::IoTypeOf(m_nBlockType);
  if (t) TranslateControl(this, IDC_IO_NUMBER_LABEL, t->nLabelKey);
}

// ---- the live record -------------------------------------------------------------------

BOOL CIoRecord::FitsBlock(const CBlockObj& b) const { return b.m_nType == nType && pagerules::IoTypeOf(nType); }

// Writes the simulation values first, then the input option, then the number, and last refreshes
// what depends on the number or the kind.
void CIoRecord::ApplyFields(CFenraView* pView, CBlockObj& b) const {
  const ionumbers::IoNumbering* t = ionumbers::IoNumberingOf(nType);
  // Must be read before Param10 is overwritten below, since the old kind decides the input's new
  // state and whether a refresh is needed.
  const int nOldKind = Param10(b);
  if (bHasSimulation) {
    Param13(b) = nAutoRange;
    Param14(b) = nSimValue;
    MinValue(b) = nMinValue;
    MaxValue(b) = nMaxValue;
    if (IsDigitalInputType(nType)) {
      const int nState = pagerules::InputStateForKind(nOldKind, nSimKind, (b.m_nOutput & 1) != 0);
      // A negative state means that the change of kind leaves the input as it is.
      if (nState >= 0) SetInputState(b, nState);
      if (nSimKind == pagerules::SIMKIND_FREQUENCY && pView) pView->UpdateMessageTextDisplay();
      Param10(b) = nSimKind;
    }
  }
  if (auto* pIn = dynamic_cast<CBlockIn*>(&b)) pIn->m_nInputOption = bHighSpeed;
  const int nIndex = ionumbers::ParseIndex(nType, strNumber, strModule);
  // Stays at -1 when the text does not parse or the block has no document, which the code below
  // reads as no renumbering.
  int nOldId = -1;
  if (t && nIndex >= 0) {
    if (CFenraDoc* pDoc = GetOwnerDocument(&b)) nOldId = RenumberIoBlock(*pDoc, &b, t->nBase + nIndex, nIndex, strNumber);
  }
  // With neither a new number nor a new kind, nothing that shows the block needs refreshing.
  if (nOldId < 0 && Param10(b) == nOldKind) return;
  // The block already has its new id here, so the open sheet is moved from the old id to that one.
  if (nOldId >= 0 && pView) pView->RetargetBlockSheet(nOldId, b.m_nId);
  // Old and new number are both tested, as a control may have to vanish from a panel or appear in
  // one. If only the kind changed, both are the block's present id.
  const int nFrom = nOldId >= 0 ? nOldId : b.m_nId;
  if (pView && pView->IsSimulating() &&
      (pagerules::RenumberTouchesInputPanel(nType, nFrom, b.m_nId) ||
       pagerules::RenumberTouchesOutputPanel(nType, nFrom, b.m_nId)))
    pView->RebuildPanelControls(&b);
}
