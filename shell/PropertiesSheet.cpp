// The program properties sheet, its helpers and the General, Comment,
// Parameter and Protect pages.
#include "shell/PropertiesSheet.h"

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "shell/AQOutputDialogs.h"
#include "shell/ChineseText.h"

namespace {
// Longest text, in characters, that the nine General fields accept.
constexpr int kTextMax = 60;
// Null means that no document was named, so GetPropertiesDocument falls back to the active one.
CFenraDoc* g_pPropertiesDoc = nullptr;
}  // namespace

const char16_t* const g_strComPageTitles[3] = {u"COM0", u"COM1", u"COM2"};

// Looks the document up anew on each call and keeps no copy. The Parameter page treats a null
// result as "no document" wherever it calls this.
CFenraDoc* GetPropertiesDocument() { return g_pPropertiesDoc ? g_pPropertiesDoc : GetActiveDocument(); }
void SetPropertiesDocument(CFenraDoc* pDoc) { g_pPropertiesDoc = pDoc; }

// ---- pages with hints ---------------------------------------------------------------

CHintPropertyPage::CHintPropertyPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) { m_psp.dwFlags |= PSP_HASHELP; }

BOOL CHintPropertyPage::PreTranslateMessage(MSG* pMsg) {
  // The balloon gets the message before the base class, which may consume it as a dialog key and
  // end its dispatch.
  m_balloon.RelayEvent(pMsg);
  return CPropertyPage::PreTranslateMessage(pMsg);
}

void CHintPropertyPage::TranslateControls(std::initializer_list<int> ids) {
  // In other languages the texts of the dialog template stay as they are.
  if (g_nUILanguage != UI_LANGUAGE_CHINESE) return;
  for (int id : ids) {
    CString zh;
    // The control ID is also the key into the text map. An ID without a control or without an
    // entry is skipped, so one list may name controls that a page lacks.
    if (GetDlgItem(id) && LookupChineseText(this, static_cast<WORD>(id), zh)) SetDlgItemText(id, zh);
  }
}

void CHintPropertyPage::ShowControls(std::initializer_list<int> ids, BOOL bShow) {
  for (int id : ids)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// ---- General --------------------------------------------------------------------------

CGeneral::CGeneral() : CHintPropertyPage(IDD_PROP_GENERAL) {}

void CGeneral::DoDataExchange(CDataExchange* pDX) {
  // Pairs each edit control with its member, so that one loop gives all of them the same exchange
  // and length limit.
  const std::pair<int, CString*> texts[] = {{1040, &m_strCreator},  {1174, &m_strProjectName},
                                            {1175, &m_strInstallationName}, {1043, &m_strCustomer},
                                            {1044, &m_strDiagramNo}, {1045, &m_strChecked},
                                            {1047, &m_strVersion[0]}, {1048, &m_strVersion[1]},
                                            {1049, &m_strVersion[2]}};
  for (const auto& [id, text] : texts) {
    DDX_Text(pDX, id, *text);
    // Must directly follow the DDX_Text of the same field: on failure MFC puts the focus on the
    // control that was exchanged last.
    DDV_MaxChars(pDX, *text, kTextMax);
  }
  DDX_Check(pDX, 1215, m_bShowAtNewFile);
}

BOOL CGeneral::OnInitDialog() {
  CHintPropertyPage::OnInitDialog();
  m_balloon.Create(this);
  TranslateControls({1362, 1363, 1364, 1365, 1366, 1367, 1177});
  // This check box has a text key, 182, that differs from its control ID, so TranslateControls
  // cannot serve it. Without an entry the present text is kept.
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) SetDlgItemText(1215, ChineseTextOr(182, GetDlgItemText(1215)));
  return TRUE;
}

// ---- Parameter --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CParameter, CHintPropertyPage)
  ON_EN_CHANGE(1023, &CParameter::OnCurrentPasswordChange)
  ON_EN_CHANGE(1025, &CParameter::OnNewPasswordChange)
  ON_EN_CHANGE(1026, &CParameter::OnRepeatPasswordChange)
  ON_EN_CHANGE(1024, &CParameter::OnProgramNameChange)
  ON_BN_CLICKED(1232, &CParameter::OnKeepValues)
  ON_BN_CLICKED(1235, &CParameter::OnFixedValues)
  ON_BN_CLICKED(1234, &CParameter::OnRangeTypes)
