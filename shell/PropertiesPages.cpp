// The COM, LCD Setting and Hardware pages of the program properties sheet.
#include <cstring>

#include "document/FenraDoc.h"
#include "shell/ChineseText.h"
#include "shell/PropertiesSheet.h"
#include "shell/core/Catalogue.h"

namespace {
// Emptying the list also drops its selection, so callers have to select again after filling.
void FillCombo(CComboBox* c, const std::vector<CString>& items) {
  if (!c) return;
  c->ResetContent();
  for (const CString& s : items) c->AddString(s);
}

// A list without a selection (hidden and never filled, or not offering the
// stored index) leaves the member as it was: -1 is no setting.
void DDX_CBIndexSelected(CDataExchange* pDX, int nIDC, int& index) {
  // The check is made just when reading the control; when writing to it, the index goes straight
  // to DDX_CBIndex.
  if (pDX->m_bSaveAndValidate) {
    const auto* c = static_cast<const CComboBox*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!c || c->GetCurSel() < 0) return;
  }
  DDX_CBIndex(pDX, nIDC, index);
}

// Reads the leading digits and stops at the first other character: "12a" gives 12, an empty field
// or "-5" gives 0. No further digit is taken once v has reached 100000000, so the result is at
// most 999999999 and fits an int.
int ReadInt(const CWnd* page, int nID) {
  const CString t = page->GetDlgItemText(nID);
  long long v = 0;
  for (int i = 0; i < t.GetLength() && t[i] >= u'0' && t[i] <= u'9' && v < 100000000; ++i) v = v * 10 + (t[i] - u'0');
  return static_cast<int>(v);
}
}  // namespace

// ---- COM pages ----------------------------------------------------------------------------

namespace {
constexpr int IDC_MODEL = 1216, IDC_PROTOCOL = 1209, IDC_ADDRESS = 1170, IDC_BAUD = 1211, IDC_FRAME = 1210,
              IDC_TIMEOUT = 1040, IDC_DELAY = 1171, IDC_WORD_ORDER = 1214;
// The address field and its companions, shown for a slave and hidden for the other models.
constexpr int kAddressControls[] = {IDC_ADDRESS, 1182, 1183};
// What the ATP model hides, since its settings are fixed. The word order pair is in here too, so
// UDC has to hide it again after this list is shown.
constexpr int kSettingControls[] = {IDC_PROTOCOL, 1184, IDC_BAUD, 1185, 1186, IDC_FRAME, 1187, IDC_TIMEOUT,
                                    1188,         1189, IDC_DELAY, 1198, 1199, IDC_WORD_ORDER, 1200};
}  // namespace

// EN_UPDATE arrives before the edit field redraws, so a number out of range is replaced before it
// is seen.
BEGIN_MESSAGE_MAP(CComSetting, CHintPropertyPage)
  ON_CBN_SELCHANGE(IDC_MODEL, &CComSetting::OnModelChange)
  ON_CBN_SELCHANGE(IDC_PROTOCOL, &CComSetting::OnProtocolChange)
  ON_CBN_SELCHANGE(IDC_FRAME, &CComSetting::OnFrameFormatChosen)
  ON_CONTROL(EN_UPDATE, IDC_ADDRESS, &CComSetting::OnAddressUpdate)
  ON_CONTROL(EN_UPDATE, IDC_DELAY, &CComSetting::OnDelayUpdate)
END_MESSAGE_MAP()

CComSetting::CComSetting() : CHintPropertyPage(IDD_PROP_COM) {}

// The frame format's text is not in the record: OnInitDialog finds the list entry again from
// parity, data bits and stop bits. Call this before the page is created, as the dialog fills its
// controls from these members.
void CComSetting::SetRecord(const ComPortSettings& c) {
  m_nModel = c.nModel;
  m_nProtocol = c.nProtocol;
  m_nDeviceAddress = c.nDeviceAddress;
  m_nBaudIndex = c.nBaudIndex;
  m_nFrameFormat = c.nFrameFormat;
  m_nParity = c.nParity;
  m_bDataBits8 = c.nDataBits;
  m_bStopBits2 = c.nStopBits;
  m_nTimeout = c.nTimeoutMs;
  m_nPollDelay = c.nPollDelayMs;
  m_nWordOrder = c.nWordOrder;
}

