/*
 * Builds the tabs of a block's property sheet and carries their values to the view. The
 * constructor fixes the mode from the view's simulation state and adds the pages; OnInitDialog
 * then sets sizes, buttons and texts, in an order where later steps measure or overwrite what
 * earlier ones set. During simulation the buttons go through HandleModelessButton to OnApplyNow,
 * which checks the active page, sends the record and asks for an undo snapshot, while
 * ShowCurrentValue feeds live text to the page in front. A simulation sheet deletes itself when
 * its window goes, so nothing may use it after DestroyWindow.
 */
#include "pages/AllPropertySheet.h"

#include "blocks/EvalValue.h"
#include "editor/FenraView.h"
#include "pages/BlockPage.h"
#include "pages/FamilyTable.h"
#include "pages/MessageTextPage.h"
#include "pages/PageExchange.h"
#include "pages/WeeklyPage.h"
#include "pages/core/SheetRules.h"
#include "shell/BlockHelp.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

IMPLEMENT_DYNAMIC(CAllPropertySheet, CPropertySheet)

namespace {

// The height the modeless sheet gets back for its button row.
constexpr int kButtonRowHeight = 29;
// SetEnglishSheetButtons pairs these ids by position with its four texts, so a change of order or
// length here must be made there too.
const UINT kSheetButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};

// The text the map holds for a key, without a menu's accelerator and
// mnemonic ("仿真(&S)\tF3" gives "仿真").
CString MapTitle(WORD nKey) {
  CString s;
  if (!g_mapChineseText.Lookup(nKey, s)) return CString();
  int nCut = s.Find(u'\t');
  if (nCut >= 0) s = s.Left(nCut);
  nCut = s.Find(u"(&");
  if (nCut >= 0) s = s.Left(nCut);
  return s;
}

// The labels, boxes and buttons that family pages share, by their English
// text, with the key of the Chinese table that translates that very text. A
// family page's control still showing one of these texts once the page has
// set its own takes the table's text: the pages that set none of their own
// (block name, protection and retentivity boxes, reference buttons, the
// analog pages' sensor and range groups, ...) speak Chinese as the others do.
struct SharedText {
  const char16_t* pszEnglish;
  WORD nKey;
};
const SharedText kSharedTexts[] = {
    {u"Block name", 1371},      {u"Protection Active", 1025},
    {u"Retentivity", 1024},     {u"Reference", 1546},
    {u"Sensor", 1295},          {u"Measurement Range", 1083},
    {u"Minimum", 1104},         {u"Maximum", 1105},
    {u"Parameter", 1084},       {u"Gain", 1106},
    {u"Offset", 1107},          {u"Threshold", 1091},
    {u"Block", 1119},           {u"Count", 1358},
    {u"Speed", 1326},           {u"Mask", 1330},
    {u"Amplification", 1351},   {u"Minutes(m:s)", 171},
    {u"Set analog outputs value range type", 1369},
    {u"Decimals in the Message text", 48002},
    {u"Number of samples", 45822}, {u"Base", 45823},
};

// Takes the control ids from the page's dialog template and compares each control's present text
// as a whole with the table: "Gain" is replaced, "Gain:" is not.
void TranslateSharedTexts(CPropertyPage* pPage) {
  if (g_nUILanguage != UI_LANGUAGE_CHINESE) return;
  const CDlgTemplate* pTemplate = AfxGetResources().FindDialog(pPage->GetTemplateID());
  if (!pTemplate) return;
  for (const CDlgItemTemplate& item : pTemplate->items) {
    // Labels without an id of their own carry -1, seen as 0xFFFF or 0xFFFFFFFF. GetDlgItem could
    // not tell them apart, so they are passed over.
    const bool bNamed = item.id != 0 && item.id != 0xFFFF && item.id != 0xFFFFFFFF;
    CWnd* pControl = bNamed ? pPage->GetDlgItem(static_cast<int>(item.id)) : nullptr;
    if (!pControl) continue;
    const CString strText = pControl->GetWindowText();
    for (const SharedText& t : kSharedTexts) {
      CString zh;
      if (strText == t.pszEnglish && g_mapChineseText.Lookup(t.nKey, zh)) {
        pControl->SetWindowText(zh);
        break;
      }
    }
  }
}

}  // namespace

