#include "pages/CommentSheet.h"

#include "controls/CommentPage.h"
#include "drawing/DrawTools.h"
#include "platform/ui/CommonDialogs.h"

IMPLEMENT_DYNAMIC(CInsComments, CPropertyPage)
IMPLEMENT_DYNAMIC(CInsCommentsPropSh, CPropertySheet)

using drawtools::FromLogFont;
using drawtools::ToLogFont;

BOOL ChooseCommentFont(CWnd* pParent, LOGFONTW& lfw, COLORREF& cr) {
  LOGFONT lf = ToLogFont(lfw);
  CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, pParent);
  dlg.m_cf.rgbColors = cr;
  if (dlg.DoModal() != IDOK) return FALSE;
  lfw = FromLogFont(lf);
  cr = dlg.GetColor();
  return TRUE;
}

BEGIN_MESSAGE_MAP(CInsComments, CPropertyPage)
  ON_BN_CLICKED(IDC_COMMENT_FONT, &CInsComments::OnFont)
END_MESSAGE_MAP()

CInsComments::CInsComments() : CPropertyPage(IDD_DIAGRAM_COMMENT_PAGE, 0) {}

void CInsComments::DoDataExchange(CDataExchange* pDX) { DDX_MultiLineText(pDX, IDC_COMMENT_TEXT, m_strText); }

BOOL CInsComments::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (CWnd* pEdit = GetDlgItem(IDC_COMMENT_TEXT)) {
    // The window's own size (its client area lies inside the frame and the
    // scroll bars): 40 pixels wider, as high as it is.
    CRect rc;
    pEdit->GetWindowRect(&rc);
    pEdit->SetWindowPos(nullptr, 0, 0, rc.Width() + 40, rc.Height(), SWP_NOMOVE);
  }
  m_lfWork = m_lf;
  m_crWork = m_crText;
  return TRUE;
}

void CInsComments::OnFont() {
  m_lfDialog = m_lfWork;
  COLORREF cr = m_crWork;
  if (!ChooseCommentFont(this, m_lfDialog, cr)) return;
  m_lfWork = m_lfDialog;
  m_crWork = cr;
}

void CInsComments::OnOK() {
  m_lf = m_lfWork;
  m_crText = m_crWork;
  CClientDC dc(this);
  const drawtools::CommentBox box = drawtools::MeasureComment(dc, m_strText, m_lf);
  m_nLines = box.nLines;
  m_nHeight = box.nHeight;
  m_nWidth = box.nWidth;
  CPropertyPage::OnOK();
}

CInsCommentsPropSh::CInsCommentsPropSh(const char16_t* pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {
  m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
  AddPage(&m_page);
}

BOOL CInsCommentsPropSh::OnInitDialog() {
  const BOOL bResult = CPropertySheet::OnInitDialog();
  if (CWnd* pApply = GetDlgItem(ID_APPLY_NOW)) pApply->ShowWindow(SW_HIDE);
  if (CWnd* pHelp = GetDlgItem(IDHELP)) pHelp->EnableWindow(TRUE);
  SetDlgItemText(IDOK, u"OK");
  SetDlgItemText(IDCANCEL, u"Cancel");
  SetDlgItemText(IDHELP, u"Help");
  return bResult;
}

BOOL CInsCommentsPropSh::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Help is shown and does nothing.
  if (LOWORD(static_cast<DWORD>(wParam)) == IDHELP) return TRUE;
  return CPropertySheet::OnCommand(wParam, lParam);
}
