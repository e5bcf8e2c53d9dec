// CComment: the "Comment" page of every block sheet and of the program
// properties (there named CProgramComment): one multi-line text, sized to the
// sheet's first page, kept with lines ended by CR LF.
#pragma once

#include "platform/ui/Afx.h"
#include "platform/ui/PropSheet.h"

constexpr UINT IDD_COMMENT_PAGE = 106;
constexpr UINT IDC_COMMENT_TEXT = 1000;

// A multi-line edit's text exchanged with lines ended by CR LF, as the
// program keeps them (the edit itself breaks lines with LF).
void DDX_MultiLineText(CDataExchange* pDX, int nIDC, CString& value);

class CComment : public CPropertyPage {
  DECLARE_DYNAMIC(CComment)

 public:
  CComment();
  // Size the text edit takes (the owning sheet's first page); empty: the
  // template's edit, 120 pixels wider.
  CRect m_rcSize;
  CString m_strComment;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 protected:
  void OnChangeComment() { SetModified(TRUE); }
  DECLARE_MESSAGE_MAP()
};
