/*
 * Builds a row of lamp buttons and value boxes for the simulated inputs or outputs of a document,
 * and carries clicks and typed numbers back to the blocks. Layout runs from the collected block
 * list through AddBlockControl, which places a button or a value column and records it in
 * m_listControls with its block. Later updates and user actions find their partner through that
 * list, by block pointer or by window handle. The list keeps plain block pointers, so a change of
 * the blocks calls for RebuildControls, which deletes the old controls before it collects again.
 */
#include "simulation/SimIODlg.h"

#include <algorithm>

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "controls/PageEditRules.h"
#include "editor/FenraView.h"
#include "simulation/AnalogSliderDlg.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimIcons.h"

namespace {

inline CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }
inline BOOL IsA(const CObject* p, const CRuntimeClass* cls) { return p && p->IsKindOf(cls); }
BOOL InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

// Both ends belong to the range, and a label counts from the first number, so 4003 is shown as
// AI3.
constexpr int IN_FIRST = 100, IN_LAST = 115, FKEY_FIRST = 1300, FKEY_LAST = 1304, AI_FIRST = 4000, AI_LAST = 4007;
constexpr int Q_FIRST = 600, Q_LAST = 607, AQ_FIRST = 4230, AQ_LAST = 4233;

// The number that names a block on the panels: its own, or a ladder
// contact's operand.
int PanelNumber(const CBlockObj* b) {
  // Break contacts take this path too, since CBlockBreak is a kind of CBlockMake.
  return IsA(b, RUNTIME_CLASS(CBlockMake)) || IsA(b, RUNTIME_CLASS(CBlockAContact)) ? b->m_nLinkId : b->m_nId;
}

// Keeps the list ascending by panel number. A new block goes before the first larger number: 101
// put into 100, 102 lands between them. Blocks with equal numbers stay in the order they were
// inserted, and a number larger than the rest goes to the end.
void InsertByNumber(std::vector<CBlockObj*>& list, CBlockObj* b) {
  const int n = PanelNumber(b);
  auto it = std::find_if(list.begin(), list.end(), [n](const CBlockObj* o) { return PanelNumber(o) > n; });
  list.insert(it, b);
}

// An input's value box. While the user types, it keeps the typed text even
// where the block holds the value in its range; once the focus leaves it, it
// shows the value the block took.
class CSimValueEdit : public CNumberEdit {
 public:
  // The box keeps the pointer for its whole life and reads the block when the focus leaves, so the
  // block must outlive the box.
  explicit CSimValueEdit(const CBlockObj* pBlock) : CNumberEdit(5, 0), m_pBlock(pBlock) {}

 private:
  // Calls the CFilterEdit handler directly, so CNumberEdit's own handling of a lost focus does not
  // run, and then replaces the typed text with the value held in m_nSimValue. wParam is the window
  // that gets the focus and may be null.
  LRESULT OnFocusLeft(WPARAM wParam, LPARAM) {
    CFilterEdit::OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
    const CString strValue = CString::Formatted(u"%d", m_pBlock->m_nSimValue);
    // The text is set only when it differs, which spares a repaint and a needless EN_UPDATE to the
    // panel.
    if (m_hWnd && GetWindowText() != strValue) SetWindowText(strValue);
    return 0;
  }

  const CBlockObj* m_pBlock;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSimValueEdit, CNumberEdit)
  ON_MESSAGE(WM_KILLFOCUS, &CSimValueEdit::OnFocusLeft)
END_MESSAGE_MAP()

}  // namespace

