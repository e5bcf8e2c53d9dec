/*
 * Polls a device over the main frame's serial link and shows its clock and I/O values in a dialog.
 * Connect takes the settings from the fields, opens the port and starts a timer; a tick reads the
 * address again, runs one poll cycle and gets the results back through ShowDeviceTime and
 * ShowAreaValues. The grid must have been built by FillGrid for the chosen view before values go
 * into it, and a change of view builds it anew. Link and port number belong to the frame, so OnOK
 * and OnCancel both stop the timer and close the port before the dialog ends.
 */
#include "shell/IoStatusDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/FenraDoc.h"
#include "platform/core/CoreText.h"
#include "platform/ui/CommCtrl.h"
#include "shell/ComConfigDlg.h"
#include "shell/MainFrm.h"
#include "shell/core/AppGlobals.h"

namespace {

constexpr UINT IDC_IO_GRID = IDC_MESSAGE_GRID;
constexpr UINT IDS_NUMBER_BETWEEN = 376;

// The controls that are locked while polling.
constexpr UINT kSettingControls[] = {IDC_IO_ADDRESS, IDC_IO_PORT,         IDC_IO_BAUD,      IDC_IO_FRAMING,
                                     IDC_IO_REFRESH, IDC_IO_REFRESH_SPIN, IDC_IO_POLL_DELAY};

// Every control of the template but the grid and the size grip (these move
// right when the dialog grows).
constexpr UINT kMovedControls[] = {2580, 2581, IDC_IO_PORT, 2582, IDC_IO_BAUD, 2583, 2584, IDC_IO_FRAMING, 2587,
                                   IDC_IO_POLL_DELAY, 2588, 2585, IDC_IO_ADDRESS, 2586, 2589, IDC_IO_REFRESH,
                                   IDC_IO_REFRESH_SPIN, 2590, 2591, IDC_IO_DEVICE_TIME, 2592, IDC_IO_VIEW_IO,
                                   IDC_IO_VIEW_FLAGS, IDC_IO_VIEW_ANALOG_FLAGS, IDC_IO_CONNECT, IDOK, IDHELP};

// The order matters: BaudRateCount gives a length counted from the front, so the first ten
// entries, up to 115200, are offered for every series and the last three only for some.
const char16_t* const kBaudRates[] = {u"1200",  u"2400",  u"4800",   u"9600",   u"14400",  u"19200", u"28800",
                                      u"38400", u"57600", u"115200", u"230400", u"460800", u"921600"};
// OnFramingChange takes these texts apart by searching for words and digits. A new entry must keep
// one of the three parity words, and a "1" anywhere in it is read as one stop bit.
const char16_t* const kFramings[] = {u"None,8,1", u"None,8,2", u"Odd,8,1", u"Odd,8,2", u"Even,8,1", u"Even,8,2"};

// A random light colour: each of red, green and blue from 128 to 255.
COLORREF LightColour() {
  return RGB(static_cast<BYTE>(128 + std::rand() % 128), static_cast<BYTE>(128 + std::rand() % 128),
             static_cast<BYTE>(128 + std::rand() % 128));
}

// The text of a control read as a signed number: an optional minus, then
// digits (a longer number saturates); 0 when it starts with none.
long long TextNumber(const CString& text) {
  // The cap of 2^40 keeps n * 10 far from overflowing however many digits are typed, and is still
  // above the limits the callers compare with. "-12" gives -12, "12a" gives 12 and an empty text
  // gives 0.
  int i = 0;
  const bool negative = i < text.GetLength() && text[i] == u'-';
  if (negative) ++i;
  long long n = 0;
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) n = std::min(n * 10 + (text[i] - u'0'), 1LL << 40);
  return negative ? -n : n;
}

}  // namespace

