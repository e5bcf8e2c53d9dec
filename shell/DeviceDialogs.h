// The dialogs of the device transfers. The modeless ones (progress 131,
// clock 172, summer/winter time 211, WiFi 543, remote WiFi 550) belong to the
// main frame, which makes the objects when it is created and destroys them
// with its window; the transfer operations create their windows on demand.
// Their values are the settings records the transactions move
// (comm/DeviceTransfer.h); their buttons post WM_DEVICE_TRANSFER to the main
// window. The password prompt (170) and the date selection (225) are modal.
#pragma once

#include "comm/DeviceTransfer.h"
#include "controls/BalloonTip.h"
#include "controls/PartsField.h"
#include "platform/ui/Afx.h"
#include "platform/ui/CommonCtrls.h"

// Moves a modeless device dialog to (screen width / 2 + dx, screen height / div + dy).
void PlaceDeviceDialog(CWnd* pDlg, int dx, int divisor, int dy);

class CTransferProgressDlg : public CDialog {
 public:
  explicit CTransferProgressDlg(CWnd* pParent = nullptr) : CDialog(131, pParent) {}
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL HasProgressBar() const { return m_hWnd && m_bar.IsAttached(); }
  void SetRange(int lower, int upper) { m_bar.SetRange(lower, upper); }
  int GetPos() const { return m_bar.GetPos(); }
  int m_nPhase = 0;

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT OnTransferProgress(WPARAM wParam, LPARAM lParam);
  CProgressCtrl m_bar;
};

class CPasswordDlg : public CDialog {
 public:
  explicit CPasswordDlg(CWnd* pParent = nullptr) : CDialog(170, pParent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  CString m_strPassword;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnChangePassword();
};

// The date selection ("..." of a date): a month and a day picked with
// buttons, for the first or the second date of the caller. The chosen
// buttons show an asterisk; OK is refused while the date is no day of its
// month (29 February counts when m_bAllowDay29).
class CDateSelectDlg : public CDialog {
 public:
  explicit CDateSelectDlg(CWnd* pParent = nullptr) : CDialog(225, pParent) {}
  BOOL OnInitDialog() override;
  int m_nMonth1 = 1, m_nDay1 = 1;
  int m_nMonth2 = 1, m_nDay2 = 1;
  BOOL m_bFirstDate = TRUE;
  BOOL m_bAllowDay29 = TRUE;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A month (1322-1333) or day (1334-1364) button.
  void OnDateButton(UINT nID);
  // The day buttons and OK for the edited date.
  void UpdateDayButtons(int nMonth, int nDay);
};

class CSetClockDlg : public CDialog, public ClockSettings {
 public:
  explicit CSetClockDlg(CWnd* pParent = nullptr) : CDialog(172, pParent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }
  // After a read: the date picker and the controls show the members.
  void ShowReadValues();

 protected:
  DECLARE_MESSAGE_MAP()
  void OnWrite();
  void OnRead();
  void OnCurrentTime();
  void OnSet();
  void OnGet();
  void OnChangeTimeEdit(int nID, int maxValue);
  void OnChangeHour() { OnChangeTimeEdit(1321, 23); }
  void OnChangeMinute() { OnChangeTimeEdit(1325, 59); }
  void OnChangeSecond() { OnChangeTimeEdit(1332, 59); }
  CDateTimeCtrl m_date;
  CPartsField m_time;  // hour : minute : second
};

class CSummerWinterTimeDlg : public CDialog, public SummerWinterSettings {
 public:
  explicit CSummerWinterTimeDlg(CWnd* pParent = nullptr) : CDialog(211, pParent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

 protected:
  DECLARE_MESSAGE_MAP()
  void ApplyRule();
  void OnActive() { ApplyRule(); }
  void OnRuleChange();
  void CorrectDate(int nMonthID, int nDayID, BOOL bMonthChanged);
  void OnStartMonth() { CorrectDate(1161, 1163, TRUE); }
  void OnStartDay() { CorrectDate(1161, 1163, FALSE); }
  void OnEndMonth() { CorrectDate(1165, 1167, TRUE); }
  void OnEndDay() { CorrectDate(1165, 1167, FALSE); }
  void OnTimeDiff();
  void SelectDate(BOOL bStart);
  void OnStartDate() { SelectDate(TRUE); }
  void OnEndDate() { SelectDate(FALSE); }
  BOOL m_bCorrecting = FALSE;
  CPartsField m_start, m_end;  // month . day
};

class CWifiSetupDlg : public CDialog, public WifiSettings {
 public:
  explicit CWifiSetupDlg(CWnd* pParent = nullptr) : CDialog(543, pParent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

 protected:
  DECLARE_MESSAGE_MAP()
  void ApplyModeRule();
  void OnModeChange();
  void OnDhcp();
  void OnIpAddress();
  void OnChangeSsid() { FilterCharacters(1448, FALSE); }
  void OnChangePassword() { FilterCharacters(1162, FALSE); }
  void FilterCharacters(int nID, BOOL bKeyDigits);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 public:
  CBalloonTip m_tip;   // hints on the edits

 protected:
  CIPAddressCtrl m_ip;
  CIPAddressCtrl m_mask;
  BOOL m_bFiltering = FALSE;
  friend class CRemoteWifiDlg;
};

class CRemoteWifiDlg : public CDialog, public RemoteWifiSettings {
 public:
  explicit CRemoteWifiDlg(CWnd* pParent = nullptr) : CDialog(550, pParent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnFactoryReset();
  void OnChangeText(int nID, BOOL bKeyDigits);
  void OnChangeSsid() { OnChangeText(1448, FALSE); }
  void OnChangePassword() { OnChangeText(1162, FALSE); }
  void OnChangeKey() { OnChangeText(1167, TRUE); }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL m_bFiltering = FALSE;

 public:
  CBalloonTip m_tip;   // hints on the edits
};

// Cuts the text of edit nID at its first character outside 'A'-'Z', 'a'-'z',
// '0'-'9' (bKeyDigits: '1'-'6'), with the message; FALSE when it cut.
BOOL FilterDeviceTextNow(CDialog* pDlg, int nID, BOOL bKeyDigits);
// The same, unless bFiltering (set meanwhile, so the cut itself is not filtered).
BOOL FilterDeviceText(CDialog* pDlg, int nID, BOOL bKeyDigits, BOOL& bFiltering);