// The ranges do not overlap, so the order of the tests does not matter: 1301 gives F1, 607 gives
// Q7. A null block or a number outside them gives an empty label.
CString SimPanelLabel(const CBlockObj* b) {
  if (!b) return CString();
  const int n = PanelNumber(b);
  if (InRange(n, AI_FIRST, AI_LAST)) return CString::Formatted(u"AI%d", n - AI_FIRST);
  if (InRange(n, FKEY_FIRST, FKEY_LAST)) return CString::Formatted(u"F%d", n - FKEY_FIRST);
  if (InRange(n, IN_FIRST, IN_LAST)) return CString::Formatted(u"I%d", n - IN_FIRST);
  if (InRange(n, AQ_FIRST, AQ_LAST)) return CString::Formatted(u"AQ%d", n - AQ_FIRST);
  if (InRange(n, Q_FIRST, Q_LAST)) return CString::Formatted(u"Q%d", n - Q_FIRST);
  return CString();
}

// A CBlockMake never gets a box, whatever its m_nOptP. A null block gives FALSE, because IsA
// answers FALSE for it.
BOOL ShowsValueBox(const CBlockObj* b) {
  if (IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) || IsA(b, RUNTIME_CLASS(CBlockAContact))) return TRUE;
  return b && b->m_nOptP == 3 && !IsA(b, RUNTIME_CLASS(CBlockMake));
}

// Fills the list in the order the controls will stand from left to right: analog inputs, function
// keys, digital inputs, with each group ascending by number. A null document leaves the list
// empty.
void CollectSimInputBlocks(CFenraDoc* pDoc, std::vector<CBlockObj*>& blocks) {
  blocks.clear();
  if (!pDoc) return;
  std::vector<CBlockObj*> listI, listF, listA;
  if (!pDoc->IsLadder()) {
    for (CObject* p : pDoc->m_blockList) {
      CBlockObj* b = AsBlock(p);
      if (IsA(b, RUNTIME_CLASS(CBlockIn)) && InRange(b->m_nId, IN_FIRST, IN_LAST)) InsertByNumber(listI, b);
      else if (IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) && InRange(b->m_nId, AI_FIRST, AI_LAST)) InsertByNumber(listA, b);
      else if (IsA(b, RUNTIME_CLASS(CBlockFKey))) InsertByNumber(listF, b);
    }
  } else {
    for (CObject* p : pDoc->m_blockList) {
      CBlockObj* b = AsBlock(p);
      if (!IsA(b, RUNTIME_CLASS(CBlockMake)) && !IsA(b, RUNTIME_CLASS(CBlockAContact))) continue;
      const int n = b->m_nLinkId;
      std::vector<CBlockObj*>* pList = InRange(n, IN_FIRST, IN_LAST)         ? &listI
                                       : InRange(n, FKEY_FIRST, FKEY_LAST) ? &listF
                                       : InRange(n, AI_FIRST, AI_LAST)     ? &listA
                                                                           : nullptr;
      if (!pList) continue;
      // Several contacts may share one operand, which gets a single control. With three contacts
      // on 103, the first in document order stands for I3 and the other two are passed over.
      if (std::any_of(pList->begin(), pList->end(), [n](const CBlockObj* o) { return o->m_nLinkId == n; })) continue;
      InsertByNumber(*pList, b);
    }
  }
  blocks.insert(blocks.end(), listA.begin(), listA.end());
  blocks.insert(blocks.end(), listF.begin(), listF.end());
  blocks.insert(blocks.end(), listI.begin(), listI.end());
}

// Analog outputs come first, then digital ones. Unlike the inputs, the blocks are picked by class
// and number in the same way for ladder and other documents.
void CollectSimOutputBlocks(CFenraDoc* pDoc, std::vector<CBlockObj*>& blocks) {
  blocks.clear();
  if (!pDoc) return;
  std::vector<CBlockObj*> listQ, listAQ;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (IsA(b, RUNTIME_CLASS(CBlockOut)) && InRange(b->m_nId, Q_FIRST, Q_LAST)) InsertByNumber(listQ, b);
    else if (IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) && InRange(b->m_nId, AQ_FIRST, AQ_LAST)) InsertByNumber(listAQ, b);
  }
  blocks.insert(blocks.end(), listAQ.begin(), listAQ.end());
  blocks.insert(blocks.end(), listQ.begin(), listQ.end());
}

