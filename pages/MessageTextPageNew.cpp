// The message text page of the newer series: two character sets, their
// enable flags and ticker settings, switching between them, and OK.
#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "messagetext/MessageInsert.h"
#include "pages/MessageTextPage.h"
#include "shell/ChineseText.h"
#include "shell/core/TextClass.h"

namespace {

constexpr UINT IDC_SET1 = 1380, IDC_SET2 = 1381;
constexpr UINT IDC_ENABLE1 = 1232, IDC_ENABLE2 = 1233;
constexpr UINT IDC_TICKER_CHAR = 1382, IDC_TICKER_LINE = 1383;
// The ids skip 1235, so line k is looked up in this table, not computed from the first id.
// OnCommand repeats the four numbers as literals and has to follow any change here.
constexpr UINT IDC_LINES[4] = {1234, 1236, 1237, 1238};
constexpr UINT IDC_DETAILS = 1026;
constexpr UINT IDC_SCS = 1395, IDC_BAR = 1396, IDC_AI = 1394, IDC_ONOFF = 1398, IDC_TIME = 1399, IDC_AM = 1397,
               IDC_SCOPE = 1400, IDC_POINTER = 1401, IDC_GRAPH = 1402;
// The constructor copies this table into m_controlIds, from which the controls are moved on a
// resize; a control added to the template needs its id here too.
constexpr UINT kNewControls[] = {1371, 1266, 1355, 1353, 1118, 1068, 1356, 1380, 1381, 1232, 1233, 1357, 1382,
                                 1383, 1234, 1236, 1237, 1238, 1352, 1395, 1396, 1394, 1398, 1399, 1397, 1400,
                                 1401, 1402, 1123, 1121, 1354, 1120, 1423, 1122, 1124, 1025, 1026, 1126};

CString CharSetName(int nCode) {
  switch (nCode) {
    case 0: return u"Simplfied Chinese";
    case 1: return u"Traditional Chinese";
    default: return u"English,Spanish,...";
  }
}

}  // namespace

// Each set has its cells in m_strCells1 or m_strCells2 and its elements in a CS1 or CS2 store,
// while the grid and m_arLineWidgets hold a working copy of the set on display. SwitchCharSet and
// TakeGridIntoMembers write that copy back; until then the shown set's own cells and store can be
// out of date.
IMPLEMENT_DYNCREATE(CMessageTexts_New, CMessageTextPageBase)

void CMessageTexts_New::ShowCharSetNames() {
  const CFenraDoc* pDoc = Document();
  if (!pDoc) return;
  CString set1(u"Character set1:"), set2(u"Character set2:");
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    LookupChineseText(this, IDC_SET1, set1);
    LookupChineseText(this, IDC_SET2, set2);
  }
  SetDlgItemText(IDC_SET1, set1 + CharSetName(pDoc->m_nCharSet1));
  SetDlgItemText(IDC_SET2, set2 + CharSetName(pDoc->m_nCharSet2));
}

CMessageTexts_New::CMessageTexts_New() : CMessageTextPageBase(4596) {
  m_controlIds.assign(std::begin(kNewControls), std::end(kNewControls));
}

// The page owns the palette; a window still open is destroyed before its object is deleted.
CMessageTexts_New::~CMessageTexts_New() {
  if (m_pSpecialChars) {
    if (m_pSpecialChars->m_hWnd) m_pSpecialChars->DestroyWindow();
    delete m_pSpecialChars;
  }
}

// p needs room for 14 ints. The line flags alternate between the sets from index 5: k = 2 fills
// p[9] for set 1 and p[10] for set 2. SetSettings reads the same layout and must change with it.
void CMessageTexts_New::GetSettings(int* p) const {
  p[0] = m_nCharSet;
  p[1] = m_bCharSetEnabled[0];
  p[2] = m_bCharSetEnabled[1];
  p[3] = m_nTickerMode[0];
  p[4] = m_nTickerMode[1];
  for (int k = 0; k < 4; ++k) {
    p[5 + 2 * k] = m_bTickerLine[k][0];
    p[6 + 2 * k] = m_bTickerLine[k][1];
  }
  p[13] = m_bShowDetails;
}

