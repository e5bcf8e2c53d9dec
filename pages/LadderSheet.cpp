/*
 * Edits the operand a ladder element stands for, together with that operand's name and simulation
 * settings, which the document's maps keep under the operand's number and not in the element.
 * Outside simulation RunLadderSheet shows the sheet modally and writes the result after OK. During
 * simulation the sheet stays open beside the diagram, and its Apply sends a CLadderRecord to the
 * view; ApplyLadderRecord puts such a record into the element and the maps. On both routes the
 * name and the settings go to the old operand before the element gets its new one.
 */
#include "pages/LadderSheet.h"

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockTypes.h"
#include "document/DiagramEdit.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"

using namespace pagerules;

IMPLEMENT_DYNAMIC(CPropPageLadIO, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropShLadIO, CPropertySheet)

namespace {

// Supplies type names for the operand list from the shared title table, which the constructor
// fills if it is still empty.
class DocTypeNames : public LadTypeNames {
 public:
  DocTypeNames() {
    if (g_blockTypeTitles.IsEmpty()) CFenraDoc::InitBlockTypeNames();
  }
  CString Name(int nType) const override {
    CString s;
    // A type without an entry leaves the name empty.
    g_blockTypeTitles.Lookup(nType, s);
    return s;
  }
};

CFenraDoc* DocOf(CFenraView* pView, const CBlockObj* pBlock) {
  // The view's document comes first; the block's owner is asked only when there is no view or it
  // has no document.
  if (CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr) return pDoc;
  return GetOwnerDocument(pBlock);
}

// The settings the document keeps for an input operand; a new operand
// starts as a switch with the automatic range.
LadSimSettings LoadSim(const CFenraDoc& doc, int nLink) {
  LadInputSimulation rec = DefaultLadInputSimulation(nLink);
  // Lookup leaves rec untouched when the key is missing, so the defaults set above remain.
  doc.m_ladInputSim.Lookup(nLink, rec);
  return {rec.nAutoRange, rec.nValue, rec.nMin, rec.nMax, rec.nKind};
}

void StoreSim(CFenraDoc& doc, int nLink, const LadSimSettings& s) {
  LadInputSimulation rec;
  rec.nAutoRange = s.nAutoRange;
  rec.nValue = s.nValue;
  rec.nMin = s.nMin;
  rec.nMax = s.nMax;
  rec.nKind = s.nKind;
  // The settings an input has without a record are no record of its own:
  // an OK or Apply that leaves them as they were changes nothing.
  if (!doc.m_ladInputSim.PLookup(nLink) && IsDefaultLadInputSimulation(nLink, rec)) return;
  // Once a record exists it is overwritten even with default values, so going back to the defaults
  // is kept too.
  doc.m_ladInputSim.SetAt(nLink, rec);
}

LadSimSettings FromPage(const CSimulation& p) {
  // The values are matched by position, so this order must be that of LadSimSettings' members.
  return {p.m_bAutoRange, p.m_nCurrent, p.m_nMinimum, p.m_nMaximum, p.m_nKind};
}

void ToPage(CSimulation& p, const LadSimSettings& s) {
  p.m_bAutoRange = s.nAutoRange;
  p.m_nCurrent = s.nValue;
  p.m_nMinimum = s.nMin;
  p.m_nMaximum = s.nMax;
  p.m_nKind = s.nKind;
}

// The name of an operand: an empty name is not kept for an operand that
// has none.
void StoreName(CFenraDoc& doc, int nLink, const CString& strName) {
  CString strOld;
  if (strName.IsEmpty() && !doc.m_ladNames.Lookup(nLink, strOld)) return;
  // Clearing an existing name stores an empty string; the entry itself stays in the map.
  doc.m_ladNames.SetAt(nLink, strName);
}

BOOL OperandStillUsed(const CFenraDoc& doc, int nLink) {
  // Counts every element, so the edited one must already have its new operand when this is called.
  for (CObject* p : doc.m_blockList)
    if (static_cast<const CBlockObj*>(p)->m_nLinkId == nLink) return TRUE;
  return FALSE;
}

// Fills the sheet's pages from the element and the document's maps.
void CopyElementToSheet(CFenraDoc& doc, CBlockObj* pBlock, CPropShLadIO& sheet) {
  // Must run before the sheet's windows are created: the operand page's OnInitDialog builds its
  // list from the type, id and document set here.
  CPropPageLadIO& page = *sheet.m_pLadPage;
  page.m_nBlockId = pBlock->m_nId;
  page.m_nLinkId = pBlock->m_nLinkId;
  page.m_nType = pBlock->m_nType;
  page.m_pDoc = &doc;
  sheet.m_nBlockType = pBlock->m_nType;
  doc.m_ladNames.Lookup(pBlock->m_nLinkId, sheet.m_pageComment.m_strComment);
  if (sheet.m_pSimulationPage) {
    sheet.m_pSimulationPage->m_nBlockId = pBlock->m_nId;
    ToPage(*sheet.m_pSimulationPage, LoadSim(doc, pBlock->m_nLinkId));
  }
}

}  // namespace

