// CChildFrame: the frame of one program window inside the main window. Its
// simulated clock and simulation panels come with simulation mode.
#pragma once

#include "platform/ui/Afx.h"

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)

 public:
  CChildFrame();
  ~CChildFrame() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  DECLARE_MESSAGE_MAP()
};