void RestoreModelessButtonRow(CPropertySheet& sheet) {
  CRect rc;
  sheet.GetClientRect(&rc);
  sheet.SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height() + kButtonRowHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (UINT nID : kSheetButtons)
    if (CWnd* p = sheet.GetDlgItem(static_cast<int>(nID))) {
      p->ShowWindow(SW_SHOW);
      if (nID != ID_APPLY_NOW) p->EnableWindow(TRUE);
    }
}

void SetEnglishSheetButtons(CPropertySheet& sheet) {
  const char16_t* const kTexts[] = {u"OK", u"Cancel", u"Apply", u"Help"};
  for (int i = 0; i < 4; ++i)
    if (CWnd* p = sheet.GetDlgItem(static_cast<int>(kSheetButtons[i]))) p->SetWindowText(kTexts[i]);
}

// A sheet may delete itself during DestroyWindow, as CAllPropertySheet does, so each closing case
// returns at once without touching it again. OK applies first, while the pages still have their
// windows.
BOOL HandleModelessButton(CPropertySheet& sheet, UINT nID, const std::function<void()>& apply) {
  switch (nID) {
    case IDOK:
      apply();
      sheet.DestroyWindow();
      return TRUE;
    case IDCANCEL:
      sheet.DestroyWindow();
      return TRUE;
    case ID_APPLY_NOW:
      apply();
      return TRUE;
    default: return FALSE;
  }
}

BEGIN_MESSAGE_MAP(CAllPropertySheet, CPropertySheet)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CAllPropertySheet::CAllPropertySheet(int nType, const char16_t* pszCaption, CFenraView* pView, UINT iSelectPage)
    : CPropertySheet(pszCaption, pView, iSelectPage), m_pView(pView), m_nBlockType(nType) {
  m_bSimulationSheet = pView && pView->IsSimulating();
  m_psh.dwFlags |= PSH_HASHELP;
  if (!m_bSimulationSheet) m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_pFamilyPage = NewFamilyPage(nType, pView ? pView->GetDocument() : nullptr);
  if (m_pFamilyPage) {
    m_pFamilyPage->m_nBlockType = nType;
    AddPage(m_pFamilyPage);
  }
  // The order of the AddPage calls is the tab order that iSelectPage counts in. For the weekly
  // timer General is 0, the cams are 1 to 3 and the comment page is 4; for another type with a
  // family page the comment page is 1.
  if (auto* pGeneral = dynamic_cast<CWeeklyGeneral*>(m_pFamilyPage)) {
    for (int i = 0; i < 3; ++i) {
      m_pCamPage[i] = new CWeeklyCams1;
      m_pCamPage[i]->m_nBlockType = nType;
      m_pCamPage[i]->m_pGeneral = pGeneral;
      pGeneral->m_pCams[i] = m_pCamPage[i];
      AddPage(m_pCamPage[i]);
    }
  }
  AddPage(&m_pageComment);
  if (sheetrules::HasSimulationPage(nType)) {
    m_pSimulationPage = new CSimulation;
    m_pSimulationPage->m_nBlockType = nType;
    AddPage(m_pSimulationPage);
  }
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    auto setTitle = [](CPropertyPage* pPage, CString& strTitle, WORD nKey) {
      strTitle = MapTitle(nKey);
      if (strTitle.IsEmpty()) return;
      // pszTitle holds a pointer, not a copy, so the text has to live in a member string that
      // lasts as long as the sheet.
      pPage->m_psp.pszTitle = strTitle.GetString();
      pPage->m_psp.dwFlags |= PSP_USETITLE;
    };
    if (m_pFamilyPage) setTitle(m_pFamilyPage, m_strTitles[0], m_pCamPage[0] ? 175 : 1423);
    const WORD kCamKeys[3] = {146, 148, 149};
    for (int i = 0; i < 3; ++i)
      if (m_pCamPage[i]) setTitle(m_pCamPage[i], m_strCamTitles[i], kCamKeys[i]);
    setTitle(&m_pageComment, m_strTitles[1], 170);
    if (m_pSimulationPage) setTitle(m_pSimulationPage, m_strTitles[2], 32802);
  }
}