// Takes a snapshot of the diagram for the operand rules, which work on plain values and not on
// blocks. Later changes to the document do not show in it.
std::vector<LadBlockInfo> LadderBlocksOf(const CFenraDoc& doc) {
  std::vector<LadBlockInfo> blocks;
  blocks.reserve(static_cast<size_t>(doc.m_blockList.GetCount()));
  for (CObject* p : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    blocks.push_back({b->m_nType, b->m_nId, b->m_nLinkId, CFenraDoc::GetBlockCategory(b->m_nType) == 2,
                      (b->m_byCaps & BLOCK_CAP_ANALOG_OUT) != 0, b->m_nOutputs > 0});
  }
  return blocks;
}

// ---- the operand page ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropPageLadIO, CPropertyPage)
  ON_LBN_DBLCLK(IDC_LAD_LIST, &CPropPageLadIO::OnDblclkList)
  ON_LBN_SELCHANGE(IDC_LAD_LIST, &CPropPageLadIO::OnSelchangeList)
  ON_EN_CHANGE(IDC_LAD_FIND, &CPropPageLadIO::OnChangeFind)
END_MESSAGE_MAP()

CPropPageLadIO::CPropPageLadIO() : CPropertyPage(IDD_LADDER_OPERAND_PAGE) { m_psp.dwFlags |= PSP_HASHELP; }

BOOL CPropPageLadIO::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  auto* pList = static_cast<CListBox*>(GetDlgItem(static_cast<int>(IDC_LAD_LIST)));
  if (!pList) return TRUE;
  pList->ResetContent();
  // Rows 20 pixels high in Arial of height 20, at the face's own width: a
  // wider font would cut the longer operand texts at the list's right edge.
  pList->SetItemHeight(0, 20);
  // A list box does not take over the font it is given, so the font is a member and lives as long
  // as the page.
  if (m_listFont.IsNull())
    m_listFont.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  pList->SetFont(&m_listFont);
  // The snapshot is kept because ParseSelection needs the same blocks to turn the chosen text back
  // into an operand.
  m_blocks = m_pDoc ? LadderBlocksOf(*m_pDoc) : std::vector<LadBlockInfo>();
  m_entries = BuildLadOperandList(m_nType, m_nBlockId, m_pDoc && m_pDoc->IsNewerSeries(), m_blocks, DocTypeNames());
  // The rows must stay in the order of m_entries, since OnChangeFind uses an index into m_entries
  // as a row of the list.
  for (const LadOperandEntry& e : m_entries) pList->AddString(e.strText);
  const CString strCurrent = LadOperandText(m_nLinkId, m_blocks);
  // The current operand's entry is selected and scrolled to the top; else the first entry.
  const int nFound = strCurrent.IsEmpty() ? -1 : pList->SelectString(-1, strCurrent);
  if (nFound >= 0) pList->SetTopIndex(nFound);
  else pList->SetCurSel(0);
  return TRUE;
}