// ---- the common part of both panels ------------------------------------------------

CSimIODlg::CSimIODlg(UINT nIDTemplate, CChildFrame* pFrame)
    : cdxCDynamicBarDlg(nIDTemplate, nullptr, 3, 2), m_pFrame(pFrame) {}

CSimIODlg::~CSimIODlg() { DeleteControls(); }

// Without a frame the panel falls back on m_pView. The result can be null, so callers test it.
CFenraView* CSimIODlg::View() const { return m_pFrame ? m_pFrame->GetDiagramView() : m_pView; }
CFenraDoc* CSimIODlg::Document() const {
  CFenraView* pView = View();
  return pView ? pView->GetDocument() : nullptr;
}

BOOL CSimIODlg::OnInitDialog() {
  cdxCDynamicBarDlg::OnInitDialog();
  RegisterSimulationIcons();
  // The button must be attached before LayoutControls, because its rectangle gives the row its
  // left edge, top and height.
  m_btnCollapse.SubclassDlgItem(IDC_SIM_COLLAPSE, this);
  GetClientRect(&m_rcClient);
  LayoutControls();
  return TRUE;
}

// Adds controls without removing earlier ones, so DeleteControls must run first when the row is
// made anew.
void CSimIODlg::LayoutControls() {
  CollectBlocks();
  if (m_listBlocks.empty()) return;
  // NextLeft derives positions from these counts. Left at their old values, a rebuilt row would
  // begin to the right of where the previous one ended.
  m_nWideCount = m_nNarrowCount = 0;
  for (CBlockObj* b : m_listBlocks) AddBlockControl(b);
}

void CSimIODlg::DeleteControls() {
  m_listBlocks.clear();
  for (Control& c : m_listControls) {
    if (c.pWnd && c.pWnd->GetSafeHwnd()) {
      // The layout engine knows the control by its window handle, so it is told before the window
      // is destroyed.
      RemoveControl(c.pWnd->m_hWnd);
      c.pWnd->DestroyWindow();
    }
  }
  m_listControls.clear();
  // The "<<" button stays; the engine forgets the rest.
  RemoveAllControls();
}

// The whole row is made anew whichever block changed, since a button that becomes a value box has
// another width and shifts its neighbours.
void CSimIODlg::RebuildControls(CBlockObj*) {
  DeleteControls();
  LayoutControls();
}

// A value column records two entries for the same block, the label first. Skipping labels makes
// the search return the edit. The pointer is good only until m_listControls changes.
const CSimIODlg::Control* CSimIODlg::FindEntry(const CBlockObj* pBlock) const {
  for (const Control& c : m_listControls)
    if (c.pBlock == pBlock && !c.bLabel) return &c;
  return nullptr;
}

CWnd* CSimIODlg::FindControl(const CBlockObj* pBlock) const {
  const Control* c = FindEntry(pBlock);
  return c ? c->pWnd.get() : nullptr;
}

// In the panel's client coordinates; an empty rectangle at the origin while the button has no
// window.
CRect CSimIODlg::CollapseButtonRect() const {
  CRect rc(0, 0, 0, 0);
  if (!m_btnCollapse.m_hWnd) return rc;
  m_btnCollapse.GetWindowRect(&rc);
  ScreenToClient(&rc);
  return rc;
}

// Left edge of the next control, counted from the right side of the collapse button. If that side
// were at 20, wide columns 60 and narrow ones 40, one wide and two narrow controls would give 20 +
// 60 + 80 = 160. The width passed must be the one the existing columns were made with.
int CSimIODlg::NextLeft(int nWideWidth) const {
  return CollapseButtonRect().right + m_nWideCount * nWideWidth + m_nNarrowCount * SIM_NARROW_WIDTH;
}

