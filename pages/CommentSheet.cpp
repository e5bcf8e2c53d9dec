#include "pages/CommentSheet.h"

#include "controls/CommentPage.h"
#include "drawing/DrawTools.h"
#include "pages/BlockPage.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/core/AppGlobals.h"

IMPLEMENT_DYNAMIC(CInsComments, CPropertyPage)
IMPLEMENT_DYNAMIC(CInsCommentsPropSh, CPropertySheet)

namespace {
// Keys of the Chinese table: the comment tab and the caption "Properties".
constexpr WORD kCommentTitleKey = 170;
constexpr WORD kPropertiesCaptionKey = 184;
}  // namespace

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
  TranslateControl(this, IDC_COMMENT_FONT, IDC_COMMENT_FONT);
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
  // In Chinese the tab reads as the block sheets' comment tab.
  m_strTabTitle = PageText(kCommentTitleKey, u"Comment");
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    m_page.m_psp.pszTitle = m_strTabTitle.GetString();
    m_page.m_psp.dwFlags |= PSP_USETITLE;
  }
  AddPage(&m_page);
}

BOOL CInsCommentsPropSh::OnInitDialog() {
  const BOOL bResult = CPropertySheet::OnInitDialog();
  if (CWnd* pApply = GetDlgItem(ID_APPLY_NOW)) pApply->ShowWindow(SW_HIDE);
  if (CWnd* pHelp = GetDlgItem(IDHELP)) pHelp->EnableWindow(TRUE);
  // The caption takes the table's text in Chinese; the buttons read in
  // English in every language.
  SetWindowText(PageText(kPropertiesCaptionKey, GetWindowText().GetString()));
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
