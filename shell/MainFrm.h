// CMainFrame: the main window with its menus, tool bar (with the New
// drop-down), status bar, the information window, the toolbox bar "WorkBox"
// and the frame's own commands. The status-bar series controls take their
// places here in a later step.
#pragma once

#include "comm/SerialLink.h"
#include "controls/CtrlStatusBar.h"
#include "platform/ui/Afx.h"
#include "shell/DeviceDialogs.h"
#include "shell/InfoWindowBar.h"
#include "shell/WorkBox.h"
#include "shell/core/AstroCities.h"

class CChildFrame;
class CFenraDoc;
class CFenraView;
class CSeriesButton;
class CSeriesLabel;

class CMainFrame : public CMDIFrameWnd, public ITransferHost {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT lpcs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  // While the active view simulates, the frame's activation changes go on to it;
  // losing the activation, or getting it back from a sheet, closes the analog value window.
  void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) override;
  void OnActiveViewChanged(CView* pView) override;
  // At idle, with the bars: the WorkBox pages frame what a click on the
  // active program's sheet places.
  void OnUpdateCmdUIs() override;
  void OnDropFiles(const CStringArray& files) override;
  // The owner-drawn Edit items of the diagram's context menu (Cut, Copy,
  // Paste, Delete): picture, text and the state colours.
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) override;
  // Their width: picture, gap and text.
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) override;

  // The information window (shown while documents are open).
  void ToggleInfoWindow();
  // Widens the docked WorkBox so that the longest name of its pages shows
  // whole in the interface language (never narrower than it was made).
  void FitWorkBoxToNames();
  BOOL IsInfoWindowVisible() const { return m_wndInfoBar.IsBarVisible(); }
  void SetZoomPaneText(const CString& text);
  CCtrlStatusBar& GetStatusBar() { return m_wndStatusBar; }
  // Closes the COM port and clears the link state; returns 0.
  int DisconnectDevice() { return m_link.DisconnectDevice(); }
  // Tests whether a device answers on the port (Automatic Detection).
  BOOL ProbeDevice(DWORD* pErr, BYTE flag, int portNumber) { return m_link.ProbeDevice(pErr, flag, portNumber); }
  // The serial link's messages; its information lines and progress go to the
  // information window and the progress dialog once they exist.
  void ShowLinkMessage(const CString& text, UINT style) override { AfxMessageBox(text, style); }
  // Appends a line (or any text) to the information window.
  void AppendInfoText(const CString& text) override { m_wndInfoBar.AppendText(text); }
  void ReportProgress(int kind, int value) override;
  // The rest of what the transfers need of the frame (MainFrmTransfer.cpp).
  void ShowStringMessage(UINT nID, UINT style) override { AfxMessageBox(nID, style); }
  int PromptPassword(BYTE password[8]) override { return ShowTransferDialog(2, nullptr, password); }
  // The transfers' pauses: the window system has its turn meanwhile.
  void Pause(int ms) override;
  // The link waits for a reply: the window system has its turn.
  void WhileWaiting() override;
  // A close asked while a transfer runs is answered after it.
  void OnClose() override;
  // File/New through the main window, as the transfer operations start a new program.
  void NewDocument() { SendMessage(WM_COMMAND, ID_FILE_NEW, 0); }
  CToolBar& GetToolBar() { return m_wndToolBar; }

  // ---- device transfers (MainFrmTransfer.cpp) --------------------------------
  // Runs operation op (WM_DEVICE_TRANSFER) to its end.
  void OnTransferCommand(WPARAM op, LPARAM flags);
  // Creates or runs a device dialog: 2 password (modal result), 4 clock,
  // 5 summer/winter time, 6 progress, 7 WiFi, 8 remote WiFi, 13 sets *pValue to 1.
  int ShowTransferDialog(int kind, int* pValue, BYTE* pPassword);
  BOOL ReadDeviceInfo(BYTE* buffer, int size, DWORD* pErr) { return m_transfer.ReadDeviceInfo(buffer, size, pErr); }
  // Downloads pDoc; pDrawn is the ladder whose conversion pDoc is (NULL for a
  // function block diagram), which the image must read back as.
  int DownloadProgram(CFenraDoc* pDoc, const CFenraDoc* pDrawn = nullptr);
  int UploadProgram();
  int ClearProgram();
  int TransferDeviceSettings(int flags);
  // Closes a program a transfer opened (a ladder program's conversion), unasked.
  void CloseProgramUnasked(CFenraDoc* pDoc);
  // The diagram document of the active view, or NULL.
  CFenraDoc* GetActiveDiagram() const;
  // Copies the program properties, hardware model and message-text settings.
  static void CopyProgramProperties(CFenraDoc* pTarget, const CFenraDoc* pSource);
  // LAD Convert to FBD (3015): the active ladder program as a new function block diagram.
  void OnLadConvertToFbd();
  // The text of the information window (the transfers' result lines).
  CString GetInfoText() const { return m_wndInfoBar.m_wndEdit.GetWindowText(); }
  CDeviceTransfer m_transfer{m_link, this};
  int m_nLastTransferOp = 0;
  // Pauses of the transfers in per cent of their length (tests shorten them).
  int m_nTransferPausePercent = 100;
  // Transfers running (nested in a modal dialog of another one included).
  int m_nBlockingOps = 0;
  // The main window was asked to close while a transfer ran.
  BOOL m_bCloseAfterTransfer = FALSE;
  // ... or while files a later start handed over were on their way in.
  BOOL m_bCloseAfterHandOver = FALSE;

  // The astronomical clock's city list (MainFrmAstro.cpp): built and read
  // from the settings folder by the constructor. Written back when the
  // program closes, while its window is still there (the application's
  // SaveAllModified), and only when it changed; the destructor writes what
  // a close without that step left.
  void LoadAstroCities();
  // Writes the user cities (deletes the file when there are none) when the
  // list is not what the file holds: FALSE, with the message for the user in
  // *pError, when it could not be written. The same list is not tried again.
  BOOL SaveAstroCities(CString* pError = nullptr);
  // The list as the file holds it (as read at start, or as last written):
  // a damaged or unreadable file holds the built-in cities only, so it is
  // left as it is until the user saves or removes a city.
  std::vector<AstroCity> m_astroCitiesKept;

  CCtrlStatusBar m_wndStatusBar;
  int m_nPropertiesStartPage = 0;
  int m_nOpenDocuments = 0;
  int m_nNextDiagramKind = 1;   // 1 FBD, 2 LAD
  int m_nLanguage = 0;          // 0 English, 1 Chinese
  COLORREF m_crFrameBackground = RGB(255, 255, 255);
  int m_nToolboxBlockType = 0;
  int m_nToolboxMode = 0;
  int m_nComPort = 0;
  // ---- program properties and the status-bar series controls (MainFrmProperties.cpp)
  // File/Properties (32779): the active program's properties sheet.
  void OnProperties();
  // File/Message Text Settings: the active document's message text settings.
  void OnMessageTextSettings();
  void OnUpdateMessageTextSettings(CCmdUI* pCmdUI);
  // Creates the control m_nNewPaneKind names (4 the series button, 6 the
  // series label) at pane m_nNewPaneIndex; RemoveStatusBarControl takes away
  // pane 1 (the button) or 2 (the label).
  void AddStatusBarControl();
  void RemoveStatusBarControl(int nPane);
  // The series label shows the active program's series text.
  void UpdateSeriesLabel();
  int m_nNewPaneIndex = 0;
  int m_nNewPaneKind = 0;
  CSeriesButton* m_pSeriesButton = nullptr;
  CSeriesLabel* m_pSeriesLabel = nullptr;
  CToolBar m_wndToolBar;
  CInfoWindowBar m_wndInfoBar;
  // The toolbox bar: its tabs hold the palette pages (ToolboxPageClass()).
  CCJTabCtrlBar m_wndWorkBox;
  CCJTabCtrlBar* m_pWorkBox = nullptr;
  CImageList m_imlCaptionButtons;
  CImageList m_imlToolboxTabs;
  // The serial link with its Modbus frame builder, and the modeless device
  // dialogs: objects made in OnCreate, destroyed with the window.
  CSerialLink m_link;
  CModBus& m_modbus = m_link.m_modbus;
  CTransferProgressDlg* m_pProgressDlg = nullptr;
  CSetClockDlg* m_pSetClockDlg = nullptr;
  CSummerWinterTimeDlg* m_pSummerWinterDlg = nullptr;
  CWifiSetupDlg* m_pWifiDlg = nullptr;
  CRemoteWifiDlg* m_pRemoteWifiDlg = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
  // The toolbox pages "BSC" and "I/O" show what the active document's kind and model offer.
  void InvalidateDocumentToolboxPages();
  void OnFileNew();
  void OnFileNewLadder();
  void OnLanguage();
  void OnComConfiguration();
  void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  void OnUpdateFrameDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  void OnUpdateProperties(CCmdUI* pCmdUI);
  void OnSeriesClicked();
  void OnUpdateSeriesPane(CCmdUI* pCmdUI);
  void OnUpdateInfoWindow(CCmdUI* pCmdUI);
  void OnInfoWindow() { ToggleInfoWindow(); }
  // View/Simulation Bar, Outputs Bar, Inputs Bar (MainFrmSimBars.cpp).
  static constexpr UINT ID_VIEW_SIM_BAR = 59580, ID_VIEW_OUTPUT_BAR = 32812, ID_VIEW_INPUT_BAR = 32813;
  CControlBar* ActiveSimulationBar(UINT nID, CChildFrame** ppFrame);
  void OnSimulationBar(UINT nID);
  void OnUpdateSimulationBar(CCmdUI* pCmdUI);
  void OnHelpContents();   // Help/Contents: the inputs page
  void OnSetFrameColor();
  void OnNewDropDown(NMHDR* pNotify, LRESULT* pResult);
  LRESULT OnToolboxSelect(WPARAM wParam, LPARAM lParam);
  BOOL OnToolTipText(UINT id, NMHDR* pNotify, LRESULT* pResult);
  LRESULT OnDeviceTransfer(WPARAM wParam, LPARAM lParam);
  void OnTransferMenu(UINT nID);
  void OnUpdateTransferMenu(CCmdUI* pCmdUI);
  void OnUpdateDownload(CCmdUI* pCmdUI);
  void OnUpdateLadConvertToFbd(CCmdUI* pCmdUI);
  // Opens the chosen port (asking for one first when none is chosen).
  BOOL ConnectPort();
  int DownloadProgramSteps(CFenraDoc* pDoc, const CFenraDoc* pDrawn);
  int UploadProgramSteps();
  int ClearProgramSteps();
  void DeleteDeviceDialogs();
  BOOL CreateToolBarAndInfoBar();
  void CreateWorkBox();
};

// The program window in front: its document becomes the active document and
// its simulated clock the one that block code without a window of its own
// reads (CFenraView::SetClockView). NULL: no document, the computer's clock.
void SetActiveProgramView(CFenraView* view);