void CSimIODlg::RowTopHeight(int* pTop, int* pHeight) const {
  const CRect rc = CollapseButtonRect();
  *pTop = rc.top;
  *pHeight = m_btnCollapse.m_hWnd ? rc.Height() : 40;
}

// The window must already exist, as the engine is given its handle.
void CSimIODlg::Register(CWnd* pWnd) {
  int8_t l, r, t, b;
  LayoutModeToPercents(0, l, r);
  LayoutModeToPercents(2, t, b);
  AddControl(pWnd->m_hWnd, l, t, r, b, CSize(0, 0), FALSE);
}

namespace {

// What a lamp shows: an input or output is on; a ladder contact stands for
// its operand, on while a make contact is closed or a break contact open.
BOOL LampOn(const CBlockObj* b) {
  if (b->IsKindOf(RUNTIME_CLASS(CBlockMake)))
    return b->IsKindOf(RUNTIME_CLASS(CBlockBreak)) ? !b->m_nContactState : b->m_nContactState != 0;
  // Only exactly 1 lights the lamp; another nonzero output leaves it dark.
  return b->m_nOutput == 1;
}

}  // namespace

// The position is taken before the narrow count grows, so the count always stands for the controls
// already placed.
CSimImageButton* CSimIODlg::AddButton(CBlockObj* pBlock, UINT nID) {
  int top, height;
  RowTopHeight(&top, &height);
  const int left = NextLeft(m_nWideWidth);
  auto pButton = std::make_unique<CSimImageButton>();
  pButton->Create(SimPanelLabel(pBlock), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON,
                  CRect(left, top, left + SIM_NARROW_WIDTH, top + height), this, nID);
  pButton->SetImage(LampOn(pBlock) ? IDI_LAMP_ON : IDI_LAMP_OFF);
  pButton->SetAlign(CStyledButton::ST_ALIGN_VERT);
  pButton->SetFlat(FALSE);
  Register(pButton.get());
  // Taken before the move into the list, which leaves pButton empty.
  CSimImageButton* p = pButton.get();
  m_listControls.push_back({std::move(pButton), TRUE, FALSE, pBlock});
  ++m_nNarrowCount;
  return p;
}

// Puts the edit in the upper half of the row and the label in the lower. With top 0 and height 40
// the edit covers 0 to 20 and the label 21 to 40.
CWnd* CSimIODlg::AddValueColumn(CBlockObj* pBlock, UINT nID, int nWidth, BOOL bReadOnly) {
  int top, height;
  RowTopHeight(&top, &height);
  const int left = NextLeft(nWidth);
  const int half = height / 2;
  // The label first: it names the block for the edit after it.
  auto pLabel = std::make_unique<CStatic>();
  AfxCreateDlgItem(pLabel.get(), u"STATIC", SimPanelLabel(pBlock), WS_CHILD | WS_VISIBLE | SS_CENTER,
                   CRect(left, top + half + 1, left + nWidth, top + height), this, IDC_SIM_LABEL);
  Register(pLabel.get());
  m_listControls.push_back({std::move(pLabel), FALSE, TRUE, pBlock});

  std::unique_ptr<CWnd> pEdit;
  const DWORD style = WS_CHILD | WS_VISIBLE | ES_RIGHT | WS_BORDER | (bReadOnly ? ES_READONLY : 0);
  // A read-only column shows the value a block puts out, an editable one the simulated value fed
  // into it.
  const int nValue = bReadOnly ? pBlock->m_nAnalogValue : pBlock->m_nSimValue;
  CNumberEdit* pNumber = nullptr;
  if (bReadOnly) {
    pEdit = std::make_unique<CEdit>();
  } else {
    auto pOwned = std::make_unique<CSimValueEdit>(pBlock);
    pNumber = pOwned.get();
    pEdit = std::move(pOwned);
  }
  AfxCreateDlgItem(pEdit.get(), u"EDIT", u"", style, CRect(left, top, left + nWidth, top + half), this, nID);
  if (pNumber) pNumber->AllowNegative(TRUE);
  // The edit is not yet in m_listControls, so an EN_UPDATE raised by this first text finds no
  // entry for it and changes no block.
  pEdit->SetWindowText(CString::Formatted(u"%d", nValue));
  Register(pEdit.get());
  CWnd* p = pEdit.get();
  m_listControls.push_back({std::move(pEdit), FALSE, FALSE, pBlock});
  // Label and edit share one column, so they count once.
  ++m_nWideCount;
  return p;
}