// The three view buttons can share one handler because GetView looks at which of them is checked
// and not at which one sent the click.
BEGIN_MESSAGE_MAP(CIOStatus, CDialog)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_IO_CONNECT, &CIOStatus::OnConnect)
  ON_BN_CLICKED(IDHELP, &CIOStatus::OnHelp)
  ON_BN_CLICKED(IDC_IO_VIEW_IO, &CIOStatus::OnViewChange)
  ON_BN_CLICKED(IDC_IO_VIEW_FLAGS, &CIOStatus::OnViewChange)
  ON_BN_CLICKED(IDC_IO_VIEW_ANALOG_FLAGS, &CIOStatus::OnViewChange)
  ON_CBN_SELCHANGE(IDC_IO_FRAMING, &CIOStatus::OnFramingChange)
  ON_CONTROL(EN_UPDATE, IDC_IO_ADDRESS, &CIOStatus::OnAddressUpdate)
  ON_CONTROL(EN_UPDATE, IDC_IO_POLL_DELAY, &CIOStatus::OnPollDelayUpdate)
  ON_COMMAND(ID_EDIT_COPY, &CIOStatus::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CIOStatus::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CIOStatus::OnEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CIOStatus::OnUpdateEditCopyCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CIOStatus::OnUpdateEditCopyCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CIOStatus::OnUpdateEditPaste)
END_MESSAGE_MAP()

CIOStatus::CIOStatus(CMainFrame* pFrame)
    : CDialog(IDD_IO_STATUS, nullptr), m_pFrame(pFrame ? pFrame : dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {}

// Runs for the whole dialog through UpdateData. The refresh time in the member changes only here,
// so an edit of its field takes effect at the next Connect.
void CIOStatus::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_IO_REFRESH, m_nRefreshTime);
  DDV_MinMaxInt(pDX, m_nRefreshTime, 1, 30);
  DDX_Text(pDX, IDC_IO_POLL_DELAY, m_nPollDelay);
  ExchangeAddress(pDX);
  DDX_CBString(pDX, IDC_IO_FRAMING, m_strFraming);
}

// Kept apart from DoDataExchange so that ReadAddress can apply the same conversion and range check
// to this one field.
void CIOStatus::ExchangeAddress(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_IO_ADDRESS, m_nDeviceAddress);
  DDV_MinMaxUInt(pDX, m_nDeviceAddress, 0, 255);
}

// Uses an exchange object of its own instead of UpdateData, so the other fields are neither
// checked nor copied in the middle of polling. A failed conversion or range check leaves
// ExchangeAddress by an exception, which becomes FALSE here.
BOOL CIOStatus::ReadAddress() {
  CDataExchange dx(this, TRUE);
  try {
    ExchangeAddress(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

// Must not exceed the length of kBaudRates, which is 13. Both results include 115200, the rate
// OnInitDialog selects.
int CIOStatus::BaudRateCount(BYTE bySeries) { return bySeries >= 0x51 ? 13 : 10; }

BOOL CIOStatus::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rc;
  GetClientRect(&rc);
  // OnSize works with differences from this size and does nothing while m_nLastCx is still
  // negative, so size messages that come before this point move no control.
  m_nLastCx = rc.Width();
  m_nLastCy = rc.Height();
  // The control of the template must be attached to m_grid before any of the grid calls below can
  // reach a window.
  m_grid.SubclassDlgItem(IDC_IO_GRID, this);
  m_grid.m_nOwnerKind = GRID_OWNER_IO_STATUS;
  m_grid.m_DefaultCell.SetBackColour(RGB(255, 255, 224));

  // The first layout: the I/O view with "Ext%d" rows.
  UpdateData(TRUE);
  m_grid.ClearGrid();
  m_grid.m_bEditable = FALSE;
  m_nRows = 9;
  m_nCols = 61;
  FillGrid(VIEW_IO, TRUE);
  UpdateData(FALSE);
  m_grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCell));
  m_grid.SetItemText(1, 1, u"");
  m_grid.SetItemState(1, 1, GCS_READONLY);
  m_grid.m_nGridLines = 3;
  m_grid.EnableColumnReorder(FALSE);
  m_grid.EnableDragRowMode(FALSE);
  m_grid.EnableDragAndDrop(FALSE);

  // Header font: the grid's font in Arial, upright.
  LOGFONT lf = {};
  if (CFont* pFont = m_grid.GetFont(); pFont && pFont->GetLogFont(&lf)) {
    // Clearing the whole name first leaves zeros behind the shorter new one; the copy includes its
    // terminator.
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
    lf.lfEscapement = lf.lfOrientation = 0;
    m_grid.m_DefaultFixedRowCell.SetFont(&lf);
    m_grid.SetItemFont(0, 1, &lf);
    m_grid.AutoSize(1);
  }
  // FillGrid has fitted the columns already, but the header font may have changed since, so they
  // are measured again.
  AutoSizeGrid(VIEW_IO);

  if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_IO_REFRESH_SPIN))) pSpin->SetRange(1, 30);
  if (auto* pRadio = static_cast<CButton*>(GetDlgItem(IDC_IO_VIEW_IO))) pRadio->SetCheck(BST_CHECKED);
  SetDlgItemText(IDC_IO_ADDRESS, u"0");

  // Baud rates by the series of the active program, else of the current model.
  const CFenraDoc* pDoc = m_pFrame ? m_pFrame->GetActiveDiagram() : nullptr;
  // The series is the high byte of the hardware code: 0x5100 gives 0x51, for which all 13 rates
  // are listed.
  const BYTE bySeries = pDoc ? pDoc->m_hardware.GetSeries() : HIBYTE(g_wHardwareCode);
  if (auto* pBaud = static_cast<CComboBox*>(GetDlgItem(IDC_IO_BAUD))) {
    for (int i = 0; i < BaudRateCount(bySeries); ++i) pBaud->AddString(kBaudRates[i]);
    pBaud->SetCurSel(pBaud->FindStringExact(-1, u"115200"));
  }
  if (auto* pFraming = static_cast<CComboBox*>(GetDlgItem(IDC_IO_FRAMING))) {
    for (const char16_t* f : kFramings) pFraming->AddString(f);
    pFraming->SetCurSel(0);
  }
  FillOpenablePorts(static_cast<CComboBox*>(GetDlgItem(IDC_IO_PORT)), m_pFrame ? m_pFrame->m_nComPort : -1);

  m_tip.Create(this);
  const struct {
    UINT nID;
    int nMin, nMax;
  } tips[] = {{IDC_IO_ADDRESS, 0, 255}, {IDC_IO_POLL_DELAY, 10, 65535}, {IDC_IO_REFRESH, 1, 30}};
  // The loaded text is a format that takes two numbers, the lower and the upper limit. These
  // repeat the limits in DoDataExchange, OnAddressUpdate and OnPollDelayUpdate and have to change
  // with them.
  const CString format = AfxLoadUiString(IDS_NUMBER_BETWEEN);
  for (const auto& t : tips) m_tip.AddTool(GetDlgItem(t.nID), CString::Formatted(format, t.nMin, t.nMax));
  return TRUE;
}

