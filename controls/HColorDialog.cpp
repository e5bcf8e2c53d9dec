/*
 * Sets the Help button flag before the chooser opens, and the title in OnInitDialog, when the
 * dialog window exists to take it.
 */
#include "controls/HColorDialog.h"

IMPLEMENT_DYNAMIC(CHColorDialog, CColorDialog)

CHColorDialog::CHColorDialog(const char16_t* lpszCaption, COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CColorDialog(clrInit, dwFlags, pParentWnd), m_strCaption(lpszCaption ? lpszCaption : u"") {
  m_cc.Flags |= CC_SHOWHELP;
}

BOOL CHColorDialog::OnInitDialog() {
  CColorDialog::OnInitDialog();
  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  return TRUE;
}