END_MESSAGE_MAP()

CParameter::CParameter() : CHintPropertyPage(IDD_PROP_PARAMETER) {}

void CParameter::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, 1208, m_nRedundancyMode);
  DDX_Text(pDX, 1041, m_nSyncTime);
  DDV_MinMaxUInt(pDX, m_nSyncTime, SYNC_TIME_MIN, SYNC_TIME_MAX);
  DDX_Text(pDX, 1023, m_strPassword);
  DDX_Text(pDX, 1024, m_strProgramName);
  DDV_MaxChars(pDX, m_strProgramName, PROGRAM_NAME_MAX);
  DDX_Text(pDX, 1025, m_strNewPassword);
  DDX_Text(pDX, 1026, m_strRepeatPassword);
  DDX_CBIndex(pDX, 1457, m_nAIRangeType[0]);
  DDX_CBIndex(pDX, 1458, m_nAIRangeType[1]);
  // The password check below belongs to leaving the page; filling the controls ends here.
  if (!pDX->m_bSaveAndValidate) return;
  const CFenraDoc* doc = GetPropertiesDocument();
  // Compares the three fields as typed with the document's password, or with an empty one when
  // there is no document. Zero means the entry is accepted; any other result is the ID of the
  // message to show, and Fail then ends the exchange and keeps the page open.
  UINT id = CheckPasswordEntry(GetDlgItemText(1023), GetDlgItemText(1025), GetDlgItemText(1026),
                               doc ? doc->m_strPassword : CString());
  if (id) {
    AfxMessageBox(UiString(id), MB_ICONSTOP);
    pDX->Fail();
  }
}

BOOL CParameter::OnInitDialog() {
  // The combos' items before the base handler shows the members.
  if (auto* c = static_cast<CComboBox*>(GetDlgItem(1208)))
    for (const char16_t* s : {u"None", u"Master", u"Slave"}) c->AddString(s);
  for (int id : {1457, 1458})
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(id)))
      for (const char16_t* s : {u"0-20 mA / 0-10V", u"4-20 mA"}) c->AddString(s);
  // The base handler writes the members into the edits, which raises EN_CHANGE. The flag makes the
  // change handlers ignore these writes until the page is set up.
  m_bFiltering = TRUE;
  CHintPropertyPage::OnInitDialog();
  const CFenraDoc* doc = GetPropertiesDocument();
  // Without a document the global hardware code decides which generation's controls are shown.
  const BOOL bNewer = doc ? doc->IsNewerSeries() : IsNewerSeries(g_wHardwareCode);
  // Kept for OnOK, which may store the check box state only if the box was offered.
  m_bAnalogShown = bNewer;
  ShowControls({1190, 1232, 1235, 1196, 1234}, bNewer);
  if (auto* keep = static_cast<CButton*>(GetDlgItem(1232)); keep && bNewer && doc) {
    keep->SetCheck(doc->m_bKeepAnalogOutputs ? BST_CHECKED : BST_UNCHECKED);
    // Fixed values apply only when outputs are not kept, so the two controls exclude each other
    // here as in OnKeepValues.
    if (CWnd* fixed = GetDlgItem(1235)) fixed->EnableWindow(!doc->m_bKeepAnalogOutputs);
  }
  ShowControls({1197, 1194, 1457, 1195, 1458}, bNewer);
  for (int id : {1023, 1025, 1026})
    if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->LimitText(PASSWORD_MAX);
  if (auto* e = static_cast<CEdit*>(GetDlgItem(1024))) e->LimitText(PROGRAM_NAME_MAX);
  // Blanks the field that the base handler has just filled. m_strPassword itself still holds the
  // loaded password, which the next line relies on.
  SetDlgItemText(1023, u"");
  const BOOL bHasPassword = !m_strPassword.IsEmpty();
  // Without a password there is no current one to enter, so the field and control 1128 are
  // disabled.
  for (int id : {1128, 1023})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bHasPassword);
  m_bFiltering = FALSE;
  m_balloon.Create(this);
  m_balloon.AddTool(GetDlgItem(1025), u"Letters form A to Z.");
  m_balloon.AddTool(GetDlgItem(1026), u"Letters form A to Z.");
  const CString syncHint = RangeHint(SYNC_TIME_MIN, SYNC_TIME_MAX);
  m_balloon.AddTool(GetDlgItem(1041), syncHint);
  // 1190 and 1194 are keyed to the Protect page's texts (temperature group,
  // "High"): this page's own texts replace them.
  TranslateControls({1368, 1127, 1128, 1129, 1130, 1191, 1192, 1193, 1131, 1190, 1232, 1235, 1196, 1234, 1197, 1194});
  return TRUE;
}

