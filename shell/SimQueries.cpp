/*
 * Walks from the main window through its active MDI child to the simulation panel, both to read
 * the Power button's state and to let the button go. The release asks the query first, so it acts
 * only on a button that is pressed in a simulating view.
 */
#include "shell/SimQueries.h"

#include "editor/FenraView.h"
#include "platform/ui/Clipboard.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimControlDlg.h"
#include "simulation/SimControlState.h"

UINT g_cfZuzudovFABLogic = RegisterClipboardFormat(u"ZuzudovFABLogic");
UINT g_cfZuzudovFAB = RegisterClipboardFormat(u"ZuzudovFAB");

BOOL IsSimPowerButtonDown() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
  // The cast gives null for any other class of view, which then counts as not pressed.
  auto* view = child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  if (!view || !view->IsSimulating()) return FALSE;
  auto* frame = dynamic_cast<CChildFrame*>(child);
  CSimControlState* panel = frame ? frame->GetSimControlState() : nullptr;
  return panel && panel->m_bPowerPressed;
}

void ReleaseSimPowerButton() {
  if (!IsSimPowerButtonDown()) return;
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  auto* frame = main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
  if (CSimControlDlg* panel = frame ? frame->GetSimControlPanel() : nullptr) panel->ReleasePowerButton();
}
