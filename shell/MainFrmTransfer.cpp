// The main frame's device transfers: the WM_DEVICE_TRANSFER dispatcher, the
// menu commands that post it, progress reporting, the device dialogs, and the
// download, upload and clear around the window-free sequences of
// comm/DeviceTransfer.h.
#include <algorithm>
#include <cstring>
#include <exception>

#include "comm/time/TimeUtils.h"
#include "document/FenraDoc.h"
#include "document/ProgramRules.h"
#include "editor/FenraView.h"
#include "image/ImageChecksum.h"
#include "platform/ui/Answering.h"
#include "platform/ui/ShellOpen.h"
#include "shell/ChineseText.h"
#include "shell/DownloadChecks.h"
#include "shell/IoStatusDlg.h"
#include "shell/MainFrm.h"
#include "shell/UploadDecode.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"

namespace {

constexpr UINT ID_LAD_CONVERT_TO_FBD = 3015;
// Longest time the window system waits for its turn during a pause.
constexpr ULONGLONG kAnswerEveryMs = 20;

struct MenuOp {
  UINT nCommand;
  int nOp;
};
constexpr MenuOp kMenuOps[] = {{32806, OP_UPLOAD},         {32807, OP_DOWNLOAD},     {32798, OP_CLOCK},
                               {32815, OP_SUMMER_WINTER_READ}, {32853, OP_WIFI_READ}, {32856, OP_REMOTE_WIFI_READ},
                               {32820, OP_CLEAR},          {32830, OP_IO_STATUS},    {32794, OP_RUN_STOP}};

int OpOfCommand(UINT nID) {
  for (const MenuOp& m : kMenuOps)
    if (m.nCommand == nID) return m.nOp;
  return 0;
}

// Creates the window of a modeless device dialog when it has none.
template <typename TDialog>
void CreateDeviceDialog(TDialog* pDlg, UINT nID) {
  if (!pDlg || pDlg->m_hWnd) return;
  if (pDlg->Create(nID, nullptr)) pDlg->ShowWindow(SW_SHOW);
}

}  // namespace

// ---- commands --------------------------------------------------------------------

void CMainFrame::OnTransferMenu(UINT nID) {
  if (const int op = OpOfCommand(nID)) PostMessage(WM_DEVICE_TRANSFER, static_cast<WPARAM>(op), 0);
}

void CMainFrame::OnUpdateTransferMenu(CCmdUI* pCmdUI) {
  // The download needs a program; Run/Stop has no device operation.
  const UINT id = pCmdUI->m_nID;
  if (id == 32794) {
    pCmdUI->Enable(FALSE);
  } else if (id == 32807) {
    pCmdUI->Enable(GetActiveDiagram() != nullptr);
  } else {
    pCmdUI->Enable(TRUE);
  }
}

CFenraDoc* CMainFrame::GetActiveDiagram() const {
  CMDIChildWnd* child = const_cast<CMainFrame*>(this)->MDIGetActive();
  auto* view = child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  return view ? view->GetDocument() : nullptr;
}

// ---- information lines and progress ---------------------------------------------------

void CMainFrame::Pause(int ms) {
  ms = ms * m_nTransferPausePercent / 100;
  if (m_nBlockingOps == 0) {
    DelayMs(ms);
    return;
  }
  // The window system has its turn every few milliseconds of the pause.
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::max(ms, 0));
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    AfxAnswerWindowSystem();
    DelayMs(static_cast<int>(std::min<ULONGLONG>(end - now, kAnswerEveryMs)));
  }
}

void CMainFrame::WhileWaiting() {
  if (m_nBlockingOps > 0) AfxAnswerWindowSystem();
}

void CMainFrame::OnClose() {
  // From now on (also while a transfer holds the close back) the program
  // takes no file of a later start, and what one handed over and has not
  // begun to open goes back to it: it is not opened behind the close's
  // questions, to be closed unseen. An open already begun ends first: the
  // close is answered after it, with its questions as usual; a close given
  // up takes files again.
  StopTakingHandOvers();
  if (m_nBlockingOps > 0) {
    m_bCloseAfterTransfer = TRUE;
    return;
  }
  if (IsHandOverUnderWay()) {
    if (!m_bCloseAfterHandOver) {
      m_bCloseAfterHandOver = TRUE;
      // Asked again of the main window that waits for it, if it is still there.
      CallAfterHandOvers([] {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame && frame->m_bCloseAfterHandOver) {
          frame->m_bCloseAfterHandOver = FALSE;
          frame->PostMessage(WM_CLOSE);
        }
      });
    }
    return;
  }
  CMDIFrameWnd::OnClose();
}