void CMessageTexts_New::SetSettings(const int* p) {
  // Any value but 1 becomes 0; another number would match neither branch of OnCharSetRadio.
  m_nCharSet = p[0] == 1 ? 1 : 0;
  m_bCharSetEnabled[0] = p[1];
  m_bCharSetEnabled[1] = p[2];
  m_nTickerMode[0] = p[3];
  m_nTickerMode[1] = p[4];
  for (int k = 0; k < 4; ++k) {
    m_bTickerLine[k][0] = p[5 + 2 * k];
    m_bTickerLine[k][1] = p[6 + 2 * k];
  }
  m_bShowDetails = p[13];
}

void CMessageTexts_New::DoDataExchange(CDataExchange* pDX) {
  CMessageTextPageBase::DoDataExchange(pDX);
  // The set radio is exchanged first: when saving, j below must come from the new m_nCharSet, or
  // the ticker values would land in the other set's members.
  DDX_Radio(pDX, IDC_SET1, m_nCharSet);
  DDX_Check(pDX, IDC_ENABLE1, m_bCharSetEnabled[0]);
  DDX_Check(pDX, IDC_ENABLE2, m_bCharSetEnabled[1]);
  // The ticker controls show the set on display.
  const int j = m_nCharSet == 1 ? 1 : 0;
  DDX_Radio(pDX, IDC_TICKER_CHAR, m_nTickerMode[j]);
  for (int k = 0; k < 4; ++k) DDX_Check(pDX, static_cast<int>(IDC_LINES[k]), m_bTickerLine[k][j]);
  DDX_Check(pDX, IDC_DETAILS, m_bShowDetails);
}

BOOL CMessageTexts_New::OnInitDialog() {
  CMessageTextPageBase::OnInitDialog();
  m_Grid.m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
  // Must name the set whose cells are filled in next, since SwitchCharSet and OnOK decide from it
  // where the grid's contents go.
  m_Grid.m_nShownCharSet = m_nCharSet;
  FillGrid(&(m_nCharSet == 0 ? m_strCells1 : m_strCells2)[0][0], 25, TRUE);
  m_Grid.AutoSize();
  m_Grid.m_bSinkFocusHeaders = TRUE;
  m_Grid.m_bOutlineFocusCell = TRUE;
  m_Grid.m_bEnableSelection = TRUE;
  m_Grid.EnableDragRowMode(FALSE);
  m_Grid.SetFocusCell(1, 1);
  m_Grid.SetColumnWidth(0, 0);
  m_Grid.SetRowHeight(0, 0);
  m_Grid.ExpandToFit(FALSE);
  FillLists();
  if (CBlockMSGTEXT* pMsg = MessageBlock()) {
    // Both sets go into their stores, then the one whose radio is checked is copied again into the
    // working lists. Edits change the working lists, and OnOK carries them to the block.
    LoadWidgets(pMsg->m_aWidgets, m_Grid.m_arLineWidgetsCS1);
    LoadWidgets(pMsg->m_aWidgets2, m_Grid.m_arLineWidgetsCS2);
    for (int k = 0; k < GRID_LCD_LINES; ++k)
      CopyWidgetList(StoreOf(IsChecked(IDC_SET1) ? 0 : 1)[k], m_Grid.m_arLineWidgets[k]);
    m_Grid.Invalidate();
  }
  if (!m_bCharSetEnabled[0]) EnableControl(IDC_SET1, FALSE);
  else if (!m_bCharSetEnabled[1]) EnableControl(IDC_SET2, FALSE);
  ShowCharSetNames();
  SetDlgItemText(IDC_SCS, u"\u2103");
  SetDlgItemText(IDC_BAR, u"\u2584");
  RegisterMessagePictures();
  if (m_btnScope.SubclassDlgItem(IDC_SCOPE, this)) {
    m_btnScope.SetIcon(422);
    m_btnScope.SetFlat(FALSE, FALSE);
  }
  if (m_btnPointer.SubclassDlgItem(IDC_POINTER, this)) {
    m_btnPointer.SetIcon(420);
    m_btnPointer.SetFlat(FALSE, FALSE);
  }
  CreateTip();
  AddTips({1118, 1068, 1122, 1124, 1121, IDC_SCS, IDC_BAR, IDC_AI, IDC_ONOFF, IDC_TIME, IDC_AM, IDC_SCOPE, IDC_POINTER,
           IDC_GRAPH});
  return TRUE;
}

