#include "shell/WorkBox.h"

#include <algorithm>

#include "editor/WorkspaceView.h"
#include "shell/MainFrm.h"
#include "shell/core/Catalogue.h"


namespace {
constexpr UINT kWorkBoxId = 101;
constexpr UINT kCaptionButtonsBitmap = 119, kToolboxTabsBitmap = 114;
// Room right of the longest name, and the bar's frame and the tab pane's
// borders around a page.
constexpr int kPageMargin = 6, kBarFrame = 8;
// The page's vertical scroll bar, at most this wide; the tab bar's room
// before its first and after its last tab.
constexpr int kScrollBar = 18, kTabBarMargin = 8;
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
  FitWorkBoxWidth();
  m_wndWorkBox.SetBarStyle(m_wndWorkBox.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndWorkBox.EnableDocking(CBRS_ALIGN_ANY);
  m_pWorkBox = &m_wndWorkBox;
  DockControlBar(&m_wndWorkBox, AFX_IDW_DOCKBAR_LEFT);
}

void CMainFrame::FitWorkBoxWidth() {
  // Our fonts are wider than those the 160 pixels were chosen for: the bar
  // takes the width its longest name or its row of tabs needs, with the
  // page's scroll bar and the bar's frame and sizing edge.
  auto* pPage = dynamic_cast<CWorkspaceView*>(m_wndWorkBox.GetView(0));
  if (!pPage) return;
  CClientDC dc(pPage);
  int nNeeded = pPage->GetWidestEntryRight(&dc) + kPageMargin + kScrollBar;
  // All its tabs show, none cut behind the tab bar's arrows.
  CTabCtrl& tabs = m_wndWorkBox.GetTabCtrl();
  int nTabs = kTabBarMargin;
  for (int i = 0; i < tabs.GetItemCount(); ++i) {
    CRect rc;
    if (tabs.GetItemRect(i, &rc)) nTabs += rc.Width();
  }
  nNeeded = std::max(nNeeded, nTabs) + m_wndWorkBox.m_nEdgeWidth + kBarFrame;
  m_wndWorkBox.m_sizeVertDocked.cx = std::max(static_cast<int>(m_wndWorkBox.m_sizeVertDocked.cx), nNeeded);
}