// The mirror of SetRecord; a field added to one has to be added to the other or it is lost on the
// way through the page.
void CComSetting::GetRecord(ComPortSettings& c) const {
  c.nModel = m_nModel;
  c.nProtocol = m_nProtocol;
  c.nDeviceAddress = m_nDeviceAddress;
  c.nBaudIndex = m_nBaudIndex;
  c.nFrameFormat = m_nFrameFormat;
  c.nParity = m_nParity;
  c.nDataBits = m_bDataBits8;
  c.nStopBits = m_bStopBits2;
  c.nTimeoutMs = m_nTimeout;
  c.nPollDelayMs = m_nPollDelay;
  c.nWordOrder = m_nWordOrder;
}

// Without a document the globally chosen hardware code decides which lists the page offers.
BOOL CComSetting::IsNewer() const {
  const CFenraDoc* doc = GetPropertiesDocument();
  return doc ? doc->IsNewerSeries() : IsNewerSeries(g_wHardwareCode);
}

// Each DDV check directly follows the DDX of its own field, because a failed check puts the focus
// on the control exchanged last. Parity, data bits and stop bits are missing here:
// DecodeSelectedFrame writes them to the members as soon as a format is chosen.
void CComSetting::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, IDC_MODEL, m_nModel);
  DDX_CBIndex(pDX, IDC_PROTOCOL, m_nProtocol);
  DDX_Text(pDX, IDC_ADDRESS, m_nDeviceAddress);
  // Zero is accepted because the ATP model writes 0 into this field.
  DDV_MinMaxInt(pDX, m_nDeviceAddress, 0, COM_ADDRESS_MAX);
  DDX_CBIndexSelected(pDX, IDC_BAUD, m_nBaudIndex);
  DDX_CBIndex(pDX, IDC_FRAME, m_nFrameFormat);
  DDX_Text(pDX, IDC_TIMEOUT, m_nTimeout);
  DDV_MinMaxInt(pDX, m_nTimeout, COM_TIMEOUT_MIN, COM_DELAY_MAX);
  DDX_Text(pDX, IDC_DELAY, m_nPollDelay);
  DDV_MinMaxInt(pDX, m_nPollDelay, 0, COM_DELAY_MAX);
  DDX_CBIndex(pDX, IDC_WORD_ORDER, m_nWordOrder);
}

BOOL CComSetting::OnInitDialog() {
  // These two lists are filled before the base class runs, since its OnInitDialog writes the
  // members to the controls and an index can be selected only in a filled list. The lists that
  // depend on the series come after it and are selected by hand.
  FillCombo(Combo(IDC_MODEL), {u"Slave", u"Master", u"ATP"});
  FillCombo(Combo(IDC_WORD_ORDER), {u"High Low", u"Low High"});
  m_bAdjusting = TRUE;
  CHintPropertyPage::OnInitDialog();
  const BOOL bNewer = IsNewer();
  FillCombo(Combo(IDC_BAUD), ComBaudItems(bNewer));
  FillCombo(Combo(IDC_PROTOCOL), ComProtocolItems(bNewer));
  Combo(IDC_PROTOCOL)->SetCurSel(m_nProtocol);
  Combo(IDC_BAUD)->SetCurSel(m_nBaudIndex);
  Combo(IDC_MODEL)->SetCurSel(m_nModel);
  // FALSE keeps the stored parity, data bits and stop bits: decoding here would overwrite them
  // with whatever format the new list happens to select. OnModelChange follows, because it may
  // remove UDC or force the fixed ATP settings.
  ProtocolChanged(FALSE);
  OnModelChange();
  // ProtocolChanged has left its own choice in the frame list, so the stored format is looked up
  // last, by its text. For ATP the members already hold the fixed format by now.
  const int sel = Combo(IDC_FRAME)->FindStringExact(-1, ComFrameFormatText(m_nParity, m_bDataBits8, m_bStopBits2));
  Combo(IDC_FRAME)->SetCurSel(sel);
  m_nFrameFormat = sel >= 0 ? sel : 0;
  m_bAdjusting = FALSE;
  m_balloon.Create(this);
  m_balloon.AddTool(GetDlgItem(IDC_DELAY), RangeHint(0, COM_DELAY_MAX));
  m_balloon.AddTool(GetDlgItem(IDC_ADDRESS), RangeHint(1, COM_ADDRESS_MAX));
  m_balloon.AddTool(GetDlgItem(IDC_TIMEOUT), RangeHint(COM_TIMEOUT_MIN, COM_DELAY_MAX));
  TranslateControls({1368, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189, 1198, 1199, 1200});
  return TRUE;
}