// The controls serve both sets, so nSet must be the set they show at the moment; the other number
// would overwrite that set's settings.
void CMessageTexts_New::ReadTickerControls(int nSet) {
  m_nTickerMode[nSet] = IsChecked(IDC_TICKER_CHAR) ? 0 : 1;
  for (int k = 0; k < 4; ++k) m_bTickerLine[k][nSet] = IsChecked(IDC_LINES[k]);
}

void CMessageTexts_New::ShowTickerControls(int nSet) {
  SetChecked(IDC_TICKER_CHAR, m_nTickerMode[nSet] == 0);
  SetChecked(IDC_TICKER_LINE, m_nTickerMode[nSet] != 0);
  for (int k = 0; k < 4; ++k) SetChecked(IDC_LINES[k], m_bTickerLine[k][nSet]);
}

// The set to leave comes from the grid's m_nShownCharSet, not from m_nCharSet, because
// OnCharSetRadio changes m_nCharSet after this call and OnEnableCharSet before it. The old set
// must be saved before the grid is refilled. With bClear its cells, ticker settings and elements
// are emptied instead.
void CMessageTexts_New::SwitchCharSet(BOOL bClear) {
  // The set being left (i) and the set being shown (1 - i).
  const int i = m_Grid.m_nShownCharSet == 1 ? 1 : 0;
  CString(&S)[5][25] = i == 0 ? m_strCells1 : m_strCells2;
  CString(&L)[5][25] = i == 0 ? m_strCells2 : m_strCells1;
  CObArray* W = StoreOf(i);
  CObArray* N = StoreOf(1 - i);
  m_Grid.StopEditing();
  for (int r = 0; r < m_Grid.GetRowCount() && r < 5; ++r)
    for (int c = 0; c < m_Grid.GetColumnCount() && c < 25; ++c) {
      S[r][c] = bClear ? CString() : m_Grid.GetItemText(r, c);
      // Also removes the old set's wide-character marks; the fill below just adds marks, so old
      // ones would stay on the new text.
      m_Grid.SetItemState(r, c, 0);
    }
  if (bClear) {
    m_nTickerMode[i] = 0;
    for (int k = 0; k < 4; ++k) m_bTickerLine[k][i] = FALSE;
  } else {
    ReadTickerControls(i);
  }
  // Reset before the working lists are cleared, so that it does not go on pointing at an element
  // removed from them.
  m_Grid.m_pFocusWidget = nullptr;
  for (int k = 0; k < GRID_LCD_LINES; ++k) {
    // The store is emptied before it takes the copies, and the working list is cleared last
    // because it is their source.
    ClearWidgetList(W[k]);
    if (!bClear) CopyWidgetList(m_Grid.m_arLineWidgets[k], W[k]);
    ClearWidgetList(m_Grid.m_arLineWidgets[k]);
  }
  for (int r = 0; r < m_Grid.GetRowCount() && r < 5; ++r)
    for (int c = 0; c < m_Grid.GetColumnCount() && c < 25; ++c) {
      if (!L[r][c].IsEmpty() && ClassifyTextChar(L[r][c][0]) == 1) {
        // A character of class 1 covers two cells: at column 5 it marks 5 as the left half and 6
        // as the right half. In the last column there is no neighbour to mark. The OR keeps a
        // right-half mark set while the column before was handled.
        m_Grid.SetItemState(r, c, m_Grid.GetItemState(r, c) | GCS_WIDE_LEFT);
        if (c + 1 < m_Grid.GetColumnCount()) m_Grid.SetItemState(r, c + 1, m_Grid.GetItemState(r, c + 1) | GCS_WIDE_RIGHT);
      }
      m_Grid.SetItemText(r, c, L[r][c]);
    }
  m_Grid.m_nShownCharSet = 1 - i;
  m_Grid.SetFocusCell(1, 1);
  m_Grid.SetSelectedRange(1, 1, 1, 1);
  // Takes the selected flag off again, so that cell (1, 1) has the focus without being selected.
  m_Grid.SetItemState(1, 1, m_Grid.GetItemState(1, 1) & ~GCS_SELECTED);
  ShowTickerControls(1 - i);
  for (int k = 0; k < GRID_LCD_LINES; ++k) CopyWidgetList(N[k], m_Grid.m_arLineWidgets[k]);
  m_Grid.Invalidate();
}