void CMainFrame::ReportProgress(int kind, int value) {
  if (!m_pProgressDlg) return;
  if (kind == 2) {
    if (!m_pProgressDlg->m_hWnd) ShowTransferDialog(6, nullptr, nullptr);
    if (m_pProgressDlg->HasProgressBar()) {
      const int phase = m_nLastTransferOp == OP_DOWNLOAD || m_nLastTransferOp == OP_CLEAR ? PHASE_DOWNLOAD
                        : m_nLastTransferOp == OP_UPLOAD                                  ? PHASE_UPLOAD
                                                                                           : PHASE_OTHER;
      m_pProgressDlg->SendMessage(WM_TRANSFER_PROGRESS, static_cast<WPARAM>(value), phase);
    }
    if (value >= 100 && m_pProgressDlg->m_hWnd) m_pProgressDlg->DestroyWindow();
  } else if (kind == -1) {
    if (m_pProgressDlg->HasProgressBar()) {
      m_pProgressDlg->PostMessage(WM_TRANSFER_PROGRESS, 0, PHASE_FAILED);
      m_pProgressDlg->DestroyWindow();
    }
  }
}

int CMainFrame::ShowTransferDialog(int kind, int* pValue, BYTE* pPassword) {
  switch (kind) {
    case 2: {
      CPasswordDlg dlg(this);
      const int result = static_cast<int>(dlg.DoModal());
      if (result == IDOK && pPassword)
        for (int i = 0; i < dlg.m_strPassword.GetLength() && i < 8; ++i)
          pPassword[i] = static_cast<BYTE>(dlg.m_strPassword[i] & 0xFF);
      return result;
    }
    case 4: CreateDeviceDialog(m_pSetClockDlg, 172); break;
    case 5: CreateDeviceDialog(m_pSummerWinterDlg, 211); break;
    case 6:
      if (m_pProgressDlg && !m_pProgressDlg->m_hWnd) {
        CreateDeviceDialog(m_pProgressDlg, 131);
        m_pProgressDlg->SetRange(0, 100);
        // The transfer keeps the event loop waiting: the dialog appears now.
        AfxShowWindowNow(m_pProgressDlg);
      }
      break;
    case 7: CreateDeviceDialog(m_pWifiDlg, 543); break;
    case 8: CreateDeviceDialog(m_pRemoteWifiDlg, 550); break;
    case 13:
      if (pValue) *pValue = 1;
      return 1;
    case 1: case 3: case 9: case 10: case 12: case 14: return 1;
    default: break;
  }
  return -1;
}

// ---- the dispatcher ----------------------------------------------------------------

LRESULT CMainFrame::OnDeviceTransfer(WPARAM wParam, LPARAM lParam) {
  // The operation runs to its end here. While it waits on the port, the
  // window system has its turn; a close asked meanwhile is answered after
  // it, as File/Exit. The I/O status dialog keeps its own event loop.
  if (wParam == OP_IO_STATUS) {
    OnTransferCommand(wParam, lParam);
    return 0;
  }
  struct Blocking {
    CMainFrame* frame;
    explicit Blocking(CMainFrame* f) : frame(f) { ++frame->m_nBlockingOps; }
    ~Blocking() {
      if (--frame->m_nBlockingOps == 0 && frame->m_bCloseAfterTransfer) {
        frame->m_bCloseAfterTransfer = FALSE;
        frame->PostMessage(WM_CLOSE);
      }
    }
  } blocking(this);
  // Input given meanwhile is dropped; what later starts hand over opens
  // after it, unless a close was asked meanwhile (it goes back to them).
  CBlockingOperation operation;
  OnTransferCommand(wParam, lParam);
  return 0;
}

void CMainFrame::CloseProgramUnasked(CFenraDoc* pDoc) {
  // That program, whatever window came forward meanwhile; one already
  // closed is left alone.
  for (CDocTemplate* t : AfxGetApp()->GetDocTemplates())
    for (CDocument* d : t->GetDocuments())
      if (d == pDoc) {
        pDoc->SetModifiedFlag(FALSE);
        pDoc->OnCloseDocument();
        InvalidateDocumentToolboxPages();
        return;
      }
}

BOOL CMainFrame::ConnectPort() {
  if (m_nComPort == 0) OnComConfiguration();
  if (m_nComPort == 0) return FALSE;
  m_link.m_nComPort = m_nComPort;
  return m_link.ConnectDevice();
}