// Rebuilds the frame formats for the selected protocol and keeps the previous format if the new
// list has the same text, else takes the first entry. With bByUser the selected format is also
// decoded into the members; without it they stay as they are.
void CComSetting::ProtocolChanged(BOOL bByUser) {
  const int protocol = Combo(IDC_PROTOCOL)->GetCurSel();
  // No selected protocol gives an empty list, and sel then stays -1.
  FillCombo(Combo(IDC_FRAME), protocol >= 0 ? ComFrameFormatItems(protocol) : std::vector<CString>{});
  const BOOL udc = protocol == COM_PROTOCOL_UDC;
  ShowControls({IDC_WORD_ORDER, 1200}, !udc && Combo(IDC_MODEL)->GetCurSel() != COM_MODEL_ATP);
  CComboBox* frame = Combo(IDC_FRAME);
  int sel = frame->FindStringExact(-1, m_strFrameFormat);
  if (sel < 0 && frame->GetCount() > 0) sel = 0;
  frame->SetCurSel(sel);
  m_nFrameFormat = sel;
  if (sel >= 0) frame->GetLBText(sel, m_strFrameFormat);
  if (bByUser) DecodeSelectedFrame();
}

// The entry's text, such as "None,8,1", is the source of the three serial settings, so they do not
// depend on its position, which differs between protocols. Without a selection the members keep
// their values.
void CComSetting::DecodeSelectedFrame() {
  CComboBox* frame = Combo(IDC_FRAME);
  const int sel = frame->GetCurSel();
  if (sel < 0) return;
  CString text;
  frame->GetLBText(sel, text);
  DecodeComFrameFormat(text, &m_nParity, &m_bDataBits8, &m_bStopBits2);
  m_strFrameFormat = text;
}

void CComSetting::OnFrameFormatChosen() { DecodeSelectedFrame(); }

// Brings the protocol list, the visible controls and, for ATP, the values into line with the
// selected model. It runs on the user's choice and once from OnInitDialog, so it must cope with
// controls that already agree.
void CComSetting::OnModelChange() {
  const int model = Combo(IDC_MODEL)->GetCurSel();
  CComboBox* protocols = Combo(IDC_PROTOCOL);
  // Deleting the selected entry leaves the list without a selection, so the first protocol takes
  // its place. If UDC is not in the list, udc is -1 and a list that had no selection also gets its
  // first entry.
  auto removeUdc = [&] {
    const int udc = protocols->FindStringExact(-1, u"UDC");
    const int current = protocols->GetCurSel();
    if (udc >= 0) protocols->DeleteString(udc);
    if (current == udc || protocols->GetCurSel() < 0) protocols->SetCurSel(0);
  };
  if (model == COM_MODEL_SLAVE || model == COM_MODEL_MASTER) {
    // A 0 left behind by ATP, or an empty field, becomes 1; an address already typed is kept.
    if (ReadInt(this, IDC_ADDRESS) == 0) SetDlgItemText(IDC_ADDRESS, u"1");
    // A slave is not offered UDC. A master gets it back on the newer series, and the search
    // prevents a second entry. Selections are compared with COM_PROTOCOL_UDC by index, so the
    // added entry has to land at that index.
    if (model == COM_MODEL_SLAVE) removeUdc();
    else if (IsNewer() && protocols->FindStringExact(-1, u"UDC") < 0) protocols->AddString(u"UDC");
    for (int id : kAddressControls)
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(model == COM_MODEL_SLAVE ? SW_SHOW : SW_HIDE);
    for (int id : kSettingControls)
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    // The loop above has just shown the word order again, which UDC does not use.
    if (protocols->GetCurSel() == COM_PROTOCOL_UDC) ShowControls({IDC_WORD_ORDER, 1200}, FALSE);
    return;
  }
  // ATP: fixed settings, nothing but the model to choose.
  removeUdc();
  SetDlgItemText(IDC_ADDRESS, u"0");
  // SetCurSel sends no CBN_SELCHANGE, so ProtocolChanged is called by hand. The wanted text goes
  // into m_strFrameFormat first, because that is what ProtocolChanged looks for in the rebuilt
  // list.
  protocols->SetCurSel(COM_PROTOCOL_RTU);
  m_strFrameFormat = u"None,8,1";
  ProtocolChanged(FALSE);
  Combo(IDC_BAUD)->SetCurSel(COM_BAUD_115200);
  // ProtocolChanged(FALSE) did not touch the serial members, so the fixed format is decoded here.
  DecodeSelectedFrame();
  SetDlgItemText(IDC_TIMEOUT, u"200");
  SetDlgItemText(IDC_DELAY, u"0");
  Combo(IDC_WORD_ORDER)->SetCurSel(0);
  for (int id : kAddressControls)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  for (int id : kSettingControls)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
}

