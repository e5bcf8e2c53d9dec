// The information window: a sizing bar with a caption that holds the
// multi-line text the device operations write their progress into.
#pragma once

#include "controls/SizingControlBar.h"

class CInfoWindowBar : public CSizingControlBarCF {
 public:
  CEdit m_wndEdit;
  CFont m_font;
  // Appends the text ("\n" becomes a line break) and keeps the last four lines in view.
  void AppendText(const CString& text);

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCT lpcs) override;
};
