/*
 * Shows one multi-line comment in an edit box and exchanges it with the page's string, with LF in
 * the edit and CR LF in the string.
 */
#include "controls/CommentPage.h"

IMPLEMENT_DYNAMIC(CComment, CPropertyPage)

BEGIN_MESSAGE_MAP(CComment, CPropertyPage)
  ON_EN_CHANGE(IDC_COMMENT_TEXT, &CComment::OnChangeComment)
END_MESSAGE_MAP()

CComment::CComment() : CPropertyPage(IDD_COMMENT_PAGE, 0) { m_psp.dwFlags |= PSP_HASHELP; }

void DDX_MultiLineText(CDataExchange* pDX, int nIDC, CString& value) {
  CString text = value;
  text.Replace(u"\r\n", u"\n");
  DDX_Text(pDX, nIDC, text);
  if (!pDX->m_bSaveAndValidate) return;
  // Line ends go to LF first, or an existing CR LF would become CR CR LF in the next step.
  text.Replace(u"\r\n", u"\n");
  text.Replace(u"\n", u"\r\n");
  value = text;
}

void CComment::DoDataExchange(CDataExchange* pDX) { DDX_MultiLineText(pDX, IDC_COMMENT_TEXT, m_strComment); }

BOOL CComment::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CWnd* pEdit = GetDlgItem(IDC_COMMENT_TEXT);
  if (!pEdit) return TRUE;
  CRect rc;
  pEdit->GetWindowRect(&rc);
  ScreenToClient(&rc);
  const CRect& size = m_rcSize;
  // SWP_NOMOVE makes the position ignored, so just the size changes: an m_rcSize of 400 by 300
  // gives an edit of 375 by 280.
  if (size.IsRectEmpty())
    pEdit->SetWindowPos(nullptr, rc.left, rc.top, rc.Width() + 120, rc.Height(), SWP_NOMOVE | SWP_SHOWWINDOW);
  else
    pEdit->SetWindowPos(nullptr, rc.left, rc.top, size.Width() - 25, size.Height() - 20, SWP_NOMOVE | SWP_SHOWWINDOW);
  return TRUE;
}
