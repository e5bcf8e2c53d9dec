/*
 * Runs the setting dialogs of message text elements and hands the results to the element or to the
 * caller. CWidgetBlockDlg fills a block list from the active document and a value list from the
 * chosen block's type; its derived dialogs add a value range or a time unit. On OK the fields are
 * read and checked first, and TakeBlock then stores block and parameter in m_pWidget if there is
 * one. The other settings stay in the dialogs' public members for the caller. CGraphDlg stands
 * apart: it deals with no block and keeps the number of the picture clicked last.
 */
#include "messagetext/WidgetDialogs.h"

#include <cwctype>

#include "blocks/BlockObj.h"
#include "blocks/BlockTypes.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "messagetext/CharacterPalette.h"
#include "messagetext/core/ParamCatalogue.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resource.h"
#include "shell/core/Catalogue.h"

namespace {

constexpr UINT IDC_WIDGET_BLOCK = 1331;
constexpr UINT IDC_WIDGET_VALUE = 1396;
constexpr UINT IDC_WIDGET_MIN = 1133;
constexpr UINT IDC_WIDGET_MIN_SPIN = 1134;
constexpr UINT IDC_WIDGET_MAX = 1135;
constexpr UINT IDC_WIDGET_MAX_SPIN = 1136;
constexpr UINT IDC_WIDGET_LENGTH = 1137;
constexpr UINT IDC_WIDGET_LENGTH_SPIN = 1138;
constexpr UINT IDC_WIDGET_LENGTH_LABEL = 1416;
constexpr UINT IDC_WIDGET_LENGTH_GROUP = 1417;
constexpr UINT IDC_WIDGET_LENGTH_UNIT = 1278;
constexpr UINT IDC_WIDGET_TIME_BASE = 1277;
constexpr int kValueLimit = 32767;

CComboBox* Combo(CWnd* pDlg, UINT nId) { return static_cast<CComboBox*>(pDlg->GetDlgItem(nId)); }

// The type's graphic values (names of the catalogue's parameter numbers).
CArray<int, int> GraphicValues(const CBlockObj* pBlock) {
  return pBlock ? GetGraphicParams(pBlock->m_nType) : CArray<int, int>();
}

}  // namespace

// pBlock must not be null. The title follows the number without a separator: block 9012 gives
// "B12" and then its title. ParseWidgetBlockEntry can read that back as long as the title does not
// start with a digit.
CString FormatWidgetBlockEntry(const CBlockObj* pBlock) {
  CString title;
  g_mapBlockSectionTitles.Lookup(static_cast<UINT>(pBlock->m_nType), title);
  return CString::Formatted(u"B%d%s", pBlock->m_nId - 9000, title.GetString());
}

// Skips the first character unchecked and stops at the first one that is no digit, so "B12" with a
// title behind it gives 9012. A text without digits there gives 9000.
int ParseWidgetBlockEntry(const CString& text) {
  int n = 0;
  for (int i = 1; i < text.GetLength() && std::iswdigit(static_cast<wint_t>(text[i])); ++i) n = n * 10 + (text[i] - u'0');
  return n + 9000;
}

// ---- block and value lists ---------------------------------------------------------

CWidgetBlockDlg::CWidgetBlockDlg(UINT nTemplate, CWnd* pParent) : CDialog(nTemplate, pParent) {}

CFenraDoc* CWidgetBlockDlg::Document() const { return GetActiveDocument(); }

BOOL CWidgetBlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // FormatWidgetBlockEntry takes its titles from this map, so it has to be filled before the loop
  // below.
  if (g_mapBlockSectionTitles.IsEmpty()) InitBlockSectionTitles();
  CComboBox* pBlocks = Combo(this, IDC_WIDGET_BLOCK);
  const CBlockObj* pOwn = m_pWidget ? m_pWidget->m_pBlock : nullptr;
  if (CFenraDoc* pDoc = Document(); pDoc && pBlocks) {
    int nOwn = -1;
    for (CObject* p : pDoc->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      // An element's own block without this capability is not listed either; nOwn then stays -1
      // and the list shows no selection.
      if (!(b->m_byCaps & BLOCK_CAP_MSG_GRAPHIC)) continue;
      const int i = pBlocks->AddString(FormatWidgetBlockEntry(b));
      if (b == pOwn) nOwn = i;
    }
    // Nothing is chosen until the user chooses, unless the element has a block.
    pBlocks->SetCurSel(nOwn);
  }
  if (pOwn) {
    // FillValues clears the selection, so the element's value index has to be set after it.
    FillValues(pOwn);
    if (CComboBox* pValues = Combo(this, IDC_WIDGET_VALUE)) pValues->SetCurSel(m_nValueIndex);
  }
  return TRUE;
}