CAllPropertySheet::~CAllPropertySheet() {
  if (m_hWnd) DestroyWindow();
  delete m_pFamilyPage;
  delete m_pSimulationPage;
  for (CWeeklyCams1* pCam : m_pCamPage) delete pCam;
}

BOOL CAllPropertySheet::OnInitDialog() {
  const BOOL bResult = CPropertySheet::OnInitDialog();
  if (m_bSimulationSheet) {
    RestoreModelessButtonRow(*this);
    if (m_pFamilyPage) GrowForValueBox(sheetrules::CurrentValueBoxHeight(m_nBlockType));
  }
  SetEnglishSheetButtons(*this);
  // Measured after GrowForValueBox, so that the comment and simulation pages get the enlarged
  // size. The family page may have no window yet when the sheet opens on another tab; the other
  // pages then take no size from it.
  if (m_pFamilyPage && m_pFamilyPage->m_hWnd) {
    CRect rcFamily;
    m_pFamilyPage->GetWindowRect(&rcFamily);
    m_pageComment.m_rcSize = rcFamily;
    if (m_pSimulationPage) m_pSimulationPage->m_rcPlace = rcFamily;
  }
  if (m_pFamilyPage && m_pFamilyPage->m_hWnd) {
    m_pFamilyPage->TranslateControls();
    TranslateSharedTexts(m_pFamilyPage);
  }
  if (dynamic_cast<CMessageTexts_New*>(m_pFamilyPage)) {
    CClientDC dc(this);
    StackSheetButtons(*this, dc.GetDeviceCaps(VERTRES));
  }
  if (g_nUILanguage == UI_LANGUAGE_CHINESE)
    for (UINT nID : kSheetButtons) TranslateControl(this, nID, static_cast<WORD>(nID));
  return bResult;
}

// Sheet, tab control, page rectangle and family page all become nHeight taller, and the buttons
// move down by as much: with nHeight 40, a button at top 300 goes to 340. Zero or less changes
// nothing and leaves GetPageGrowth at 0. The growth is stored, not summed, so it is right for one
// call per sheet.
void CAllPropertySheet::GrowForValueBox(int nHeight) {
  if (nHeight <= 0) return;
  CRect rc;
  GetClientRect(&rc);
  SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height() + nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* pTab = GetTabControl()) {
    CRect rcTab;
    pTab->GetClientRect(&rcTab);
    pTab->SetWindowPos(nullptr, 0, 0, rcTab.Width(), rcTab.Height() + nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_rcPage.bottom += nHeight;
  if (m_pFamilyPage && m_pFamilyPage->m_hWnd) {
    CRect rcPage;
    m_pFamilyPage->GetClientRect(&rcPage);
    m_pFamilyPage->SetWindowPos(nullptr, 0, 0, rcPage.Width(), rcPage.Height() + nHeight,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (UINT nID : kSheetButtons) {
    CWnd* p = GetDlgItem(static_cast<int>(nID));
    if (!p) continue;
    CRect rcButton;
    p->GetWindowRect(&rcButton);
    ScreenToClient(&rcButton);
    p->MoveWindow(rcButton.left, rcButton.top + nHeight, rcButton.Width(), rcButton.Height());
  }
  m_nPageGrowth = nHeight;
}

BOOL CAllPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nID == IDHELP && nCode == BN_CLICKED) {
    OnHelp();
    return TRUE;
  }
  // An edit sheet leaves its other commands to the base class. A simulation sheet handles its
  // buttons here and passes the rest to CDialog, skipping CPropertySheet's handling. Once
  // HandleModelessButton returns TRUE the sheet may be deleted, so no member may be touched.
  if (!m_bSimulationSheet) return CPropertySheet::OnCommand(wParam, lParam);
  if (nCode == BN_CLICKED && HandleModelessButton(*this, nID, [this] { OnApplyNow(); })) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CAllPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (m_bSimulationSheet && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    DestroyWindow();
    return TRUE;
  }
  return CPropertySheet::PreTranslateMessage(pMsg);
}

void CAllPropertySheet::PostNcDestroy() {
  CPropertySheet::PostNcDestroy();
  // Only the modeless simulation sheet deletes itself; a modal one is left to its creator. The
  // view is told first, while the pointer is still valid.
  if (!m_bSimulationSheet || !m_bModeless) return;
  if (m_pView) m_pView->RemoveBlockSheet(this);
  delete this;
}

void CAllPropertySheet::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  Default();
  // pWndOther can be null, as when the user returns from another application; the analog value
  // window then stays open.
  if (m_bSimulationSheet && nState != WA_INACTIVE && pWndOther && m_pView) m_pView->CloseAnalogValueWindow();
}

