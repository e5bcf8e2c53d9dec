#include "shell/WorkBox.h"

#include <algorithm>

#include "shell/MainFrm.h"
#include "shell/core/Catalogue.h"
#include "editor/WorkspaceView.h"
#include "platform/ui/CommonCtrls.h"


namespace {
constexpr UINT kWorkBoxId = 101;
constexpr UINT kCaptionButtonsBitmap = 119, kToolboxTabsBitmap = 114;
}  // namespace

const CRuntimeClass* ToolboxPageClass() { return RUNTIME_CLASS(CWorkspaceView); }

std::vector<CString> ToolboxTabTitles(WORD wHardwareCode) {
  std::vector<CString> titles{u"BSC", u"TMR", u"I/O", u"Misc"};
  if ((wHardwareCode >> 8) >= 0x51) {
    titles.push_back(u"Aux");
    titles.push_back(u"Math");
    titles.push_back(u"Profile");
  }
  return titles;
}

void CMainFrame::CreateWorkBox() {
  m_imlCaptionButtons.Create(kCaptionButtonsBitmap, 13, 1, RGB(0, 255, 0));
  m_imlToolboxTabs.Create(kToolboxTabsBitmap, 16, 1, RGB(0, 255, 0));
  m_wndWorkBox.SetButtonImageList(&m_imlCaptionButtons);
  m_wndWorkBox.Create(this, kWorkBoxId, u"WorkBox", 160, 200, WS_CHILD | WS_VISIBLE | CBRS_TOP);
  m_wndWorkBox.SetTabImageList(&m_imlToolboxTabs);
  for (const CString& title : ToolboxTabTitles(g_wHardwareCode)) m_wndWorkBox.AddView(title, ToolboxPageClass());
  m_wndWorkBox.SetBarStyle(m_wndWorkBox.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndWorkBox.EnableDocking(CBRS_ALIGN_ANY);
  m_pWorkBox = &m_wndWorkBox;
  DockControlBar(&m_wndWorkBox, AFX_IDW_DOCKBAR_LEFT);
}

void CMainFrame::OnUpdateCmdUIs() {
  CMDIFrameWnd::OnUpdateCmdUIs();
  for (int i = 0; i < m_wndWorkBox.GetTabCount(); ++i)
    if (auto* page = dynamic_cast<CWorkspaceView*>(m_wndWorkBox.GetView(i))) page->FollowActiveView();
}

void CMainFrame::FitWorkBoxToNames() {
  auto* page = dynamic_cast<CWorkspaceView*>(m_wndWorkBox.GetView(0));
  if (!page || !page->m_hWnd || !m_wndWorkBox.IsDockedLeftRight()) return;
  // The bar docked at a side keeps 23 pixels around its page; the page has a
  // one-pixel frame and its vertical scroll bar.
  const int nNames = page->GetWidestNameRight() + 6 + 23 + 2 + GetSystemMetrics(SM_CXVSCROLL);
  // Every tab shows whole, side by side, in the tab control (17 pixels
  // narrower than the bar docked at a side), without scroll arrows, as long
  // as that leaves the programs two thirds of the main window.
  CRect rcFrame;
  GetClientRect(&rcFrame);
  const int nTabs = std::min(m_wndWorkBox.GetTabsWidth() + 17 + 2, static_cast<int>(rcFrame.Width() / 3));
  const int nWidth = std::max(nNames, nTabs);
  if (nWidth <= m_wndWorkBox.m_sizeVertDocked.cx) return;
  m_wndWorkBox.m_sizeVertDocked.cx = nWidth;
  RecalcLayout();
}