// Adds an entry for each parameter number, an empty one where the number has no name, because
// TakeBlock uses the position in this list as an index into the same array.
void CWidgetBlockDlg::FillValues(const CBlockObj* pBlock) {
  CComboBox* pValues = Combo(this, IDC_WIDGET_VALUE);
  if (!pValues) return;
  pValues->ResetContent();
  const CArray<int, int> values = GraphicValues(pBlock);
  if (g_parameterNames.GetSize() == 0) InitParameterNames();
  for (int i = 0; i < values.GetSize(); ++i)
    pValues->AddString(values[i] >= 0 && values[i] < g_parameterNames.GetSize() ? g_parameterNames[values[i]] : CString());
  pValues->SetCurSel(-1);
}

BOOL CWidgetBlockDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_WIDGET_BLOCK && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelchangeBlock();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CWidgetBlockDlg::OnSelchangeBlock() {
  CComboBox* pBlocks = Combo(this, IDC_WIDGET_BLOCK);
  if (!pBlocks || pBlocks->GetCurSel() < 0) return;
  CString text;
  pBlocks->GetLBText(pBlocks->GetCurSel(), text);
  CFenraDoc* pDoc = Document();
  // The block is looked up by the number in the entry's text. If it is not found, the value list
  // ends up empty and nothing is selected.
  FillValues(pDoc ? pDoc->FindBlockByNumber(ParseWidgetBlockEntry(text)) : nullptr);
  if (CComboBox* pValues = Combo(this, IDC_WIDGET_VALUE); pValues && pValues->GetCount() > 0) pValues->SetCurSel(0);
}

BOOL CWidgetBlockDlg::TakeBlock() {
  CComboBox* pBlocks = Combo(this, IDC_WIDGET_BLOCK);
  if (!pBlocks || pBlocks->GetCurSel() < 0) {
    AfxMessageBox(AfxLoadUiString(7123), MB_ICONINFORMATION);  // "Select the function block."
    return FALSE;
  }
  CString text;
  pBlocks->GetLBText(pBlocks->GetCurSel(), text);
  m_nChosenId = ParseWidgetBlockEntry(text);
  // Without an element the method just leaves the block number in m_nChosenId, for a caller that
  // makes a new element from it.
  if (m_pWidget) {
    CFenraDoc* pDoc = Document();
    CBlockObj* pBlock = pDoc ? pDoc->FindBlockByNumber(m_nChosenId) : nullptr;
    m_pWidget->m_nBlockId = m_nChosenId;
    m_pWidget->m_pBlock = pBlock;
    const CComboBox* pValues = Combo(this, IDC_WIDGET_VALUE);
    const int nIndex = pValues ? pValues->GetCurSel() : -1;
    const CArray<int, int> values = GraphicValues(pBlock);
    // Without a catalogue row or a valid selection, the element keeps the parameter number it had.
    if (pBlock && FindParamCatalogueRow(pBlock->m_nType) && nIndex >= 0 && nIndex < values.GetSize())
      m_pWidget->m_nParamId = values[nIndex];
  }
  return TRUE;
}

// ---- bar graph, scope, pointer ---------------------------------------------------------

CBarGraphDlg::CBarGraphDlg(CWnd* pParent) : CWidgetBlockDlg(382, pParent) {}