// Takes the size from IoGridLayout and writes every cell anew, so values of the former view
// disappear and the value cells stay empty until the next cycle. bFirstLayout affects only the
// header texts.
void CIOStatus::FillGrid(int nView, BOOL bFirstLayout) {
  const IoGridShape shape = IoGridLayout(nView);
  m_nRows = shape.nRows;
  m_nCols = shape.nCols;
  m_grid.SetRowCount(m_nRows);
  m_grid.SetColumnCount(m_nCols);
  m_grid.SetFixedRowCount(m_nFixedRows);
  m_grid.SetFixedColumnCount(m_nFixedCols);
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      CGridItem item;
      item.row = r;
      item.col = c;
      item.mask = GIM_TEXT | GIM_BKCLR | GIM_FGCLR;
      item.crFgClr = RGB(255, 0, 0);
      // Row 0 and column 0 are the headers. Each of their cells draws its own random colour, so
      // the header colours change whenever the grid is filled.
      if (r == 0 || c == 0) {
        item.strText = IoHeaderText(nView, r, c, bFirstLayout);
        item.crBkClr = LightColour();
      } else {
        item.crBkClr = IoValueCellColour(nView, c);
      }
      m_grid.SetItem(&item);
    }
  AutoSizeGrid(nView);
}

void CIOStatus::AutoSizeGrid(int nView) {
  // A column of words is as wide as its widest value, 65535: sized with that
  // text in its first value cell, which is then emptied again.
  static const CString widest(u"65535");
  // Only the first value row gets the sample text, which is enough because a column takes the
  // width of its widest cell. The loop after AutoSize must visit the same columns, or 65535 would
  // stay visible as if it were a reading.
  for (int c = m_nFixedCols; c < m_nCols; ++c)
    if (IoColumnHoldsWords(nView, c)) m_grid.SetItemText(m_nFixedRows, c, widest);
  m_grid.AutoSize(0);
  for (int c = m_nFixedCols; c < m_nCols; ++c)
    if (IoColumnHoldsWords(nView, c)) m_grid.SetItemText(m_nFixedRows, c, u"");
}