// ---- the Inputs panel --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSimInputDlg, CSimIODlg)
  ON_BN_CLICKED(IDC_SIM_INPUT, &CSimInputDlg::OnInputButton)
  ON_BN_CLICKED(IDC_SIM_FKEY, &CSimInputDlg::OnInputButton)
  ON_CONTROL(EN_UPDATE, IDC_SIM_INPUT, &CSimInputDlg::OnValueEditUpdate)
  ON_CONTROL(EN_UPDATE, IDC_SIM_ANALOG_INPUT, &CSimInputDlg::OnValueEditUpdate)
  ON_CONTROL(EN_UPDATE, IDC_SIM_FKEY, &CSimInputDlg::OnValueEditUpdate)
END_MESSAGE_MAP()

BOOL CSimInputDlg::OnInitDialog() {
  // The base class attaches m_btnCollapse, which must have its window before it can take a text.
  CSimIODlg::OnInitDialog();
  m_btnCollapse.SetWindowText(u"<<");
  return TRUE;
}

void CSimInputDlg::CollectBlocks() { CollectSimInputBlocks(Document(), m_listBlocks); }

// The id follows the number, not the kind of control. A button and a value box may share an id,
// because one reports BN_CLICKED and the other EN_UPDATE.
void CSimInputDlg::AddBlockControl(CBlockObj* b) {
  const int n = PanelNumber(b);
  const UINT nID = InRange(n, AI_FIRST, AI_LAST) ? IDC_SIM_ANALOG_INPUT
                   : InRange(n, FKEY_FIRST, FKEY_LAST) ? IDC_SIM_FKEY
                                                       : IDC_SIM_INPUT;
  if (ShowsValueBox(b)) AddValueColumn(b, nID, SIM_INPUT_WIDE_WIDTH, FALSE);
  else AddButton(b, nID);
}

void CSimInputDlg::RebuildControls(CBlockObj* pBlock) {
  CSimIODlg::RebuildControls(pBlock);
  if (pBlock) UpdateInputControl(pBlock);
}

// Shows the block's state without changing it. A block that has no entry of its own, such as a
// second contact on an operand, is passed over.
void CSimInputDlg::UpdateInputControl(CBlockObj* pBlock) {
  const Control* c = FindEntry(pBlock);
  if (!c) return;
  if (c->bButton) {
    auto* pButton = static_cast<CSimImageButton*>(c->pWnd.get());
    const BOOL bOn = LampOn(pBlock);
    // The image is replaced only when it is the opposite one, so repeated calls with an unchanged
    // state do not redraw the lamp.
    if (bOn && pButton->GetUserValue() == IDI_LAMP_OFF) pButton->SetImage(IDI_LAMP_ON);
    else if (!bOn && pButton->GetUserValue() == IDI_LAMP_ON) pButton->SetImage(IDI_LAMP_OFF);
  } else {
    // The box the user is typing into keeps the typed text while it may
    // still become a value in the range; past the range it shows the value
    // held.
    auto* pEdit = static_cast<CNumberEdit*>(c->pWnd.get());
    // A box without the focus always takes the held value. The one being typed into is overwritten
    // only when the editing rule asks for it, or the user's digits would be replaced at every
    // update.
    if (GetFocus() != pEdit || editrules::ShowsHeldValueWhileTyping(pEdit->GetInt(), pBlock->m_nSimValue))
      pEdit->SetWindowText(CString::Formatted(u"%d", pBlock->m_nSimValue));
  }
}

