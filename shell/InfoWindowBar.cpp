#include "shell/InfoWindowBar.h"

namespace {
constexpr UINT kEditId = 59427;
}

BEGIN_MESSAGE_MAP(CInfoWindowBar, CSizingControlBarCF)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int CInfoWindowBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CSizingControlBarCF::OnCreate(lpcs) == -1) return -1;
  m_dwSCBStyle = (m_dwSCBStyle & ~SZBS_EDGEALL) | SZBS_DRAWEDGES | SZBS_FILLCHILD;
  CRect rc;
  GetClientRect(&rc);
  if (!m_wndEdit.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr,
                          WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, rc, this, kEditId))
    return -1;
  // The system's font for controls; a small sans serif where there is none.
  if (!m_font.CreateStockObject(DEFAULT_GUI_FONT) && !m_font.CreatePointFont(80, u"MS Sans Serif")) return -1;
  m_wndEdit.SetFont(&m_font, TRUE);
  return 0;
}

void CInfoWindowBar::AppendText(const CString& text) {
  if (!m_wndEdit.m_hWnd) return;
  // The edit keeps its lines apart with "\n" (the window side's line break).
  CString add = text;
  add.Replace(u"\r\n", u"\n");
  CString all = m_wndEdit.GetWindowText();
  all += add;
  m_wndEdit.SetWindowText(all);
  int lines = m_wndEdit.GetLineCount();
  m_wndEdit.LineScroll(-lines);
  m_wndEdit.LineScroll(lines - 4);
}