void CMainFrame::OnTransferCommand(WPARAM wParam, LPARAM lParam) {
  const int op = static_cast<int>(wParam);
  if (op < 1 || op > 32) return;
  auto connected = [this] { return ConnectPort(); };
  auto readAndShow = [this](int flag, const char16_t* start, const char16_t* error, const char16_t* done, int kind) {
    AppendInfoText(start);
    const int result = TransferDeviceSettings(flag);
    if (result == 0) {
      AppendInfoText(error);
      AfxMessageBox(IDS_CHECK_CABLE, MB_ICONQUESTION);
    } else {
      AppendInfoText(done);
    }
    DisconnectDevice();
    if (result != 0) ShowTransferDialog(kind, nullptr, nullptr);
  };
  switch (op) {
    case OP_DOWNLOAD: {
      m_nLastTransferOp = op;
      CFenraDoc* doc = GetActiveDiagram();
      if (!doc) return;
      CFenraDoc* converted = nullptr;
      const CFenraDoc* drawn = nullptr;
      if (doc->IsLadder()) {
        if (UINT failed = CheckDiagramForDownload(doc)) {
          AfxMessageBox(failed, MB_ICONERROR);
          return;
        }
      }
      // What the toolbox and the pages would not make is not sent: a contact
      // left on a coil or function block the program no longer has (its coil
      // was deleted) is drawn on nothing the device has, and the conversion
      // would send a constant in its place.
      if (CString why; !CheckProgramRules(*doc, doc->m_blockList, ProgramDoor::Download, &why)) {
        AppendInfoText(why + u"\n");
        AfxMessageBox(CString::Formatted(UiString(IDS_PROGRAM_NOT_SENT).GetString(), why.GetString()), MB_ICONERROR);
        return;
      }
      if (doc->IsLadder()) {
        SendMessage(WM_COMMAND, ID_LAD_CONVERT_TO_FBD, 0);
        CFenraDoc* now = GetActiveDiagram();
        if (!now || now == doc || now->IsLadder()) return;  // no conversion
        drawn = doc;
        doc = converted = now;
      }
      if (UINT failed = CheckDiagramForDownload(doc)) {
        AfxMessageBox(failed, MB_ICONERROR);
      } else if (const int modbus = RecountDownloadCounts(doc, nullptr)) {
        AfxMessageBox(CString::Formatted(UiString(IDS_MODBUS_NOT_MASTER).GetString(),
                                         modbus - FIRST_FUNCTION_BLOCK_NUMBER),
                      MB_ICONERROR);
      } else if (connected()) {
        DownloadProgram(doc, drawn);
        DisconnectDevice();
        Pause(XFER_PAUSE_AFTER_DOWNLOAD);
      } else {
        return;  // the converted program stays open
      }
      if (converted) CloseProgramUnasked(converted);
      return;
    }
    case OP_UPLOAD:
      m_nLastTransferOp = op;
      if (connected()) {
        UploadProgram();
        DisconnectDevice();
      }
      Pause(XFER_PAUSE_AFTER_UPLOAD);
      return;
    case OP_CLEAR:
      m_nLastTransferOp = op;
      if (connected()) {
        ClearProgram();
        DisconnectDevice();
      }
      return;
    case OP_IO_STATUS: {
      m_nLastTransferOp = op;
      CIOStatus dlg(this);
      dlg.DoModal();
      return;
    }
    case OP_WIFI_READ:
      if (connected())
        readAndShow(SF_WIFI_READ, u"WIFI Setup Reading Starts...\n", u"WIFI(0x83XX) Setup Reading Error!\n",
                    u"WIFI Setup Reading Succeeds\n", 7);
      m_nLastTransferOp = op;
      return;
    case OP_CLOCK:
      ShowTransferDialog(4, nullptr, nullptr);
      m_nLastTransferOp = op;
      return;
    case OP_SUMMER_WINTER_READ:
      if (connected())
        readAndShow(SF_SUMMER_WINTER_READ, u"Summer/Winter Time Reading Starts...\n",
                    u"Summer/Winter Time Reading Error!\n", u"Summer/Winter Time Reading Succeeds\n", 5);
      m_nLastTransferOp = op;
      return;
    case OP_SETTINGS: {
      if (!connected()) return;
      const int flags = static_cast<int>(lParam);
      const int result = TransferDeviceSettings(flags);
      struct Line {
        int flag;
        const char16_t* text;
      };
      if (result == 0) {
        AfxMessageBox(IDS_CHECK_CABLE, MB_ICONQUESTION);
        static const Line kSuspend[] = {{SF_CLOCK_SET, u"Clock Setting Suspend!\n"},
                                        {SF_CLOCK_READ, u"Clock Reading Suspend!\n"},
                                        {SF_CALIBRATION_SET, u"Clock Calibration Suspend!\n"},
                                        {SF_CALIBRATION_READ, u"Clock Calibration Reading Suspend!\n"},
                                        {SF_WIFI_WRITE, u"WIFI Setup Setting Suspend!\n"},
                                        {SF_REMOTE_WIFI_WRITE, u"Remote Control WIFI(0x7461) Setup Setting Suspend!\n"}};
        for (const Line& l : kSuspend)
          if (flags & l.flag) {
            AppendInfoText(l.text);
            break;
          }
      } else {
        static const Line kDone[] = {{SF_CLOCK_SET, u"Clock Setting Succeed!\n"},
                                     {SF_CALIBRATION_SET, u"Clock Calibration Setting Succeed!\n"},
                                     {SF_SUMMER_WINTER_WRITE, u"Summer/Winter Time Writing Succeed!\n"},
                                     {SF_WIFI_WRITE, u"WIFI Setup Writing Succeed!\n"},
                                     {SF_REMOTE_WIFI_WRITE, u"Remote Control WIFI Setup Writing Succeed!\n"},
                                     {SF_CLOCK_READ, u"Clock Reading Succeeds\n"},
                                     {SF_CALIBRATION_READ, u"Clock Calibration Reading Succeeds\n"}};
        for (const Line& l : kDone)
          if (flags & l.flag) {
            AppendInfoText(l.text);
            break;
          }
        if ((flags & (SF_CLOCK_READ | SF_CALIBRATION_READ)) && m_pSetClockDlg) m_pSetClockDlg->ShowReadValues();
      }
      DisconnectDevice();
      m_nLastTransferOp = op;
      return;
    }
    case OP_REMOTE_WIFI_READ:
      if (connected())
        readAndShow(SF_REMOTE_WIFI_READ, u"Remote Control WIFI Setup(0x7461) Reading Starts...\n",
                    u"Recontrol Control WIFI(0x7461) Setup Reading Error!\n",
                    u"Remote Control WIFI(0x7461) Setup Reading Succeeds\n", 8);
      m_nLastTransferOp = op;
      return;
    case OP_REMOTE_WIFI_RESET:
      if (connected()) {
        m_transfer.FactoryResetRemoteWifi();
        DisconnectDevice();
      }
      m_nLastTransferOp = op;
      return;
    case 32:
      m_nLastTransferOp = op;
      ShowTransferDialog(6, nullptr, nullptr);
      return;
    case 1: case 2: case 16: case 17: case 20: case 21: case 22:
      m_nLastTransferOp = op;
      return;
    default:
      return;
  }
}