void CComSetting::OnAddressUpdate() {
  // An emptied field is left alone, so that the user can clear it and type a new number.
  if (GetDlgItemText(IDC_ADDRESS).IsEmpty()) return;
  const long long v = ReadInt(this, IDC_ADDRESS);
  const long long c = ClampComDeviceAddress(v, Combo(IDC_MODEL) ? Combo(IDC_MODEL)->GetCurSel() : 0);
  // Setting the text raises EN_UPDATE again and re-enters this handler. Writing just when the
  // value changes ends that after the corrected number has been read once.
  if (c != v) SetDlgItemText(IDC_ADDRESS, CString::Formatted(u"%d", static_cast<int>(c)));
}

// Works as OnAddressUpdate does, with a limit that does not depend on the model.
void CComSetting::OnDelayUpdate() {
  if (GetDlgItemText(IDC_DELAY).IsEmpty()) return;
  const long long v = ReadInt(this, IDC_DELAY);
  const long long c = ClampComPollDelay(v);
  if (c != v) SetDlgItemText(IDC_DELAY, CString::Formatted(u"%d", static_cast<int>(c)));
}

// ---- LCD Setting ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLogoPreview, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CLogoPreview::OnPaint() {
  // The paint DC is created even when there is no image: it validates the window, and without it
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  if (!m_bHasImage) return;
  // The white ground is laid first, so that only the set pixels have to be drawn, one image pixel
  // to one screen pixel.
  dc.FillSolidRect(0, 0, LOGO_COLUMNS, LOGO_HEIGHT, RGB(255, 255, 255));
  for (int y = 0; y < LOGO_HEIGHT; ++y)
    for (int x = 0; x < LOGO_COLUMNS; ++x)
      if (LogoImagePixel(m_image, x, y)) dc.SetPixel(x, y, RGB(0, 0, 0));
}

BEGIN_MESSAGE_MAP(CUploadNote, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CUploadNote::OnPaint() {
  // The control paints itself to get red text. The words come from the window text, so
  // ShowUploadNote can change them with SetWindowText.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(0, 0, GetWindowText());
}

BEGIN_MESSAGE_MAP(CStartUpBmp, CHintPropertyPage)
  ON_BN_CLICKED(1322, &CStartUpBmp::OnOpen)
END_MESSAGE_MAP()

CStartUpBmp::CStartUpBmp() : CHintPropertyPage(IDD_PROP_LCD) {}

// The four lists are filled for the newer series alone. On other hardware they have no selection,
// and DDX_CBIndexSelected then keeps the stored values.
void CStartUpBmp::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1046, m_strLogoFile);
  DDV_MaxChars(pDX, m_strLogoFile, 255);
  DDX_Check(pDX, 1401, m_bLogoInverse);
  DDX_CBIndexSelected(pDX, 1378, m_nBacklight);
  DDX_CBIndexSelected(pDX, 1375, m_nDeviceLanguage);
  DDX_CBIndexSelected(pDX, 1377, m_nContrast);
  DDX_CBIndexSelected(pDX, 1376, m_nLogoTime);
}

// Converts into a local buffer first, so pBuffer is untouched unless the file is usable. The copy
// needs both bConvert and a buffer; pBuffer also picks the wording of the format message. A file
// that cannot be opened is reported through the result alone, and the caller has to say so.
int CStartUpBmp::ConvertLogoBitmap(const CString& path, BOOL bConvert, BYTE* pBuffer) {
  BYTE image[LOGO_IMAGE_BYTES];
  const int result = ConvertLogoFile(path, image);
  if (result == LOGO_WRONG_FORMAT) {
    const CString fmt = UiString(pBuffer ? IDS_LOGO_FORMAT_CHECK_FIELD : IDS_LOGO_FORMAT);
    AfxMessageBox(CString::Formatted(fmt.GetString(), path), MB_OK);
  }
  if (result == LOGO_USABLE && bConvert && pBuffer) std::memcpy(pBuffer, image, LOGO_IMAGE_BYTES);
  return result;
}