void CPropPageLadIO::ParseSelection() {
  auto* pList = m_hWnd ? static_cast<CListBox*>(GetDlgItem(static_cast<int>(IDC_LAD_LIST))) : nullptr;
  const int nSel = pList ? pList->GetCurSel() : -1;
  // Without a window or a selection the operand stays as it was.
  if (nSel < 0) return;
  CString strText;
  pList->GetText(nSel, strText);
  m_nLinkId = ParseLadOperand(m_nType, strText, m_nLinkId, m_blocks);
}

void CPropPageLadIO::OnOK() {
  ParseSelection();
  CPropertyPage::OnOK();
}

void CPropPageLadIO::OnDblclkList() {
  // A double click accepts the entry, as OK does.
  if (m_pSheet) m_pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CPropPageLadIO::OnChangeFind() {
  CWnd* pEdit = GetDlgItem(static_cast<int>(IDC_LAD_FIND));
  auto* pList = static_cast<CListBox*>(GetDlgItem(static_cast<int>(IDC_LAD_LIST)));
  if (!pEdit || !pList) return;
  CString strTyped = pEdit->GetWindowText();
  CString strUpper = strTyped;
  strUpper.MakeUpper();
  if (strUpper != strTyped) {
    pEdit->SetWindowText(strUpper);  // raises EN_CHANGE again with the upper-cased text
    return;
  }
  const int nFound = FindLadOperandEntry(m_entries, strUpper);
  // Text that matches no entry leaves the selection where it is.
  if (nFound >= 0) pList->SetCurSel(nFound);
}

// ---- the sheet ----------------------------------------------------------------------

CPropShLadIO::CPropShLadIO(CBlockObj* pBlock, const char16_t* pszCaption, CFenraView* pView, UINT iSelectPage)
    : CPropertySheet(pszCaption, pView, iSelectPage), m_pView(pView), m_pBlock(pBlock) {
  // Decided once, when the sheet is built: a sheet opened during simulation has an Apply button
  // and handles its own buttons, any other is an ordinary modal one without Apply.
  m_bSimulationSheet = pView && pView->IsSimulating();
  m_psh.dwFlags |= PSH_HASHELP;
  if (!m_bSimulationSheet) m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_nBlockId = pBlock->m_nId;
  m_nBlockType = pBlock->m_nType;
  // This page and the simulation page are created on the heap and belong to the sheet; the comment
  // page is a member.
  m_pLadPage = new CPropPageLadIO;
  m_pLadPage->m_pSheet = this;
  AddPage(m_pLadPage);
  AddPage(&m_pageComment);
  // An operand without simulation gets no such page, so m_pSimulationPage must be tested before
  // each use.
  if (HasLadderSimulation(pBlock->m_nLinkId)) {
    m_pSimulationPage = new CSimulation;
    m_pSimulationPage->m_nBlockType = pBlock->m_nType;
    AddPage(m_pSimulationPage);
  }
}

CPropShLadIO::~CPropShLadIO() {
  if (m_hWnd) DestroyWindow();
  delete m_pLadPage;
  delete m_pSimulationPage;
}

BOOL CPropShLadIO::OnInitDialog() {
  const BOOL bResult = CPropertySheet::OnInitDialog();
  // MFC hides the standard buttons of a modeless sheet in its own OnInitDialog, so they can be
  // brought back only after that call.
  if (m_bSimulationSheet) RestoreModelessButtonRow(*this);
  SetEnglishSheetButtons(*this);
  if (CPropertyPage* pActive = GetActivePage(); pActive && pActive->m_hWnd) {
    CRect rc;
    pActive->GetWindowRect(&rc);
    // The other pages take their size and place from the active page, the one whose window exists
    // by now.
    m_pageComment.m_rcSize = rc;
    if (m_pSimulationPage) m_pSimulationPage->m_rcPlace = rc;
  }
  return bResult;
}

BOOL CPropShLadIO::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nID == IDHELP && nCode == BN_CLICKED) return TRUE;  // this sheet has no help page
  if (!m_bSimulationSheet) return CPropertySheet::OnCommand(wParam, lParam);
  if (nCode == BN_CLICKED && HandleModelessButton(*this, nID, [this] { OnApplyNow(); })) return TRUE;
  // Goes past CPropertySheet to CDialog, so that the base sheet's own handling of the buttons does
  // not run as well.
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CPropShLadIO::PreTranslateMessage(MSG* pMsg) {
  if (m_bSimulationSheet && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    // A modeless sheet has no modal loop to end, so Escape destroys the window, and PostNcDestroy
    // does the rest.
    DestroyWindow();
    return TRUE;
  }
  return CPropertySheet::PreTranslateMessage(pMsg);
}