// Edits, labels and foreign windows give null, which callers use to leave other messages alone.
CBlockObj* CSimInputDlg::BlockOfButton(HWND hWnd) const {
  for (const Control& c : m_listControls)
    if (c.bButton && c.pWnd && c.pWnd->m_hWnd == hWnd) return const_cast<CBlockObj*>(c.pBlock);
  return nullptr;
}

BOOL CSimInputDlg::InputsSwitch() const {
  // Inputs switch while the program runs, as on the diagram.
  CFenraView* pView = View();
  const CSimControlState* pControl = pView ? pView->GetSimControl() : nullptr;
  // Without a control state the inputs always switch. With one, the program must be running and no
  // step may be under way.
  return !pControl || (pControl->m_nRunState == RUN_RUNNING && pControl->m_nStepMode != STEP_ACTIVE);
}

// Output, pin value and change flag are set together so that the block's fields agree before the
// lamp and the diagram are refreshed.
void CSimInputDlg::SetInput(CBlockObj* b, int nValue) {
  b->m_nOutput = nValue;
  b->m_nPinValue[0] = nValue;
  b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  UpdateInputControl(b);
  if (CFenraView* pView = View()) pView->InvalidateView();
}

void CSimInputDlg::ToggleInput(CBlockObj* b) {
  // Flips the lowest bit and drops the others: 0 becomes 1, 1 becomes 0.
  if (b && InputsSwitch()) SetInput(b, (b->m_nOutput & 1) ^ 1);
}

void CSimInputDlg::OnInputButton() {
  CFenraDoc* pDoc = Document();
  if (!pDoc) return;
  // Buttons of one kind share an id, so the sender is told apart by its window handle, which
  // WM_COMMAND carries in lParam.
  const MSG* pMsg = GetCurrentMessage();
  CBlockObj* b = pMsg ? BlockOfButton(reinterpret_cast<HWND>(pMsg->lParam)) : nullptr;
  if (pDoc->IsLadder()) {
    // The button of a digital operand switches the contacts on it, as a
    // click on a make contact does on the diagram.
    CFenraView* pView = View();
    if (b && pView && InputsSwitch() && b->IsKindOf(RUNTIME_CLASS(CBlockMake))) {
      pView->SwitchLadderContact(b);
      pView->UpdateMessageTextDisplay();
      pView->InvalidateView();
    }
    return;
  }
  // Push buttons act on press and release (PreTranslateMessage).
  if (b && b->m_nOptP == 0) ToggleInput(b);
}

// Handles momentary buttons on press and release, before the button control sees the mouse. Such a
// message is consumed, so no BN_CLICKED follows and OnInputButton does not act on it a second
// time. Ladder documents and the other values of m_nOptP go the normal way.
BOOL CSimInputDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) {
    CBlockObj* b = BlockOfButton(pMsg->hwnd);
    CFenraDoc* pDoc = Document();
    if (b && pDoc && !pDoc->IsLadder() && (b->m_nOptP == 1 || b->m_nOptP == 2)) {
      // While inputs are locked the click is still swallowed, so the button does not even look
      // pressed.
      if (!InputsSwitch()) return TRUE;
      const BOOL bDown = pMsg->message == WM_LBUTTONDOWN;
      // With m_nOptP 1 the input is 1 while held: press gives 1, release 0. With m_nOptP 2 it is
      // reversed: press gives 0, release 1.
      SetInput(b, (b->m_nOptP == 1) == static_cast<bool>(bDown) ? 1 : 0);
      return TRUE;
    }
  }
  // The editing keys typed into a value box are the box's (Ctrl+A selects
  // its text), not the program window's commands of the same keys.
  if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    const WPARAM k = pMsg->wParam;
    if (k == 'A' || k == 'C' || k == 'V' || k == 'X' || k == 'Z')
      for (const Control& c : m_listControls)
        if (!c.bButton && !c.bLabel && c.pWnd && c.pWnd->m_hWnd == pMsg->hwnd) {
          // Sends the control character the key stands for: A gives 1, C gives 3, V gives 22.
          // Returning TRUE keeps the key from being translated as well, which would deliver the
          // character twice.
          c.pWnd->SendMessage(WM_CHAR, k - 'A' + 1, pMsg->lParam);
          return TRUE;
        }
  }
  return CSimIODlg::PreTranslateMessage(pMsg);
}