// The I/O view is the fallback: it is returned when neither of the other two buttons is checked or
// found.
int CIOStatus::GetView() {
  auto checked = [this](UINT nID) {
    auto* p = static_cast<CButton*>(GetDlgItem(nID));
    return p && p->GetCheck() == BST_CHECKED;
  };
  if (checked(IDC_IO_VIEW_FLAGS)) return VIEW_FLAGS;
  if (checked(IDC_IO_VIEW_ANALOG_FLAGS)) return VIEW_ANALOG_FLAGS;
  return VIEW_IO;
}

void CIOStatus::LayoutGrid() {
  FillGrid(GetView(), FALSE);
  m_grid.Refresh();
}

void CIOStatus::OnViewChange() { LayoutGrid(); }

// The view buttons are not among these controls, so the view can be changed while polling runs;
// PollCycle asks for it again at each tick.
void CIOStatus::EnableSettings(BOOL bEnable) {
  for (UINT nID : kSettingControls)
    if (CWnd* p = GetDlgItem(nID)) p->EnableWindow(bEnable);
}

// Serves both directions of the button. On the way to a connection the button stays disabled after
// this method returns, and OnTimer enables it again when the first cycle has ended, so a second
// click cannot start another connection meanwhile.
void CIOStatus::OnConnect() {
  CWnd* pButton = GetDlgItem(IDC_IO_CONNECT);
  if (!pButton || !pButton->IsWindowEnabled()) return;
  pButton->EnableWindow(FALSE);
  // The caption is the only record of the state. OnTimer writes "Disconnect" after a good cycle
  // and ReturnToIdle writes "Connect", so the texts in the three places must stay the same.
  if (GetDlgItemText(IDC_IO_CONNECT) == u"Disconnect") {
    LayoutGrid();
    ReturnToIdle();
    pButton->EnableWindow(TRUE);
    return;
  }
  CString entry;
  if (auto* pPorts = static_cast<CComboBox*>(GetDlgItem(IDC_IO_PORT)); pPorts && pPorts->GetCurSel() != CB_ERR)
    pPorts->GetLBText(pPorts->GetCurSel(), entry);
  // A field that does not hold a number (an empty "Device Address") has
  // been named to the user: nothing is opened and nothing polled.
  if (!UpdateData(TRUE)) {
    pButton->EnableWindow(TRUE);
    return;
  }
  if (m_pFrame) m_pFrame->m_nComPort = PortNumberOfEntry(entry);
  OpenMonitorPort();
  KillTimer(TIMER_IO_POLL);
  // The first cycle comes one full period after the click, with the default of 3 after 3000 ms.
  SetTimer(TIMER_IO_POLL, RefreshPeriodMs());
}

UINT CIOStatus::RefreshPeriodMs() const { return static_cast<UINT>(std::clamp(m_nRefreshTime, 1, 30) * 1000); }

// Sets both flags of the link together according to the result, since other users of the frame's
// link see the same flags. With port number 0 nothing is opened and the present state is returned.
BOOL CIOStatus::OpenMonitorPort() {
  if (!m_pFrame) return FALSE;
  CSerialLink& link = m_pFrame->m_link;
  link.m_nComPort = m_pFrame->m_nComPort;
  if (m_pFrame->m_nComPort == 0) return link.m_bPortOpen;
  const int baud = static_cast<int>(TextNumber(GetDlgItemText(IDC_IO_BAUD)));
  const int stopBits = m_nStopBits != 0 ? TWOSTOPBITS : ONESTOPBIT;
  // The data bits member is a choice, not a number: 0 gives 7 and anything else gives 8.
  // "None,8,1" therefore opens with 8 data bits, parity 0 and one stop bit.
  if (link.OpenComm(baud, 7 + (m_nDataBits != 0), m_nParity, stopBits)) {
    link.m_bPortOpen = TRUE;
    link.m_bDeviceLinked = TRUE;
  } else {
    link.m_bPortOpen = FALSE;
    link.m_bDeviceLinked = FALSE;
    AfxMessageBox(CoreTextFormatted(coretext::LINK_PORT_NOT_OPENED, m_pFrame->m_nComPort), MB_OK);
  }
  return link.m_bPortOpen;
}