// Shared by the three password edits. The text is raised to capitals, filtered, and written back
// only if it differs from what was typed. If the filter accepts all letters, "abc" becomes "ABC"
// with no message, since the message depends on the cut flag alone.
void CParameter::OnPasswordChange(int nID) {
  if (m_bFiltering) return;
  CString text = GetDlgItemText(nID), upper = text;
  upper.MakeUpper();
  BOOL cut = FALSE;
  CString kept = FilterPasswordText(upper, &cut);
  if (kept == text) return;
  // SetDlgItemText raises EN_CHANGE again before it returns; the flag stops that nested call.
  m_bFiltering = TRUE;
  SetDlgItemText(nID, kept);
  // Replacing the text moves the caret to the start, so it is put back at the end for further
  // typing.
  if (auto* e = static_cast<CEdit*>(GetDlgItem(nID))) e->SetSel(kept.GetLength(), kept.GetLength());
  m_bFiltering = FALSE;
  if (cut) AfxMessageBox(UiString(IDS_PASSWORD_CAPITALS), MB_ICONINFORMATION);
}

// Works as OnPasswordChange does, but with the filter and message for program names.
void CParameter::OnProgramNameChange() {
  if (m_bFiltering) return;
  CString text = GetDlgItemText(1024), upper = text;
  upper.MakeUpper();
  BOOL cut = FALSE;
  CString kept = FilterProgramNameText(upper, &cut);
  if (kept == text) return;
  m_bFiltering = TRUE;
  SetDlgItemText(1024, kept);
  if (auto* e = static_cast<CEdit*>(GetDlgItem(1024))) e->SetSel(kept.GetLength(), kept.GetLength());
  m_bFiltering = FALSE;
  if (cut) AfxMessageBox(UiString(IDS_NAME_LETTERS_DIGITS), MB_ICONINFORMATION);
}

void CParameter::OnKeepValues() {
  auto* keep = static_cast<CButton*>(GetDlgItem(1232));
  // Follows the box at once, before anything is stored. If the box does not exist, the fixed
  // values button is disabled.
  if (CWnd* fixed = GetDlgItem(1235)) fixed->EnableWindow(keep && keep->GetCheck() != BST_CHECKED);
}

void CParameter::OnFixedValues() {
  CFixedValueDlg dlg(nullptr);
  dlg.DoModal();
}

void CParameter::OnRangeTypes() {
  CRangeTypeDlg dlg(nullptr);
  dlg.DoModal();
}

void CParameter::OnOK() {
  // Both texts are read first because the new password field is emptied further down.
  const CString current = GetDlgItemText(1023), newText = GetDlgItemText(1025);
  CFenraDoc* doc = GetPropertiesDocument();
  if (doc) {
    auto* keep = static_cast<CButton*>(GetDlgItem(1232));
    // This flag goes straight into the document and is not part of the values that SavePages
    // returns. It becomes FALSE when the analog controls were hidden, whatever the box holds.
    doc->m_bKeepAnalogOutputs = keep && m_bAnalogShown && keep->GetCheck() == BST_CHECKED;
    // Replaces the typed current password, which the exchange left in the member, with the one
    // that is to remain. SavePages later hands this member out.
    m_strPassword = ResultingPassword(current, newText, doc->m_strPassword);
  }
  SetDlgItemText(1025, u"");
  SetDlgItemText(1026, u"");
  CHintPropertyPage::OnOK();
}

// ---- Protect ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CProtect, CHintPropertyPage)
  ON_CONTROL(EN_UPDATE, 1278, &CProtect::OnHighUpdate)
  ON_CONTROL(EN_UPDATE, 1279, &CProtect::OnLowUpdate)
END_MESSAGE_MAP()