BOOL CBarGraphDlg::OnInitDialog() {
  CWidgetBlockDlg::OnInitDialog();
  m_editMin.SubclassDlgItem(IDC_WIDGET_MIN, this);
  m_editMax.SubclassDlgItem(IDC_WIDGET_MAX, this);
  // The 32-bit range call is needed because the 16-bit one allows a span of 32767 at most, and
  // this range spans 65535.
  for (UINT nSpin : {IDC_WIDGET_MIN_SPIN, IDC_WIDGET_MAX_SPIN})
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(nSpin))) pSpin->SetRange32(-32768, kValueLimit);
  m_tip.Create(this);
  const CString range = RangeHint(-32768, kValueLimit);
  m_tip.AddTool(GetDlgItem(IDC_WIDGET_MIN), range);
  m_tip.AddTool(GetDlgItem(IDC_WIDGET_MAX), range);
  auto show = [&](UINT nId, BOOL bShow) {
    if (CWnd* p = GetDlgItem(nId)) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  };
  if (m_nKind == WIDGET_SCOPE) {
    SetWindowText(u"Scope setting");
    SetDlgItemText(IDC_WIDGET_LENGTH_GROUP, u"");
    SetDlgItemText(IDC_WIDGET_LENGTH_LABEL, u"Time:");
    // A scope's time belongs to the document, so it replaces whatever the caller put into
    // m_nLength, and its field is shown disabled.
    if (CFenraDoc* pDoc = Document()) m_nLength = pDoc->m_nScopeTime;
    if (CWnd* p = GetDlgItem(IDC_WIDGET_LENGTH)) p->EnableWindow(FALSE);
    show(IDC_WIDGET_LENGTH_UNIT, TRUE);
    show(IDC_WIDGET_LENGTH_SPIN, FALSE);
  } else if (m_nKind == WIDGET_POINTER) {
    SetWindowText(u"Pointer setting");
    for (UINT nId : {IDC_WIDGET_LENGTH_GROUP, IDC_WIDGET_LENGTH_LABEL, IDC_WIDGET_LENGTH, IDC_WIDGET_LENGTH_SPIN})
      show(nId, FALSE);
    show(IDC_WIDGET_LENGTH_UNIT, FALSE);
  } else {
    // A bar is 2 to 12 characters long, the same limits that DoDataExchange checks, so two digits
    // are enough for the field.
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_WIDGET_LENGTH_SPIN))) pSpin->SetRange32(2, 12);
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_WIDGET_LENGTH))) pEdit->SetLimitText(2);
    m_tip.AddTool(GetDlgItem(IDC_WIDGET_LENGTH),
                  RangeHint(2, 12));
    show(IDC_WIDGET_LENGTH_UNIT, FALSE);
  }
  // The value list has been filled and a scope's m_nLength set since the dialog came up, so the
  // members are moved into the controls here.
  UpdateData(FALSE);
  return TRUE;
}

// Mouse messages go to the controls under the pointer, so the tip has to see them here, before
// they are dispatched.
BOOL CBarGraphDlg::PreTranslateMessage(MSG* pMsg) {
  m_tip.RelayEvent(pMsg);
  return CWidgetBlockDlg::PreTranslateMessage(pMsg);
}

BOOL CBarGraphDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The range fields hold what a value can be while the user types.
  const UINT nId = LOWORD(wParam);
  // EN_UPDATE comes before the edit redraws, so a corrected number replaces the typed one at once:
  // 40000 becomes 32767. Setting the text raises the notification again, but the new number is
  // within the range and the second pass changes nothing.
  if (HIWORD(wParam) == EN_UPDATE && (nId == IDC_WIDGET_MIN || nId == IDC_WIDGET_MAX)) {
    const CString text = GetDlgItemText(nId);
    long long v = 0;
    const bool bMinus = !text.IsEmpty() && text[0] == u'-';
    // Reading stops once v has reached 1000000, so a long row of digits cannot overflow; such a
    // number is beyond both limits anyway. A lone minus sign reads 0 and is left for the user to
    // complete.
    for (int i = bMinus ? 1 : 0; i < text.GetLength() && std::iswdigit(static_cast<wint_t>(text[i])) && v < 1000000; ++i)
      v = v * 10 + (text[i] - u'0');
    if (bMinus) v = -v;
    if (v > kValueLimit) SetDlgItemText(nId, CString::Formatted(u"%d", kValueLimit));
    else if (v < -32768) SetDlgItemText(nId, u"-32768");
    return TRUE;
  }
  return CWidgetBlockDlg::OnCommand(wParam, lParam);
}

void CBarGraphDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each range check has to follow the transfer of its own field, because a failed check puts the
  // focus on the field transferred last. m_nKind must be set before the dialog runs, as it decides
  // which checks apply.
  DDX_Text(pDX, IDC_WIDGET_MAX, m_nMaxValue);
  DDV_MinMaxInt(pDX, m_nMaxValue, -32768, kValueLimit);
  DDX_Text(pDX, IDC_WIDGET_MIN, m_nMinValue);
  DDV_MinMaxInt(pDX, m_nMinValue, -32768, kValueLimit);
  // A pointer's length field is hidden, so it is neither read nor checked and m_nLength keeps its
  // value.
  if (m_nKind != WIDGET_POINTER) {
    DDX_Text(pDX, IDC_WIDGET_LENGTH, m_nLength);
    if (m_nKind == WIDGET_BAR) DDV_MinMaxInt(pDX, m_nLength, 2, 12);
    else DDV_MinMaxInt(pDX, m_nLength, 5, 50000);
  }
  DDX_CBIndex(pDX, IDC_WIDGET_VALUE, m_nValueIndex);
}

void CBarGraphDlg::OnOK() {
  // The range is checked before the element takes a new block.
  if (!UpdateData(TRUE)) return;
  // Equal limits are refused too, since they would leave a range of no width.
  if (m_nMinValue >= m_nMaxValue) {
    AfxMessageBox(AfxLoadUiString(7124), MB_ICONINFORMATION);  // the maximum not above the minimum
    return;
  }
  if (!TakeBlock()) return;
  EndDialog(IDOK);
}

// ---- scale time ---------------------------------------------------------------------

CScaleTimeDlg::CScaleTimeDlg(CWnd* pParent) : CWidgetBlockDlg(383, pParent) {}

BOOL CScaleTimeDlg::OnInitDialog() {
  CWidgetBlockDlg::OnInitDialog();
  if (CComboBox* pUnits = Combo(this, IDC_WIDGET_TIME_BASE)) {
    // The position in this list is the value of m_nTimeUnit, so the order must not change: 0 is
    // hours and 3 is 10 milliseconds.
    for (const char16_t* s : {u"Hours", u"Minutes", u"Seconds", u"10 Milliseconds"}) pUnits->AddString(s);
    pUnits->SetCurSel(m_nTimeUnit);
  }
  return TRUE;
}

void CScaleTimeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_WIDGET_VALUE, m_nValueIndex);
  DDX_CBIndex(pDX, IDC_WIDGET_TIME_BASE, m_nTimeUnit);
}

void CScaleTimeDlg::OnOK() {
  if (!UpdateData(TRUE) || !TakeBlock()) return;
  EndDialog(IDOK);
}

// ---- graph pictures -------------------------------------------------------------------

CGraphDlg::CGraphDlg(CWnd* pParent) : CDialog(385, pParent) {}

BOOL CGraphDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RegisterMessagePictures();
  // One pass more than there are pictures: passes 0 to 29 take buttons 1422 to 1451 with icons 386
  // to 415, and pass 30 takes the preview, whose icon comes from ShowPreview.
  for (int i = 0; i <= PICTURES; ++i) {
    const UINT nId = i < PICTURES ? FIRST_PICTURE_BUTTON + i : PREVIEW_BUTTON;
    if (!m_buttons[i].SubclassDlgItem(nId, this)) continue;
    m_buttons[i].SetFlat(FALSE, FALSE);
    if (i < PICTURES) m_buttons[i].SetIcon(FIRST_PICTURE_ICON + i);
  }
  // Without an element, or with a number out of range, the dialog starts at picture 0.
  const int nPicture = m_pWidget && m_nPicture >= 0 && m_nPicture < PICTURES ? m_nPicture : 0;
  m_nCurrentButton = FIRST_PICTURE_BUTTON + nPicture;
  ShowPreview(nPicture);
  return TRUE;
}

void CGraphDlg::ShowPreview(int nPicture) {
  m_buttons[PICTURES].SetIcon(FIRST_PICTURE_ICON + nPicture);
}

BOOL CGraphDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  // The preview's id, 1452, lies just past this range, so a click on it chooses nothing.
  if (HIWORD(wParam) == BN_CLICKED && nId >= FIRST_PICTURE_BUTTON && nId < FIRST_PICTURE_BUTTON + PICTURES) {
    m_nCurrentButton = nId;
    ShowPreview(static_cast<int>(nId - FIRST_PICTURE_BUTTON));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CGraphDlg::OnOK() {
  // Button 1427 gives picture 5. The element is not touched here, so the caller has to apply
  // m_nPicture.
  m_nPicture = static_cast<int>(m_nCurrentButton - FIRST_PICTURE_BUTTON);
  EndDialog(IDOK);
}
