// CIOStatus: the modal "I/O Status Overview" (dialog 258, Tools/I/O Status...).
// It opens the port with its own line settings and, once connected, runs one
// poll cycle of comm/IoMonitor.h per tick of its timer: the device clock into
// the "Device Time" field, the I/O of the chosen view into the grid. A failed
// cycle closes the port, returns the dialog to idle and says so.
#pragma once

#include "comm/IoMonitor.h"
#include "controls/BalloonTip.h"
#include "messagetext/GridCtrl.h"
#include "platform/ui/Afx.h"

class CMainFrame;

constexpr UINT IDD_IO_STATUS = 258;
constexpr UINT TIMER_IO_POLL = 258;

// Control ids of the dialog.
enum IoStatusControl : UINT {
  IDC_IO_ADDRESS = 1170,
  IDC_IO_POLL_DELAY = 1171,
  IDC_IO_FRAMING = 1210,
  IDC_IO_BAUD = 1211,
  IDC_IO_CONNECT = 1224,
  IDC_IO_PORT = 1231,
  IDC_IO_REFRESH = 1250,
  IDC_IO_REFRESH_SPIN = 1251,
  IDC_IO_SIZE_GRIP = 1126,
  IDC_IO_VIEW_IO = 1431,
  IDC_IO_DEVICE_TIME = 1432,
  IDC_IO_VIEW_FLAGS = 1433,
  IDC_IO_VIEW_ANALOG_FLAGS = 1436,
};

class CIOStatus : public CDialog, public IIoMonitorSink {
 public:
  // The frame whose serial link and port choice the monitor uses (the main
  // window when NULL). The dialog has no parent window.
  explicit CIOStatus(CMainFrame* pFrame = nullptr);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnSize(UINT nType, int cx, int cy) override;

  void OnConnect();
  // One cycle at m_nDeviceAddress, which OnTimer has just read from its field.
  BOOL PollCycle();
  void LayoutGrid();
  BOOL OpenMonitorPort();
  void CloseMonitorPort();
  void OnFramingChange();
  void OnAddressUpdate();
  void OnPollDelayUpdate();
  void OnViewChange();
  void OnHelp() {}
  void OnEditCopy() { m_grid.OnEditCopy(); }
  void OnEditCut() { m_grid.OnEditCut(); }
  void OnEditPaste() { m_grid.OnEditPaste(); }
  void OnUpdateEditCopyCut(CCmdUI* pCmdUI);
  void OnUpdateEditPaste(CCmdUI* pCmdUI);

  // IIoMonitorSink: the clock into field 1432, an area into the grid.
  void ShowDeviceTime(unsigned hour, unsigned minute, unsigned second) override;
  void ShowAreaValues(int nArea, const BYTE* data, int n) override;

  // The chosen view (the checked radio button).
  int GetView();
  // The baud rates the list offers for a series byte.
  static int BaudRateCount(BYTE bySeries);

  CGridCtrl m_grid;
  CBalloonTip m_tip;
  int m_nRefreshTime = 3;      // seconds, 1-30
  UINT m_nPollDelay = 10;      // milliseconds, 10-65535
  UINT m_nDeviceAddress = 0;   // 0-255
  CString m_strFraming = CString(u"None,8,1");
  int m_nParity = 0;           // 0 none, 1 odd, 2 even
  int m_nDataBits = 1;         // 0: 7 data bits, 1: 8
  int m_nStopBits = 0;         // 0: one stop bit, 1: two
  int m_nFixedCols = 1, m_nFixedRows = 1, m_nCols = 37, m_nRows = 9;
  int m_nLastCx = -1, m_nLastCy = -1;
  // Reply time-outs of the cycles in per cent (tests shorten them).
  int m_nTimeoutPercent = 100;

 protected:
  DECLARE_MESSAGE_MAP()
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // The grid of a view: size, headers and empty value cells.
  void FillGrid(int nView, BOOL bFirstLayout);
  // Fits the rows and columns to their texts; a column of words to 65535.
  void AutoSizeGrid(int nView);
  // Enables the seven setting controls.
  void EnableSettings(BOOL bEnable);
  void StopPolling();
  // After a failed cycle and at Disconnect: port closed, timer off, settings
  // enabled, "Connect", the device time emptied.
  void ReturnToIdle();
  // The "Device Address" field into m_nDeviceAddress, with its checks; FALSE
  // (the user told) when it holds no number from 0 to 255.
  void ExchangeAddress(CDataExchange* pDX);
  BOOL ReadAddress();
  // The timer's period: the refresh time taken at Connect.
  UINT RefreshPeriodMs() const;

  CMainFrame* m_pFrame;
};