// Shows a logo file in the preview and puts its path into the name field. The old preview goes
// first, so a refused file leaves it blank, while the name field keeps its text. The extension is
// expected without a dot, in either case.
void CStartUpBmp::LoadLogoFile(const CString& path, const CString& extension) {
  m_preview.m_bHasImage = FALSE;
  BYTE image[LOGO_IMAGE_BYTES];
  const int result = ConvertLogoFile(path, image);
  if (result == LOGO_NOT_OPENED || extension.CompareNoCase(u"BMP") != 0) {
    AfxMessageBox(CString::Formatted(UiString(IDS_LOGO_NOT_BITMAP).GetString(), path), MB_OK);
  } else if (ConvertLogoBitmap(path, FALSE, nullptr) == LOGO_USABLE) {
    std::memcpy(m_preview.m_image, image, LOGO_IMAGE_BYTES);
    m_preview.m_bHasImage = TRUE;
    SetDlgItemText(1046, path);
  }
  // The preview has a window only after OnInitDialog has subclassed it.
  if (m_preview.m_hWnd) m_preview.Invalidate();
}

void CStartUpBmp::OnOpen() {
  CFileDialog dlg(TRUE, nullptr, nullptr, 0x4, u"Graphic files(*.bmp)|*.bmp||", this);
  if (dlg.DoModal() != IDOK) return;
  LoadLogoFile(dlg.GetPathName(), dlg.GetFileExt());
}

void CStartUpBmp::ShowUploadNote() {
  if (CWnd* note = GetDlgItem(1222)) {
    note->SetWindowText(u"There are Bitmap data in this Document(from UpLoad).");
    note->ShowWindow(SW_SHOW);
  }
}