void CAllPropertySheet::OnHelp() {
  ShowBlockTypeHelp(m_nBlockType);
}

// FALSE means that the page in front does not show the value, such as the comment page or the
// weekly timer's General page. TRUE also covers cases where nothing is painted: the text is
// unchanged, or FormatCurrentValueText fails and the old text stays.
BOOL CAllPropertySheet::ShowCurrentValue(CBlockObj* pBlock) {
  CPropertyPage* pActive = GetActivePage();
  if (!m_hWnd || !pActive) return FALSE;
  // The family page shows the box; the weekly timer's cam pages do instead.
  CBlockPage* pPage = nullptr;
  if (pActive == m_pFamilyPage && !m_pCamPage[0]) pPage = m_pFamilyPage;
  for (CWeeklyCams1* pCam : m_pCamPage)
    if (pCam && pActive == pCam) pPage = pCam;
  if (!pPage) return FALSE;
  CString strText;
  if (sheetrules::ShowsTimeText(m_nBlockType)) pBlock->FormatTime(m_pView, strText);
  else if (sheetrules::ShowsBlockValueText(m_nBlockType)) strText = pBlock->m_strValueText;
  else if (!valueblock::FormatCurrentValueText(pBlock, strText)) return TRUE;
  if (strText == pPage->m_strCurValue) return TRUE;  // painted only when it changed
  pPage->m_strCurValue = strText;
  pPage->ShowCurrentValue(strText);
  return TRUE;
}

void CAllPropertySheet::OnApplyNow() {
  CPropertyPage* pActive = GetActivePage();
  if (pActive && pActive->m_hWnd && !pActive->UpdateData(TRUE)) return;
  // The program as this sheet's last Apply left it: one digest per Apply.
  const ULONGLONG nBefore = m_pView ? m_pView->ProgramDigestForUndo(m_nAppliedDigest) : 0;
  // The digest is taken before the record goes to the view, because sending it can change the
  // program. SaveUndoSnapshotIfChanged gets that earlier digest at the end, and its result becomes
  // the starting point of the next Apply.
  if (m_pView) {
    m_pView->CloseAnalogValueWindow();
    SendPageRecord(*this);
  }
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* pPage = GetPage(i); pPage && pPage->m_hWnd) pPage->SetModified(FALSE);
  if (m_pSimulationPage) m_pSimulationPage->m_bValueEdited = FALSE;
  // Clearing the marks greys out Apply, which held the focus if it was clicked, so the focus goes
  // back to the page.
  if (pActive && pActive->m_hWnd) pActive->SetFocus();
  if (m_pView) m_nAppliedDigest = m_pView->SaveUndoSnapshotIfChanged(nBefore);
}