int CMainFrame::TransferDeviceSettings(int flags) {
  DeviceSettings s{m_pSetClockDlg, m_pSummerWinterDlg, m_pWifiDlg, m_pRemoteWifiDlg};
  return m_transfer.TransferDeviceSettings(flags, s);
}

// ---- download, upload, clear ----------------------------------------------------------

namespace {
// Runs a transfer; an exception inside it (out of memory) ends it with the
// progress dialog closed and the operation's failure message.
template <typename F>
int Guarded(CMainFrame* frame, UINT nFailed, F f) {
  try {
    return f();
  } catch (const std::exception&) {
    frame->ReportProgress(-1, 0);
    AfxMessageBox(nFailed, MB_ICONERROR);
    return 0;
  }
}
}  // namespace

int CMainFrame::DownloadProgram(CFenraDoc* pDoc, const CFenraDoc* pDrawn) {
  return Guarded(this, IDS_DOWNLOAD_FAILED, [&] { return DownloadProgramSteps(pDoc, pDrawn); });
}

int CMainFrame::UploadProgram() {
  return Guarded(this, IDS_UPLOAD_FAILED, [&] { return UploadProgramSteps(); });
}

int CMainFrame::ClearProgram() {
  return Guarded(this, IDS_CLEAR_FAILED, [&] { return ClearProgramSteps(); });
}