void CIOStatus::CloseMonitorPort() {
  if (!m_pFrame) return;
  m_pFrame->m_link.CloseComm();
  m_pFrame->m_link.m_bPortOpen = FALSE;
  m_pFrame->m_link.m_bDeviceLinked = FALSE;
}

void CIOStatus::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != TIMER_IO_POLL) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // The address is read from its field at every cycle, with the checks of
  // Connect: an emptied or invalid one is named to the user, with no tick
  // meanwhile, and polling stops before anything is sent.
  KillTimer(TIMER_IO_POLL);
  if (!ReadAddress()) {
    ReturnToIdle();
  } else {
    // The timer is set again before the cycle, so the period runs from the start of one cycle to
    // the start of the next and does not grow by the time the cycle takes.
    SetTimer(TIMER_IO_POLL, RefreshPeriodMs());
    if (PollCycle()) {
      EnableSettings(FALSE);
      SetDlgItemText(IDC_IO_CONNECT, u"Disconnect");
    } else {
      // Must come before the message box: the box handles messages while it is open, and a timer
      // still running would start further cycles behind it.
      ReturnToIdle();
      AfxMessageBox(IDS_CHECK_CABLE, MB_ICONQUESTION);
    }
  }
  if (CWnd* pButton = GetDlgItem(IDC_IO_CONNECT)) pButton->EnableWindow(TRUE);
}

// Polling ends: the device time shows no reading older than the link.
void CIOStatus::ReturnToIdle() {
  CloseMonitorPort();
  KillTimer(TIMER_IO_POLL);
  EnableSettings(TRUE);
  SetDlgItemText(IDC_IO_CONNECT, u"Connect");
  SetDlgItemText(IDC_IO_DEVICE_TIME, u"");
}

BOOL CIOStatus::PollCycle() {
  if (!m_pFrame) return FALSE;
  IoPollSettings settings;
  settings.bySlave = static_cast<BYTE>(m_nDeviceAddress & 0xFF);
  // The delay comes from the text and not from m_nPollDelay, so the value standing in the field at
  // this moment counts. The clamp keeps even a saturated number within the range of an int.
  settings.nPollDelayMs = static_cast<int>(std::clamp<long long>(TextNumber(GetDlgItemText(IDC_IO_POLL_DELAY)), 0, 65535));
  settings.nView = GetView();
  CIoMonitorPoll poll(m_pFrame->m_link, m_pFrame);
  poll.m_nTimeoutPercent = m_nTimeoutPercent;
  const BOOL ok = poll.PollCycle(settings, this);
  if (ok) m_grid.Invalidate();
  return ok;
}

void CIOStatus::ShowDeviceTime(unsigned hour, unsigned minute, unsigned second) {
  // The parts are not padded: 9, 5 and 3 show as "9:5:3".
  SetDlgItemText(IDC_IO_DEVICE_TIME, CString::Formatted(u"%d:%d:%d", hour, minute, second));
}

// Called back during a poll cycle. IoAreaCells turns the raw bytes into cell positions and values;
// only those cells are touched, the rest keep what they show.
void CIOStatus::ShowAreaValues(int nArea, const BYTE* data, int n) {
  std::vector<IoCellValue> cells;
  IoAreaCells(nArea, data, n, cells);
  for (const IoCellValue& c : cells) {
    if (!m_grid.IsValid(c.row, c.col)) continue;  // the view changed under the cycle
    m_grid.SetItemText(c.row, c.col, CString::Formatted(u"%d", c.value));
    m_grid.SetItemFgColour(c.row, c.col, IoValueTextColour(c.value));
  }
}

// Derives the three line settings that OpenMonitorPort uses from the selected text. "Even,8,2"
// gives parity 2, data bits 1 and, as it contains no "1", stop bits 1.
void CIOStatus::OnFramingChange() {
  auto* pFraming = static_cast<CComboBox*>(GetDlgItem(IDC_IO_FRAMING));
  if (!pFraming || pFraming->GetCurSel() == CB_ERR) return;
  pFraming->GetLBText(pFraming->GetCurSel(), m_strFraming);
  const CString& t = m_strFraming;
  if (t.Find(u"None") >= 0) m_nParity = 0;
  else if (t.Find(u"Odd") >= 0) m_nParity = 1;
  else if (t.Find(u"Even") >= 0) m_nParity = 2;
  if (t.Find(u"7") >= 0) m_nDataBits = 0;
  else if (t.Find(u"8") >= 0) m_nDataBits = 1;
  if (t.Find(u"1") >= 0) m_nStopBits = 0;
  else if (t.Find(u"2") >= 0) m_nStopBits = 1;
}

