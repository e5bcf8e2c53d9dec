// The COM configuration dialog: the user picks the COM port for every device
// operation among the ports that can be opened now, and can test one for a
// device. Options/COM Configuration runs it; on OK the main frame keeps the
// chosen number.
#pragma once

#include "platform/ui/Afx.h"

class CComConfigDlg : public CDialog {
 public:
  explicit CComConfigDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override { OnConnect(); }   // Enter presses the default button

  int m_nComPort = -1;   // the chosen port number; -1 none

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSelChange();
  void OnConnect();
  void OnDetect();
  void OnCancelButton() { EndDialog(IDCANCEL); }
  // The number of the selected "COM<n>" entry, or -1 with none selected.
  int SelectedPort() const;
};