int CMainFrame::DownloadProgramSteps(CFenraDoc* pDoc, const CFenraDoc* pDrawn) {
  CFenraCoreRule rule;
  if (!BuildDownloadImage(pDoc, &rule, pDrawn)) {
    // The encoder, or the image read back otherwise than drawn, says what is
    // wrong; the device is not touched.
    const CString& reason = rule.GetResult().strMessage;
    AppendInfoText(reason + u"\n");
    if (reason.IsEmpty()) AfxMessageBox(IDS_INTERNAL_ERROR, MB_ICONERROR);
    else AfxMessageBox(CString::Formatted(UiString(IDS_PROGRAM_NOT_SENT).GetString(), reason.GetString()), MB_ICONERROR);
    return 0;
  }
  DownloadImage image;
  image.pSections = rule.GetSectionsXmit();
  image.pProgram = rule.GetProgramXmit();
  image.nProgramSize = rule.GetProgramSize();
  image.pMessages = rule.GetMessagesXmit();
  image.nMessageBytes = rule.GetMessageBytes();
  DownloadTarget target;
  target.bySeries = pDoc->m_hardware.GetSeries();
  target.info.wModel = pDoc->m_hardware.m_wModel;
  target.info.wMinVersion = pDoc->m_hardware.m_wMinFirmware;
  target.info.wFlags = XFER_DOWNLOAD;
  if (m_transfer.WriteProgramImage(image, target) == 0) {
    ReportProgress(-1, 0);
    AppendInfoText(u"DownLoad Suspend!\n");
    AfxMessageBox(IDS_CHECK_CABLE, MB_ICONQUESTION);
    AfxMessageBox(IDS_DOWNLOAD_FAILED, MB_ICONERROR);
  }
  return 1;
}

int CMainFrame::UploadProgramSteps() {
  UploadedImage image;
  if (m_transfer.ReadProgramImage(&image) == 0) {
    ReportProgress(-1, 0);
    AppendInfoText(u"UpLoad Suspend!\n");
    AfxMessageBox(IDS_CHECK_CABLE, MB_ICONQUESTION);
    AfxMessageBox(IDS_UPLOAD_FAILED, MB_ICONERROR);
    return 0;
  }
  if (m_transfer.m_nPasswordPrompt == 0) {
    AfxMessageBox(IDS_WRONG_PASSWORD, MB_ICONEXCLAMATION);
    m_transfer.m_nPasswordPrompt = 1;
    return 0;
  }
  if (!image.bComplete) {
    // Nothing half read becomes a program.
    if (m_transfer.m_nPasswordPrompt == 2) return 0;
    if (image.nImageSize == -2) {
      AfxMessageBox(IDS_PROJECT_SIZE, MB_ICONEXCLAMATION);
    } else if (image.nImageSize == -1 || image.nBeginResult == RTU_ERR_NO_PROGRAM) {
      AfxMessageBox(IDS_PROGRAM_EMPTY, MB_ICONEXCLAMATION);
    } else {
      AfxMessageBox(IDS_UPLOAD_FAILED, MB_ICONERROR);
    }
    return 0;
  }
  // Back into image byte order.
  CopyToWireOrder(image.sections.data(), image.sections.data(), image.sections.size());
  CopyToWireOrder(image.program.data(), image.program.data(), image.program.size());
  CopyToWireOrder(image.messages.data(), image.messages.data(), image.messages.size());
  const BOOL showProperties = g_bShowPropertiesAtNewFile;
  g_bShowPropertiesAtNewFile = FALSE;
  m_nNextDiagramKind = LANGUAGE_FBD;
  NewDocument();
  g_bShowPropertiesAtNewFile = showProperties;
  CMDIChildWnd* child = MDIGetActive();
  auto* view = child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  CFenraDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return 0;
  AppendInfoText(UiString(IDS_DRAWING));
  CString error;
  if (!DecodeUploadedImage(image, doc, view, &error)) {
    // The new window holds nothing of the device: it goes again.
    AppendInfoText(error + u"\n");
    CloseProgramUnasked(doc);
    AfxMessageBox(UiString(IDS_UPLOAD_FAILED), MB_ICONERROR);  // in the interface's language, as the reason
    return 0;
  }
  doc->m_undo.SaveOpenedState(doc);
  g_wHardwareCode = doc->m_hardware.m_wModel;
  AppendInfoText(UiString(IDS_DRAWN));
  view->Invalidate();
  return 1;
}

int CMainFrame::ClearProgramSteps() {
  if (AfxMessageBox(IDS_CONFIRM_CLEAR, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  if (CFenraDoc* doc = GetActiveDiagram()) doc->UpdateBlockMemorySizes();
  CFenraCoreRule rule;
  rule.AllocImage(IMAGE_ALLOC_CLEAR, 0);
  if (m_transfer.WriteClearImage(rule.GetClearImage(), CLEAR_IMAGE_SIZE) == 0) {
    ReportProgress(-1, 0);
    AppendInfoText(u"Clear Program Suspend!\n");
    AfxMessageBox(IDS_CHECK_CABLE, MB_ICONQUESTION);
  }
  return 1;
}