CProtect::CProtect() : CHintPropertyPage(IDD_PROP_PROTECT) {}

void CProtect::DoDataExchange(CDataExchange* pDX) {
  // A control may be subclassed only once, while the exchange runs repeatedly. The edits must also
  // be attached before GetInt is called on them below.
  if (!m_bSubclassed) {
    DDX_Control(pDX, 1279, m_editLow);
    DDX_Control(pDX, 1278, m_editHigh);
    m_bSubclassed = TRUE;
  }
  DDX_Text(pDX, 1278, m_nTempHigh);
  DDX_Text(pDX, 1279, m_nTempLow);
  DDX_Check(pDX, 1375, m_bCopyProtect);
  // Equal limits pass; a high of 20 with a low of 30 is refused.
  if (m_editHigh.GetInt() < m_editLow.GetInt()) {
    AfxMessageBox(UiString(IDS_TEMPERATURE_HIGH_BELOW_LOW), MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

void CProtect::ClampEdit(CIntNumberEdit& edit) {
  // Until the first exchange has attached the edit, it has no window to read or write.
  if (!edit.m_hWnd) return;
  const double v = edit.GetDouble();
  // Writing the limit raises EN_UPDATE again, but the value then equals the limit and nothing more
  // is written. Values in range are left alone, so typing is not disturbed.
  if (v > TEMPERATURE_MAX) edit.SetWindowText(CString::Formatted(u"%d", TEMPERATURE_MAX));
  else if (v < TEMPERATURE_MIN) edit.SetWindowText(CString::Formatted(u"%d", TEMPERATURE_MIN));
}

BOOL CProtect::OnInitDialog() {
  CHintPropertyPage::OnInitDialog();
  m_balloon.Create(this);
  const CString hint = RangeHint(TEMPERATURE_MIN, TEMPERATURE_MAX);
  m_balloon.AddTool(GetDlgItem(1278), hint);
  m_balloon.AddTool(GetDlgItem(1279), hint);
  TranslateControls({1368, 1375, 1190, 1194, 1195});
  return TRUE;
}

// ---- the sheet ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertiesPropSh, CPropertySheet)
  ON_BN_CLICKED(IDHELP, &CPropertiesPropSh::OnHelpButton)
END_MESSAGE_MAP()

CPropertiesPropSh::CPropertiesPropSh(const char16_t* caption, CWnd* pParent, UINT selectPage)
    : CPropertySheet(caption, pParent, selectPage) {
  // The sheet has no Apply button, so changes are confirmed with OK.
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  const bool zh = g_nUILanguage == UI_LANGUAGE_CHINESE;
  // Static storage keeps the character pointers valid for as long as a page may use them. The next
  // sheet constructed overwrites the same nine strings.
  static CString titles[9];   // the pages keep pointers to their titles
  auto title = [&](CPropertyPage& page, int slot, WORD key, const char16_t* english) {
    titles[slot] = zh ? ChineseTextOr(key, english) : CString(english);
    // In English the first four pages keep the captions of their templates. Slots from 4 on are
    // always set; the COM pages, for instance, need different titles.
    if (zh || slot >= 4) {
      page.m_psp.dwFlags |= PSP_USETITLE;
      page.m_psp.pszTitle = titles[slot].GetString();
    }
  };
  title(m_pageGeneral, 0, 175, u"General");
  title(m_pageComment, 1, 170, u"Comment");
  title(m_pageParameter, 2, 1423, u"Parameter");
  title(m_pageProtect, 3, 176, u"Protect");
  // For i = 1 this fills slot 5 with text 178, or with "COM1" when there is none.
  for (int i = 0; i < 3; ++i) title(m_pageCom[i], 4 + i, static_cast<WORD>(177 + i), g_strComPageTitles[i]);
  title(m_pageLcd, 7, 181, u"LCD Setting");
  title(m_pageHardware, 8, 180, u"Hardware");
  // The order of these calls gives the page indexes that selectPage refers to: General is 0, COM0
  // is 4 and Hardware is 8.
  AddPage(&m_pageGeneral);
  AddPage(&m_pageComment);
  AddPage(&m_pageParameter);
  AddPage(&m_pageProtect);
  for (CComSetting& page : m_pageCom) AddPage(&page);
  AddPage(&m_pageLcd);
  AddPage(&m_pageHardware);
}

BOOL CPropertiesPropSh::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // The active page has a window only after the base handler has run. Its rectangle, in screen
  // coordinates, is handed to the comment page.
  if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd) {
    CRect rc;
    page->GetWindowRect(&rc);
    m_pageComment.m_rcSize = rc;
  }
  const std::pair<int, const char16_t*> buttons[] = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}, {IDHELP, u"Help"}};
  for (const auto& [id, text] : buttons) {
    if (!GetDlgItem(id)) continue;
    SetDlgItemText(id, text);
    // The button's ID serves as the text key, and the English text set above remains if there is
    // no entry.
    if (g_nUILanguage == UI_LANGUAGE_CHINESE) SetDlgItemText(id, ChineseTextOr(static_cast<WORD>(id), text));
  }
  if (g_nUILanguage == UI_LANGUAGE_CHINESE && GetDlgItem(ID_APPLY_NOW))
    SetDlgItemText(ID_APPLY_NOW, ChineseTextOr(12321, GetDlgItemText(ID_APPLY_NOW)));
  return TRUE;
}

