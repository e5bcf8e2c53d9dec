// The language selection dialog (built on the analog-input picker template).
#pragma once

#include "platform/ui/Afx.h"

class CAIFilterDlg : public CDialog {
 public:
  explicit CAIFilterDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nMode = 2;       // 2: language selection
  int m_nLanguage = 0;   // in: the running language; out: the chosen one (0 English, 1 Chinese)
};