BOOL CStartUpBmp::OnInitDialog() {
  CHintPropertyPage::OnInitDialog();
  // Both controls are subclassed before anything is loaded or shown, so that LoadLogoFile can
  // repaint the preview and the note is drawn by its own OnPaint.
  m_preview.SubclassDlgItem(1226, this);
  m_uploadNote.SubclassDlgItem(1222, this);
  const CFenraDoc* doc = GetPropertiesDocument();
  if (doc && doc->m_bHasLogoBitmap) ShowUploadNote();
  else ShowControls({1222}, FALSE);
  if (doc && !doc->m_strLogoFile.IsEmpty()) {
    // LoadLogoFile wants the extension without its dot: "logo.bmp" gives ".bmp" and then "BMP".
    // Another ending, such as ".png", is passed on with the dot and refused there with a message.
    CString ext = doc->m_strLogoFile.Right(4);
    if (ext.CompareNoCase(u".BMP") == 0) ext = u"BMP";
    LoadLogoFile(doc->m_strLogoFile, ext);
  }
  m_balloon.Create(this);
  m_balloon.AddTool(GetDlgItem(1046), u"Company Name or File Name containing Company Logo(Size = 108x64 pixels)");
  const BOOL bNewer = doc ? doc->IsNewerSeries() : IsNewerSeries(g_wHardwareCode);
  // The older series gets no display settings: their controls are hidden and their lists stay
  // empty.
  if (!bNewer) {
    ShowControls({1379, 1177, 1178, 1179, 1180, 1375, 1376, 1377, 1378}, FALSE);
  } else {
    // combos[i] and items[i] belong together by position, so 1375 takes the languages and 1378
    // takes OFF and ON. An entry's place in its list is the value stored, which means that
    // reordering a list would change what existing programs mean.
    const std::pair<int, int*> combos[] = {
        {1375, &m_nDeviceLanguage}, {1376, &m_nLogoTime}, {1377, &m_nContrast}, {1378, &m_nBacklight}};
    const std::vector<CString> items[] = {
        {u"English", u"Italy", u"Dutch", u"Spanish", u"French", u"Traditional Chinese", u"Simplied Chinese",
         u"German", u"Turkish", u"Russian"},
        {u"None", u"5 Seconds", u"10 Seconds", u"15 Seconds"},
        {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"},
        {u"OFF", u"ON"}};
    for (int i = 0; i < 4; ++i) {
      auto* c = static_cast<CComboBox*>(GetDlgItem(combos[i].first));
      FillCombo(c, items[i]);
      // -1 stands for a value never set; it becomes the first entry.
      if (*combos[i].second == -1) *combos[i].second = 0;
      if (c) c->SetCurSel(*combos[i].second);
    }
  }
  TranslateControls({1368, 1176, 1372, 1322, 1401, 1374, 1177, 1178, 1179, 1180});
  return TRUE;
}

// The page's file name is emptied on cancel, so the member no longer holds the name afterwards.
void CStartUpBmp::OnCancel() {
  m_strLogoFile.Empty();
  CHintPropertyPage::OnCancel();
}

// ---- Hardware ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSelectHardware, CPropertyPage)
  ON_NOTIFY(TVN_SELCHANGED, 1225, &CSelectHardware::OnSelChanged)
  ON_NOTIFY(NM_DBLCLK, 1225, &CSelectHardware::OnDblClk)
END_MESSAGE_MAP()

CSelectHardware::CSelectHardware() : CPropertyPage(IDD_PROP_HARDWARE) { m_psp.dwFlags |= PSP_HASHELP; }

void CSelectHardware::DoDataExchange(CDataExchange* pDX) {
  // The exchange run by the base class's OnInitDialog attaches the tree, before the page's own
  // OnInitDialog inserts items. Later exchanges find it attached and skip this.
  if (!m_tree.IsAttached()) m_tree.Attach(this, 1225);
  DDX_Text(pDX, 1040, m_strResources);
}

// Builds the read-only description shown for the version item: the known blocks, then a table of
// limits lined up with tabs.
CString CSelectHardware::ResourcesText() {
  CString s = u"Known Blocks:\r\n";
  s += u"Constants/Connectors:\t\tInput,Shift register bit,Analog input,Output,Analog output,Open connector,Flag,"
       u"Analog flag,Status 1 (high),Status 0 (low)\r\n";
  s += u"Basic Functions:\t\t\tAND,AND (Edge),NAND,NAND (Edge),OR,NOR,XOR,NOT\r\n";
  s += u"Special Functions:\t\t\tOn-Delay,Off-Delay,On-/Off-Delay,Analog Amplifier,Analog watchdog,Shift register,"
       u"Retentive On-Delay,Latching Relay,Pulse Relay,Wiping relay (pulse output),Edge triggered wiping relay,"
       u"Weekly Timer,Yearly Timer,Up/Down counter,Hours Counter,Asynchronous Pulse Generator,Random Generator,"
       u"Threshold trigger,Analog threshold trigger,Analog differential trigger,Analog Comparator,Stairway "
       u"lighting switch,Multiple function switch,Message texts,Modbus Read,Modbus Write\r\n";
  s += u"\r\nMaximum Resources:\r\n";
  // Each row holds a label and the number of tabs after it; longer labels need fewer. The value
  // comes from the array below at the same position, so "Function Blocks" with three tabs is
  // followed by 1024. A row added here needs its value there.
  const std::pair<const char16_t*, int> rows[] = {
      {u"Function Blocks", 3}, {u"REM", 4},     {u"Digital Inputs", 3},  {u"Digital Outputs", 3}, {u"Flag", 4},
      {u"Analog Inputs", 3},   {u"Text Box", 4}, {u"Analog outputs", 3}, {u"Program memory", 3},  {u"Block names", 3},
      {u"Analog flags", 3},    {u"Shift register", 3}, {u"Shift register bits", 3}};
  const char16_t* values[] = {u"1024", u"Unlimited", u"256", u"128", u"512", u"64", u"16",
                              u"32",   u"24576",     u"256", u"512", u"1",   u"16"};
  for (size_t i = 0; i < std::size(rows); ++i) {
    s += rows[i].first;
    for (int t = 0; t < rows[i].second; ++t) s += u'\t';
    s += CString(values[i]) + u"\r\n";
  }
  s += u"128\r\n";
  return s;
}

// The item data are the same indexes that GetSeriesInfo returns, which lets the handlers compare
// an item with the document's model. Both handles are stored before an item is selected, because
// selecting raises TVN_SELCHANGED and OnSelChanged compares against them.
BOOL CSelectHardware::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_hSeries = m_tree.InsertItem(u"QLX Series", HARDWARE_ITEM_SERIES);
  m_hVersion = m_tree.InsertItem(u"C1.XX", HARDWARE_ITEM_VERSION, m_hSeries);
  const CFenraDoc* doc = GetPropertiesDocument();
  CString series;
  WORD minFirmware = 0;
  const int index = GetSeriesInfo(doc ? doc->m_hardware.m_wModel : g_wHardwareCode, series, minFirmware);
  // Only a model that one of the two items stands for is selected at first.
  if (index == HARDWARE_ITEM_SERIES) m_tree.SelectItem(m_hSeries);
  else if (index == HARDWARE_ITEM_VERSION) m_tree.SelectItem(m_hVersion);
  if (g_nUILanguage == UI_LANGUAGE_CHINESE)
    for (int id : {1372, 1373}) SetDlgItemText(id, ChineseTextOr(static_cast<WORD>(id), GetDlgItemText(id)));
  return TRUE;
}

