/*
 * Lets the user pick a serial port among those that open when the dialog starts, and test it for a
 * device. FillOpenablePorts writes the captions and SelectedPort reads the number back from the
 * selected one, so both depend on the same "COM<n>" form. The choice is kept in m_nComPort, which
 * follows the selection and is settled by OnConnect before the dialog ends.
 */
#include "shell/ComConfigDlg.h"

#include "comm/SerialLink.h"
#include "platform/core/SerialPort.h"
#include "shell/ChineseText.h"
#include "shell/MainFrm.h"

namespace {
constexpr int IDC_PORTS = 1231, IDC_CONNECT = 1224, IDC_DETECT = 1225, IDC_CANCEL_BUTTON = 1014;
constexpr int IDC_PORT_LABEL = 1075, IDC_HELP_BUTTON = 9;
constexpr int kMaxPort = 256;
}  // namespace

void FillOpenablePorts(CComboBox* pPorts, int nSelect) {
  if (!pPorts) return;
  for (int n = 1; n <= kMaxPort; ++n) {
    // Share mode 0 asks for the port alone, so one held by another program fails here. The handle
    // is closed at once, or the port could not be opened again later.
    HANDLE h = CreateFileW(CSerialLink::PortName(n), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    CloseHandle(h);
    pPorts->AddString(CString::Formatted(u"COM%d", n));
  }
  // The exact search matters: a prefix search for "COM1" could stop at "COM10".
  const int sel = nSelect != -1 ? pPorts->FindStringExact(-1, CString::Formatted(u"COM%d", nSelect)) : CB_ERR;
  // In an empty list this selects nothing, and SelectedPort then gives -1.
  pPorts->SetCurSel(sel != CB_ERR ? sel : 0);
}

int PortNumberOfEntry(const CString& text) {
  int n = 0;
  for (int i = 3; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) n = n * 10 + (text[i] - u'0');
  return n;
}

BEGIN_MESSAGE_MAP(CComConfigDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_PORTS, &CComConfigDlg::OnSelChange)
  ON_BN_CLICKED(IDC_CONNECT, &CComConfigDlg::OnConnect)
  ON_BN_CLICKED(IDC_DETECT, &CComConfigDlg::OnDetect)
  ON_BN_CLICKED(IDC_CANCEL_BUTTON, &CComConfigDlg::OnCancelButton)
END_MESSAGE_MAP()

CComConfigDlg::CComConfigDlg(CWnd* pParent) : CDialog(126, pParent) {}

BOOL CComConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    // The text keys of the port label and the Cancel button differ from their control ids, hence
    // the pairs. A key without Chinese text keeps the present caption.
    const std::pair<int, WORD> texts[] = {{IDC_PORT_LABEL, 32773}, {IDC_DETECT, 1225}, {IDC_CONNECT, 1224},
                                          {IDC_CANCEL_BUTTON, 2}, {IDC_HELP_BUTTON, 9}};
    for (const auto& [id, key] : texts) SetDlgItemText(id, ChineseTextOr(key, GetDlgItemText(id)));
  }
  // Only the ports that can be opened now: absent ones and ports in use are left out.
  FillOpenablePorts(static_cast<CComboBox*>(GetDlgItem(IDC_PORTS)), m_nComPort);
  return TRUE;
}

int CComConfigDlg::SelectedPort() const {
  auto* ports = static_cast<CComboBox*>(GetDlgItem(IDC_PORTS));
  int sel = ports ? ports->GetCurSel() : CB_ERR;
  if (sel == CB_ERR) return -1;
  CString text;
  ports->GetLBText(sel, text);
  return PortNumberOfEntry(text);
}

void CComConfigDlg::OnSelChange() {
  int port = SelectedPort();
  if (port != -1) m_nComPort = port;
}

void CComConfigDlg::OnConnect() {
  int port = SelectedPort();
  if (port == -1) {
    // The dialog still ends with IDOK, and the caller gets 0, a number no entry has.
    m_nComPort = 0;
    AfxMessageBox(UiString(IDS_CHECK_CABLE), MB_ICONQUESTION);
  } else {
    m_nComPort = port;
  }
  EndDialog(IDOK);
}

void CComConfigDlg::OnDetect() {
  int port = SelectedPort();
  if (port == -1) {
    AfxMessageBox(UiString(IDS_CHECK_CABLE), MB_ICONQUESTION);
    return;
  }
  CWnd* button = GetDlgItem(IDC_DETECT);
  const CString caption = button ? button->GetWindowText() : CString();
  if (button) {
    button->SetWindowText(CString::Formatted(u"COM%d", port));
    // Disabled so that a second click cannot start another test meanwhile.
    button->EnableWindow(FALSE);
    // The test blocks until the device answers or the time-out passes: show
    // the busy button now, not after it.
    button->UpdateWindow();
  }
  DWORD err = 0;
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (frame && !frame->ProbeDevice(&err, 0, port)) AfxMessageBox(UiString(IDS_CHECK_CABLE), MB_ICONQUESTION);
  if (button) {
    button->EnableWindow(TRUE);
    button->SetWindowText(caption);  // in the interface's language
  }
}