void CPropertiesPropSh::OnCancel() { CPropertySheet::OnCancel(); }

namespace {
// The page members and the values they show, as (page member, value) pairs.
template <typename Sheet, typename Values, typename Copy>
void ForEachPageField(Sheet& s, Values& v, Copy copy) {
  // One list serves both directions: the copy function decides which side is written, and the
  // constness of sheet and values follows from the caller. A field added here is therefore both
  // loaded and saved. Fields that need a conversion, such as the sync time, and the COM records
  // are handled by the callers.
  auto& g = s.m_pageGeneral;
  copy(g.m_strCreator, v.strCreator);
  copy(g.m_strProjectName, v.strProjectName);
  copy(g.m_strInstallationName, v.strInstallation);
  copy(g.m_strCustomer, v.strCustomer);
  copy(g.m_strDiagramNo, v.strDiagramNo);
  copy(g.m_strChecked, v.strChecked);
  for (int i = 0; i < 3; ++i) copy(g.m_strVersion[i], v.strVersion[i]);
  copy(g.m_bShowAtNewFile, v.bShowAtNewFile);
  copy(s.m_pageComment.m_strComment, v.strComment);
  auto& p = s.m_pageParameter;
  copy(p.m_strProgramName, v.strProgramName);
  copy(p.m_strPassword, v.strPassword);
  copy(p.m_nRedundancyMode, v.nRedundancy);
  copy(p.m_nAIRangeType[0], v.nAIRangeType[0]);
  copy(p.m_nAIRangeType[1], v.nAIRangeType[1]);
  copy(s.m_pageProtect.m_bCopyProtect, v.bCopyProtect);
  copy(s.m_pageProtect.m_nTempHigh, v.nTempHigh);
  copy(s.m_pageProtect.m_nTempLow, v.nTempLow);
  auto& l = s.m_pageLcd;
  copy(l.m_strLogoFile, v.strLogoFile);
  copy(l.m_bLogoInverse, v.bLogoInverse);
  copy(l.m_nDeviceLanguage, v.nLcdLanguage);
  copy(l.m_nLogoTime, v.nLogoTime);
  copy(l.m_nContrast, v.nContrast);
  copy(l.m_nBacklight, v.nBacklight);
}
}  // namespace

// Fills members only, so it has to run before the pages are created and show them.
void CPropertiesPropSh::LoadPages(const ProgramPropertyValues& v) {
  ForEachPageField(*this, v, [](auto& member, const auto& value) { member = value; });
  m_pageParameter.m_nSyncTime = static_cast<UINT>(v.nSyncTime);
  for (int i = 0; i < 3; ++i) m_pageCom[i].SetRecord(v.com[i]);
}

// Reads members, not controls, so it is meant for after the sheet has closed with OK. A page that
// was never opened gives back the values LoadPages put there.
void CPropertiesPropSh::SavePages(ProgramPropertyValues& v) const {
  ForEachPageField(*this, v, [](const auto& member, auto& value) { value = member; });
  v.nSyncTime = static_cast<int>(m_pageParameter.m_nSyncTime);
  for (int i = 0; i < 3; ++i) m_pageCom[i].GetRecord(v.com[i]);
}