// Three ids share this handler, and the focus tells which box was edited. Text set by the program
// into a box without the focus therefore never writes to a block.
void CSimInputDlg::OnValueEditUpdate() {
  CFenraView* pView = View();
  if (!pView || !Document()) return;
  for (Control& c : m_listControls) {
    if (c.bButton || c.bLabel || GetFocus() != c.pWnd.get()) continue;
    auto* b = const_cast<CBlockObj*>(c.pBlock);
    auto* pEdit = static_cast<CNumberEdit*>(c.pWnd.get());
    const int nValue = pEdit->GetInt();
    // Also ends the echo when UpdateInputControl writes the held value into the focused box: that
    // raises EN_UPDATE again, but the number now equals m_nSimValue.
    if (nValue == b->m_nSimValue) return;
    // m_nShownValue takes the typed number as it is; the value the block holds is left to
    // SetSimulatedInputValue.
    if (IsA(b, RUNTIME_CLASS(CBlockIn))) static_cast<CBlockIn*>(b)->m_nShownValue = nValue;
    else if (IsA(b, RUNTIME_CLASS(CBlockFKey))) static_cast<CBlockFKey*>(b)->m_nShownValue = nValue;
    else if (IsA(b, RUNTIME_CLASS(CBlockAnalogIn))) static_cast<CBlockAnalogIn*>(b)->m_nShownValue = nValue;
    // A ladder contact takes it, with its operand's record, as from its slider.
    SetSimulatedInputValue(pView, b, nValue);
    // A ladder contact has no pass that shows its held value: it shows now.
    if (Document()->IsLadder()) UpdateInputControl(b);
    return;
  }
}

// ---- the Outputs panel -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSimOutputDlg, CSimIODlg)
END_MESSAGE_MAP()

void CSimOutputDlg::CollectBlocks() { CollectSimOutputBlocks(Document(), m_listBlocks); }

// Analog outputs get a read-only box, the rest a lamp that is built as a button.
void CSimOutputDlg::AddBlockControl(CBlockObj* b) {
  if (IsA(b, RUNTIME_CLASS(CBlockAnalogOut))) AddValueColumn(b, IDC_SIM_ANALOG_OUTPUT, SIM_OUTPUT_WIDE_WIDTH, TRUE);
  else AddButton(b, IDC_SIM_OUTPUT);
}

void CSimOutputDlg::RebuildControls(CBlockObj* pBlock) {
  CSimIODlg::RebuildControls(pBlock);
  if (pBlock) UpdateOutputControl(pBlock);
}

// Needs no check for typing, unlike the Inputs panel, because its boxes are read-only.
void CSimOutputDlg::UpdateOutputControl(CBlockObj* pBlock) {
  const Control* c = FindEntry(pBlock);
  if (!c) return;
  if (c->bButton) {
    auto* pLamp = static_cast<CSimImageButton*>(c->pWnd.get());
    const UINT nImage = pBlock->m_nOutput == 1 ? IDI_LAMP_ON : IDI_LAMP_OFF;
    // Compared first so that an unchanged lamp is not redrawn at every update.
    if (pLamp->GetUserValue() != nImage) pLamp->SetImage(nImage);
  } else {
    c->pWnd->SetWindowText(CString::Formatted(u"%d", pBlock->m_nAnalogValue));
  }
}
