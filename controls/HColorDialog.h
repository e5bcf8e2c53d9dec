// CHColorDialog: the colour chooser with a caption of the caller's choosing
// and a Help button.
#pragma once

#include "platform/ui/CommonDialogs.h"

class CHColorDialog : public CColorDialog {
  DECLARE_DYNAMIC(CHColorDialog)

 public:
  // A NULL caption counts as empty: the chooser keeps its own title.
  CHColorDialog(const char16_t* lpszCaption, COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  BOOL OnInitDialog() override;
  const CString& GetCaption() const { return m_strCaption; }

 protected:
  CString m_strCaption;
};