void CPropShLadIO::PostNcDestroy() {
  CPropertySheet::PostNcDestroy();
  // A modal sheet lives on the stack of RunLadderSheet and must not be deleted here. The modeless
  // one is first taken out of the view's list, while its pointer is still valid, and then deletes
  // itself.
  if (!m_bSimulationSheet || !m_bModeless) return;
  if (m_pView) m_pView->RemoveBlockSheet(this);
  delete this;
}

// Collects the pages into a record, corrects the simulation values on the way and sends the record
// to the view.
void CPropShLadIO::OnApplyNow() {
  CPropertyPage* pActive = GetActivePage();
  // If the active page's input fails its checks, nothing is applied.
  if (pActive && pActive->m_hWnd && !pActive->UpdateData(TRUE)) return;
  // The program as this sheet's last Apply left it: one digest per Apply.
  const ULONGLONG nBefore = m_pView ? m_pView->ProgramDigestForUndo(m_nAppliedDigest) : 0;
  CFenraDoc* pDoc = DocOf(m_pView, m_pBlock);
  CLadderRecord r;
  r.nBlockId = m_pLadPage->m_nBlockId;
  r.strComment = m_pageComment.m_strComment;
  // Read before ParseSelection, so this is the operand the element has had so far. The simulation
  // values on the page belong to it, not to a newly selected one.
  const int nLink = m_pLadPage->m_nLinkId;
  if (CSimulation* pSim = m_pSimulationPage; pSim && HasLadderSimulation(nLink)) {
    LadSimSettings s = FromPage(*pSim);
    if (IsLadderAnalogInput(nLink)) {
      // The full range applies unless the view narrows it for this block.
      int nMin = -32767, nMax = 32767;
      if (m_pView) m_pView->GetAnalogRange(m_pBlock, &nMin, &nMax);
      CorrectAnalogLadSim(s, nMin, nMax);
      if (pDoc) StoreSim(*pDoc, nLink, s);
    } else {
      CorrectDigitalLadSim(s);
    }
    // The corrected values go back to the page too, so that what it shows matches what is sent.
    ToPage(*pSim, s);
    if (pActive == pSim) pSim->UpdateData(FALSE);
    r.bHasSimulation = TRUE;
    r.nAutoRange = s.nAutoRange;
    r.nSimValue = s.nValue;
    r.nMinValue = s.nMin;
    r.nMaxValue = s.nMax;
    r.nSimKind = s.nKind;
    pSim->m_bValueEdited = FALSE;
    if (IsLadderAnalogInput(nLink) && m_pView) m_pView->UpdateAnalogInputRange(m_pBlock);
  }
  // Only now is the list's selection taken over, as the record's new operand.
  m_pLadPage->ParseSelection();
  r.nLinkId = m_pLadPage->m_nLinkId;
  if (m_pView) {
    m_pView->CloseAnalogValueWindow();
    // The record is on the stack. SendMessage returns after the message has been handled, so the
    // pointer is valid for that long and must not be kept.
    m_pView->SendMessage(WM_APPLY_BLOCK_PARAMS, static_cast<WPARAM>(m_nBlockType), reinterpret_cast<LPARAM>(&r));
  }
  for (CPropertyPage* pPage : {static_cast<CPropertyPage*>(m_pLadPage), static_cast<CPropertyPage*>(m_pSimulationPage),
                               static_cast<CPropertyPage*>(&m_pageComment)})
    if (pPage && pPage->m_hWnd) pPage->SetModified(FALSE);
  if (pActive && pActive->m_hWnd) pActive->SetFocus();
  // nBefore was taken before the first change above, so the comparison covers the stored settings
  // as well as the record.
  if (m_pView) m_nAppliedDigest = m_pView->SaveUndoSnapshotIfChanged(nBefore);
}

