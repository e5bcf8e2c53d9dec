// The toolbox bar "WorkBox" of the main frame: one tab per toolbox category.
#pragma once

#include "controls/TabCtrlBar.h"

// The page of a WorkBox tab until the palette views fill it: an empty view in
// the frame's background colour that remembers its category and choice.
class CToolboxPageView : public CView, public CTabPageHook {
  DECLARE_DYNCREATE(CToolboxPageView)

 public:
  int m_nCategory = 0;
  int m_nSelectedType = 0;
  void OnTabShown(int nTab) override {
    m_nCategory = nTab;
    m_nSelectedType = 0;
  }
  void OnDraw(CDC* pDC) override;
};

// The view class the WorkBox makes for each tab (a CView with CTabPageHook).
const CRuntimeClass* ToolboxPageClass();
// The tab titles: "BSC", "TMR", "I/O", "Misc", and for series 0x51 and up
// also "Aux", "Math", "Profile".
std::vector<CString> ToolboxTabTitles(WORD wHardwareCode);
