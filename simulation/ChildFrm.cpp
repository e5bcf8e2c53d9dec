#include "simulation/ChildFrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

// Program windows are always maximised.
BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_MAXIMIZE | WS_CHILD;
  return TRUE;
}
