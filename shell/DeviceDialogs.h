// The modeless device dialogs that the main frame owns. The frame makes the
// objects when it is created and destroys them with its window; the transfer
// operations create their windows on demand (progress 131, clock 172,
// summer/winter time 211, WiFi 543, remote WiFi 550) and fill in their fields.
#pragma once

#include "platform/ui/Afx.h"

class CTransferProgressDlg : public CDialog {
 public:
  explicit CTransferProgressDlg(CWnd* pParent = nullptr) : CDialog(131, pParent) {}
};

class CSetClockDlg : public CDialog {
 public:
  explicit CSetClockDlg(CWnd* pParent = nullptr) : CDialog(172, pParent) {}
};

class CSummerWinterTimeDlg : public CDialog {
 public:
  explicit CSummerWinterTimeDlg(CWnd* pParent = nullptr) : CDialog(211, pParent) {}
};

class CWifiSetupDlg : public CDialog {
 public:
  explicit CWifiSetupDlg(CWnd* pParent = nullptr) : CDialog(543, pParent) {}
};

class CRemoteWifiDlg : public CDialog {
 public:
  explicit CRemoteWifiDlg(CWnd* pParent = nullptr) : CDialog(550, pParent) {}
};
