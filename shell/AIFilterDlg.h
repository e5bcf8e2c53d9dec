// The analog input picker (dialog 380): lists the document's analog inputs
// (mode 0) or analog flags (mode 1) for the message text page's AI and AM
// commands; mode 2 reuses the template as the language selection.
#pragma once

#include "platform/ui/Afx.h"

class CFenraDoc;

// The numbers of the analog inputs (bFlags FALSE: 4000-4127) or analog
// flags (TRUE: 4288-4799) of a document: its analog input or flag blocks and
// the ladder elements linked to such a number; each number once, in list order.
CArray<int, int> ListAnalogNumbers(const CFenraDoc* pDoc, BOOL bFlags);
// The entry of an analog input ("AI" with the module and input, as the
// message elements label it) or flag ("AM" and its index).
CString FormatAnalogNumber(int nNumber);

class CAIFilterDlg : public CDialog {
 public:
  explicit CAIFilterDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nMode = 2;       // 0 analog inputs, 1 analog flags, 2 language selection
  int m_nLanguage = 0;   // in: the running language; out: the chosen one (0 English, 1 Chinese)
  int m_nNumber = 0;     // modes 0 and 1, out: the chosen number
  CFenraDoc* m_pDoc = nullptr;  // modes 0 and 1: the document listed (NULL: the active one)
};