// The OK button belongs to the property sheet, the page's parent, so disabling it blocks the whole
// sheet.
void CSelectHardware::EnableSheetOk(BOOL bEnable) {
  if (CWnd* sheet = GetParent())
    if (CWnd* ok = sheet->GetDlgItem(IDOK)) ok->EnableWindow(bEnable);
}

// Checks the program's blocks against the newly selected hardware. If some do not fit, the message
// replaces the resource text and OK is disabled; if no check is needed, a different choice enables
// OK again.
void CSelectHardware::OnSelChanged(NMHDR* pNotify, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMTREEVIEW*>(pNotify);
  const CFenraDoc* doc = GetPropertiesDocument();
  CString series;
  WORD minFirmware = 0;
  const int docIndex = GetSeriesInfo(doc ? doc->m_hardware.m_wModel : g_wHardwareCode, series, minFirmware);
  const int newData = static_cast<int>(m_tree.GetItemData(nm->itemNew));
  BOOL violation = FALSE;
  // Without a document there are no blocks to check, and an empty selection has no item to check
  // against.
  if (doc && nm->itemNew && HardwareChoiceNeedsCheck(docIndex, newData)) {
    CString message;
    if (CheckBlocksForHardware(doc, m_tree.GetItemText(nm->itemNew), &message,
                               [](UINT id) { return UiString(id); })) {
      m_strResources = message;
      EnableSheetOk(FALSE);
      violation = TRUE;
    }
  } else if (!nm->itemOld || static_cast<int>(m_tree.GetItemData(nm->itemOld)) != newData) {
    EnableSheetOk(TRUE);
  }
  // The series item has no description of its own. For the version item the resource text must not
  // overwrite the message of a failed check.
  if (nm->itemNew == m_hSeries) m_strResources.Empty();
  else if (nm->itemNew == m_hVersion && !violation) m_strResources = ResourcesText();
  // Moves m_strResources into the text field; until then just the member has changed.
  UpdateData(FALSE);
  if (pResult) *pResult = 0;
}

void CSelectHardware::OnDblClk(NMHDR*, LRESULT* pResult) {
  HTREEITEM sel = m_tree.GetSelectedItem();
  CWnd* sheet = GetParent();
  CWnd* ok = sheet ? sheet->GetDlgItem(IDOK) : nullptr;
  // A double click acts as OK for an item below the series, and just while OK is enabled, so
  // hardware refused by OnSelChanged cannot be accepted this way. The command is posted, so the
  // tree finishes handling the click before the sheet closes.
  if (sel && m_tree.GetParentItem(sel) && ok && ok->IsWindowEnabled())
    sheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  if (pResult) *pResult = 0;
}

void CSelectHardware::OnOK() {
  HTREEITEM sel = m_tree.GetSelectedItem();
  CFenraDoc* doc = GetPropertiesDocument();
  // Without a selection the series item is assumed. Odd item data mark a choice that can be
  // applied to the document; the others leave the model as it is.
  const int data = sel ? static_cast<int>(m_tree.GetItemData(sel)) : HARDWARE_ITEM_SERIES;
  if (doc && (data & 1)) {
    CString series;
    WORD minFirmware = 0;
    // Choosing the model the document already has applies nothing, so pressing OK without a change
    // does not touch the hardware settings.
    if (data != GetSeriesInfo(doc->m_hardware.m_wModel, series, minFirmware))
      ApplyHardwareModel(doc, HardwareItemModelCode(data));
  }
  CPropertyPage::OnOK();
}