// m_nCharSet still holds the old set here, so a click on the radio already chosen matches neither
// branch and leaves the page unmodified.
void CMessageTexts_New::OnCharSetRadio(UINT nId) {
  if (nId == IDC_SET1 && m_nCharSet == 1) {
    SwitchCharSet(FALSE);
    m_nCharSet = 0;
  } else if (nId == IDC_SET2 && m_nCharSet == 0) {
    SwitchCharSet(FALSE);
    m_nCharSet = 1;
  } else {
    return;
  }
  SetModified(TRUE);
}

// The check box has already changed when this runs, so each refusal has to set the tick back.
// Disabling a set deletes its contents after a confirmation; enabling one makes its radio
// available without showing the set.
void CMessageTexts_New::OnEnableCharSet(UINT nId) {
  const int nSet = nId == IDC_ENABLE1 ? 0 : 1;
  const UINT nOther = nSet == 0 ? IDC_ENABLE2 : IDC_ENABLE1;
  const UINT nRadio = nSet == 0 ? IDC_SET1 : IDC_SET2;
  const UINT nOtherRadio = nSet == 0 ? IDC_SET2 : IDC_SET1;
  if (!IsChecked(nOther)) {
    // One set always stays enabled.
    SetChecked(nId, TRUE);
    return;
  }
  if (IsChecked(nId)) {
    m_bCharSetEnabled[nSet] = TRUE;
    EnableControl(nRadio, TRUE);
    SetModified(TRUE);
    return;
  }
  if (AfxMessageBox(AfxLoadUiString(7128), MB_YESNO) != IDYES) {
    SetChecked(nId, TRUE);
    return;
  }
  m_bCharSetEnabled[nSet] = FALSE;
  if (m_nCharSet == nSet) {
    SetChecked(nRadio, FALSE);
    SetChecked(nOtherRadio, TRUE);
    // Disabling set 1 while it is shown makes m_nCharSet 1, but the grid still reports 0, so the
    // call below clears set 1 and shows set 2.
    m_nCharSet = 1 - nSet;
    SwitchCharSet(TRUE);
  } else {
    // The deleted set is not on display: its saved copy goes.
    CString(&S)[5][25] = nSet == 0 ? m_strCells1 : m_strCells2;
    for (auto& row : S)
      for (CString& cell : row) cell.Empty();
    m_nTickerMode[nSet] = 0;
    for (int k = 0; k < 4; ++k) m_bTickerLine[k][nSet] = FALSE;
    for (int k = 0; k < GRID_LCD_LINES; ++k) ClearWidgetList(StoreOf(nSet)[k]);
  }
  EnableControl(nRadio, FALSE);
  SetModified(TRUE);
}