// Corrects the field while the user types: 256 becomes 255. An emptied field reads as 0 and is
// left empty, which is why ReadAddress still has to check it.
void CIOStatus::OnAddressUpdate() {
  const long long value = TextNumber(GetDlgItemText(IDC_IO_ADDRESS));
  if (value > 255) SetDlgItemText(IDC_IO_ADDRESS, u"255");
  else if (value < 0) SetDlgItemText(IDC_IO_ADDRESS, u"0");
}

// Here an empty field does get rewritten, as 0 is below the minimum of 10. The new text is within
// the limits, so a further notification caused by it changes nothing.
void CIOStatus::OnPollDelayUpdate() {
  const long long value = TextNumber(GetDlgItemText(IDC_IO_POLL_DELAY));
  if (value < 10) SetDlgItemText(IDC_IO_POLL_DELAY, u"10");
  else if (value > 65535) SetDlgItemText(IDC_IO_POLL_DELAY, u"65535");
}

void CIOStatus::OnUpdateEditCopyCut(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_grid.GetSelectedCells().empty()); }

void CIOStatus::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  COleDataObject data;
  pCmdUI->Enable(data.AttachClipboard() && data.IsDataAvailable(CF_UNICODETEXT));
}

BOOL CIOStatus::PreTranslateMessage(MSG* pMsg) {
  // The tool tip sees every message first, also the keys that are held back below.
  m_tip.RelayEvent(pMsg);
  // Enter and Escape go to the focused control alone: neither presses the
  // default button nor cancels the dialog.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    DispatchMessage(pMsg);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CIOStatus::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // A minimized window reports size 0. Leaving the last size alone then makes the next difference
  // count from the layout the controls really have.
  if (cx < 2 || cy < 2 || m_nLastCx < 0) return;
  const int dx = cx - m_nLastCx, dy = cy - m_nLastCy;
  m_nLastCx = cx;
  m_nLastCy = cy;
  auto move = [this](UINT nID, int x, int y, int w, int h) {
    if (CWnd* p = GetDlgItem(nID)) p->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOREDRAW);
  };
  auto rectOf = [this](UINT nID, CRect* r) {
    CWnd* p = GetDlgItem(nID);
    if (!p) return false;
    p->GetWindowRect(r);
    ScreenToClient(r);
    return true;
  };
  CRect r;
  if (rectOf(IDC_IO_GRID, &r)) {
    // A grid no more than 20 pixels high or wide is shifted in place of being resized when it lies
    // near the edge or the dialog is not growing, so shrinking does not take its size below zero
    // step by step. Otherwise, growing from 600x400 to 650x420 makes the grid 50 wider and 20
    // higher.
    const bool moveV = r.Height() <= 20 && (r.top < 7 || dy <= 0);
    const bool moveH = r.Width() <= 20 && (r.left < 7 || dx <= 0);
    if (moveV || moveH) move(IDC_IO_GRID, r.left + dx, r.top + dy, r.Width(), r.Height());
    else move(IDC_IO_GRID, r.left, r.top, r.Width() + dx, r.Height() + dy);
  }
  if (rectOf(IDC_IO_SIZE_GRIP, &r)) move(IDC_IO_SIZE_GRIP, r.left + dx, r.top + dy, r.Width(), r.Height());
  for (UINT nID : kMovedControls)
    if (rectOf(nID, &r)) move(nID, r.left + dx, r.top, r.Width(), r.Height());
  // The moves above are done without redrawing; this paints the new arrangement once.
  Invalidate();
  if (CWnd* pGrip = GetDlgItem(IDC_IO_SIZE_GRIP)) pGrip->ShowWindow(nType == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
}

void CIOStatus::StopPolling() {
  KillTimer(TIMER_IO_POLL);
  CloseMonitorPort();
}

void CIOStatus::OnOK() {
  StopPolling();
  CDialog::OnOK();
}

// The caption's close box: the port is closed as by Close, so the frame's
// link flags never claim a port that nothing polls.
void CIOStatus::OnCancel() {
  StopPolling();
  CDialog::OnCancel();
}
