// The COM configuration dialog: the user picks the COM port for every device
// operation among the ports that can be opened now, and can test one for a
// device. Options/COM Configuration runs it; on OK the main frame keeps the
// chosen number.
#pragma once

#include "platform/ui/Afx.h"

// Fills the list with "COM<n>" for every port n (1-256) that can be opened
// now (absent ones and ports in use are left out) and selects the entry of
// port nSelect, else the first.
void FillOpenablePorts(CComboBox* pPorts, int nSelect);
// The number after the first three characters of a port entry ("COM12": 12),
// read as far as it has digits; 0 when it has none.
int PortNumberOfEntry(const CString& text);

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
