// Options of the main frame: the frame window's background colour, which the
// toolbox palette pages paint behind their entries.
#include "controls/HColorDialog.h"
#include "editor/WorkspaceView.h"
#include "shell/ChineseText.h"
#include "shell/MainFrm.h"

void CMainFrame::OnSetFrameColor() {
  CHColorDialog dlg(UiString(306), m_crFrameBackground, 0, nullptr);
  if (dlg.DoModal() != IDOK) return;
  m_crFrameBackground = dlg.GetColor();
  g_crToolboxBackground = m_crFrameBackground;
  if (m_pWorkBox && m_pWorkBox->m_hWnd) m_pWorkBox->RedrawWindow();
}