// ---- edit mode ----------------------------------------------------------------------

BOOL RunLadderSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) {
  CFenraDoc* pDoc = DocOf(pView, pBlock);
  if (!pDoc) return FALSE;
  CPropShLadIO sheet(pBlock, strCaption, pView, 0);
  CopyElementToSheet(*pDoc, pBlock, sheet);
  // Leaving the sheet other than by OK changes neither the element nor the maps.
  if (sheet.DoModal() != IDOK) return FALSE;
  // The name and the simulation settings belong to the operand the sheet
  // was opened for.
  const int nOld = pBlock->m_nLinkId;
  StoreName(*pDoc, nOld, sheet.m_pageComment.m_strComment);
  if (sheet.m_pSimulationPage) StoreSim(*pDoc, nOld, FromPage(*sheet.m_pSimulationPage));
  const int nNew = sheet.m_pLadPage->m_nLinkId;
  // Set before OperandStillUsed is asked, or the element itself would still count as a user of the
  // old operand. With two elements on one operand, moving the first keeps its widgets and moving
  // the second removes them.
  pBlock->m_nLinkId = nNew;
  if (nNew != nOld && IsWidgetOperand(pBlock->m_nType, nOld) && !OperandStillUsed(*pDoc, nOld))
    RemoveWidgetsByNumber(*pDoc, nOld);
  return TRUE;
}

CPropShLadIO* NewLadderSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) {
  CFenraDoc* pDoc = DocOf(pView, pBlock);
  if (!pDoc) return nullptr;
  // The sheet is filled but has no window yet; creating it is left to the caller.
  auto* pSheet = new CPropShLadIO(pBlock, strCaption, pView, 0);
  CopyElementToSheet(*pDoc, pBlock, *pSheet);
  return pSheet;
}

// ---- the live Apply -----------------------------------------------------------------

int LadderContactStateFor(const CFenraDoc& doc, const CBlockObj* pContact, int nLink) {
  const BOOL bBreak = pContact->m_nType == LAD_BREAK;
  // Another contact on the operand gives its state: the same for the same
  // kind of contact, the opposite for the other.
  for (int nType : {LAD_BREAK, LAD_MAKE})
    for (CObject* p : doc.m_blockList) {
      const auto* b = static_cast<const CBlockObj*>(p);
      if (b == pContact || b->m_nType != nType || b->m_nLinkId != nLink) continue;
      // With a break contact found in state 1, another break contact gets 1 and a make contact 0.
      // The first match decides, and break contacts are searched first.
      const BOOL bSame = (nType == LAD_BREAK) == static_cast<bool>(bBreak);
      return bSame ? (b->m_nContactState ? 1 : 0) : (b->m_nContactState ? 0 : 1);
    }
  // From here on v is the operand's own level, 0 if no source is found.
  int v = 0;
  if (nLink >= 1000 && nLink <= 1063) {
    const int nBit = nLink - 1000;
    // Sixteen bits are kept to a word: operand 1037 is bit 37, found in word 2 at bit 5.
    v = (g_awShiftRegister[nBit / 16] >> (nBit % 16)) & 1;
  } else if (nLink >= LAD_COIL_FIRST && nLink <= 21767) {
    if (const CBlockObj* pCoil = doc.FindBlockByNumber(nLink)) {
      v = pCoil->m_nPinValue[0] & 1;
      // An inverting coil's operand has the opposite of the level at the coil's input.
      if (pCoil->m_nType == LAD_INVCOIL) v = 1 - v;
    }
  } else if (nLink >= LAD_FUNCTION_BASE && nLink <= 10999) {
    if (const CBlockObj* pBlock = doc.FindBlockByNumber(nLink)) v = pBlock->m_nOutput ? 1 : 0;
  }
  // A break contact is closed while its operand is 0, so with no source known it gets 1 and a make
  // contact 0.
  return bBreak ? 1 - v : v;
}