// Updates the page's members and leaves the block's own lists alone, unlike OnOK. Without a window
// the grid holds nothing to take.
void CMessageTexts_New::TakeGridIntoMembers() {
  if (!m_hWnd) return;
  const int j = m_Grid.m_nShownCharSet == 1 ? 1 : 0;
  ReadGrid(&(j == 0 ? m_strCells1 : m_strCells2)[0][0], 25, m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
  for (int k = 0; k < GRID_LCD_LINES; ++k) {
    ClearWidgetList(StoreOf(j)[k]);
    CopyWidgetList(m_Grid.m_arLineWidgets[k], StoreOf(j)[k]);
  }
  ReadTickerControls(j);
}

// Without a window the grid was not loaded from the block, and storing it would replace the
// block's elements. Editing ends and unplaced elements are dropped before anything is read.
void CMessageTexts_New::OnOK() {
  if (!m_hWnd) return;
  m_Grid.StopEditing();
  DropUnplacedWidgets();
  const int j = m_Grid.m_nShownCharSet == 1 ? 1 : 0;
  ReadGrid(&(j == 0 ? m_strCells1 : m_strCells2)[0][0], 25, m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
  if (CBlockMSGTEXT* pMsg = MessageBlock()) {
    // The shown set is stored from the working lists, the other from its store: with j = 1 the
    // working lists go to m_aWidgets2 and the CS1 store to m_aWidgets.
    StoreWidgets(m_Grid.m_arLineWidgets, j == 0 ? pMsg->m_aWidgets : pMsg->m_aWidgets2);
    StoreWidgets(StoreOf(1 - j), j == 0 ? pMsg->m_aWidgets2 : pMsg->m_aWidgets);
  }
  ReadTickerControls(j);
  CBlockPage::OnOK();
}

// The palette's rectangle and pMsg->pt are both screen coordinates, so they compare directly. The
// press is still passed on to the base class.
BOOL CMessageTexts_New::PreTranslateMessage(MSG* pMsg) {
  // A press anywhere on the page but on the palette closes it.
  if ((pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN) && m_pSpecialChars) {
    CRect rcPalette;
    if (m_pSpecialChars->m_hWnd) m_pSpecialChars->GetWindowRect(&rcPalette);
    if (!rcPalette.PtInRect(pMsg->pt)) CloseSpecialChars(0);
  }
  return CMessageTextPageBase::PreTranslateMessage(pMsg);
}

BOOL CMessageTexts_New::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  if (nCode == BN_CLICKED) {
    switch (nId) {
      case IDC_SET1:
      case IDC_SET2: OnCharSetRadio(nId); return TRUE;
      case IDC_ENABLE1:
      case IDC_ENABLE2: OnEnableCharSet(nId); return TRUE;
      case IDC_TICKER_CHAR:
      case IDC_TICKER_LINE:
      case 1234:
      case 1236:
      case 1237:
      case 1238:
      // Ticker clicks just mark the page as changed; ReadTickerControls fetches their state on a
      // set switch, Apply or OK.
      case IDC_DETAILS: SetModified(TRUE); return TRUE;
      case IDC_SCS: OnInsertSpecialChar(); return TRUE;
      case IDC_BAR: OnInsertGraphic(WIDGET_BAR); return TRUE;
      case IDC_SCOPE: OnInsertGraphic(WIDGET_SCOPE); return TRUE;
      case IDC_POINTER: OnInsertGraphic(WIDGET_POINTER); return TRUE;
      case IDC_AI: OnInsertAI(); return TRUE;
      case IDC_AM: OnInsertAM(); return TRUE;
      case IDC_ONOFF: OnInsertStatusName(); return TRUE;
      case IDC_TIME: OnInsertScaleTime(); return TRUE;
      case IDC_GRAPH: OnInsertGraph(); return TRUE;
      default: break;
    }
  }
  return CMessageTextPageBase::OnCommand(wParam, lParam);
}