void ApplyLadderRecord(CFenraView* pView, CBlockObj* e, const CLadderRecord& r) {
  CFenraDoc* pDoc = DocOf(pView, e);
  if (!pDoc) return;
  const int nOld = e->m_nLinkId;
  StoreName(*pDoc, nOld, r.strComment);
  // Read before the new settings are stored, because the old kind is needed twice below.
  const LadSimSettings before = LoadSim(*pDoc, nOld);
  const LadSimSettings applied = {r.nAutoRange, r.nSimValue, r.nMinValue, r.nMaxValue, r.nSimKind};
  const BOOL bContact = e->m_nType == LAD_MAKE || e->m_nType == LAD_BREAK;
  if (IsLadderAnalogInput(nOld) && r.bHasSimulation) {
    StoreSim(*pDoc, nOld, applied);
  } else if (IsLadderDigitalInput(nOld) && r.bHasSimulation) {
    StoreSim(*pDoc, nOld, applied);
    // The input rests as its kind says: a push button (make) and a
    // frequency input off, a push button (break) on, a switch as it was
    // unless it was a push button (break).
    int nRest = -1;
    // Kinds 1 and 3 rest off and kind 2 on. Any other kind keeps the present state, except after
    // kind 2, whose resting level of 1 must not remain.
    if (r.nSimKind == 1 || r.nSimKind == 3) nRest = 0;
    else if (r.nSimKind == 2) nRest = 1;
    else if (before.nKind == 2) nRest = 0;
    if (bContact && nRest >= 0) {
      // For kind 2 the input rests at 1: a make contact then closes and passes on the value at its
      // pin 0, while a break contact opens and gives 0.
      const int nState = e->m_nType == LAD_BREAK ? 1 - nRest : nRest;
      const int nOutput = nState ? e->m_nPinValue[0] : 0;
      // Only a real change of the output is marked.
      if (nOutput != e->m_nOutput) e->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
      e->m_nContactState = nState;
      e->m_nOutput = nOutput;
    }
  }
  const BOOL bRelinked = r.nLinkId != nOld;
  // With the same operand and the same kind, a new name or new values need no further work.
  if (!bRelinked && (!r.bHasSimulation || before.nKind == r.nSimKind)) return;
  if (bRelinked) {
    e->m_nLinkId = r.nLinkId;
    if (bContact) {
      // The state set above for the old operand no longer counts; the contact takes that of its
      // new one.
      e->m_nContactState = LadderContactStateFor(*pDoc, e, r.nLinkId);
      e->m_nOutput = e->m_nContactState ? e->m_nPinValue[0] : 0;
      e->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
    } else {
      e->m_bPinChanged[0] = 1;  // a coil writes its new operand at the next pass
    }
  }
  if (pView && pView->IsSimulating()) {
    auto isOutput = [](int n) { return (n >= 600 && n <= 607) || (n >= 4230 && n <= 4233); };
    auto isInput = [](int n) { return (n >= 100 && n <= 115) || (n >= 4000 && n <= 4007) || (n >= 1300 && n <= 1304); };
    // Old and new operand are both tested: moving a coil from 607 to 608 must still take 607 off
    // the panel. Outputs matter only when the operand changed, inputs also when just their kind
    // did.
    if (bRelinked && (isOutput(nOld) || isOutput(r.nLinkId))) pView->RebuildPanelControls(e);
    else if (isInput(nOld) || isInput(r.nLinkId)) pView->RebuildPanelControls(e);
  }
}
