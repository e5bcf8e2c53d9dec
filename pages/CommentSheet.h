// CInsCommentsPropSh: the modal sheet of a diagram comment, with its one page
// CInsComments: the text, and "Font..." for face, size, style and colour.
// OK measures the text in the chosen font so that the comment box gets its
// size and line count.
#pragma once

#include "blocks/BlockComment.h"
#include "platform/ui/Afx.h"
#include "platform/ui/PropSheet.h"

constexpr UINT IDD_DIAGRAM_COMMENT_PAGE = 4578;
constexpr UINT IDC_COMMENT_FONT = 1322;

class CInsComments : public CPropertyPage {
  DECLARE_DYNAMIC(CInsComments)

 public:
  CInsComments();
  CString m_strText;
  COLORREF m_crText = 0;
  LOGFONTW m_lf = {};
  COLORREF m_crWork = 0;
  LOGFONTW m_lfWork = {};
  LOGFONTW m_lfDialog = {};
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nLines = 0;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFont();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CInsCommentsPropSh : public CPropertySheet {
  DECLARE_DYNAMIC(CInsCommentsPropSh)

 public:
  CInsCommentsPropSh(const char16_t* pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  CInsComments m_page;
  CString m_strTabTitle;  // the page's tab text (Chinese)
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The font and colour choice of the comment page (the system font dialog
// with effects, so colour, underline and strike-out are offered); TRUE when
// the user chose.
BOOL ChooseCommentFont(CWnd* pParent, LOGFONTW& lf, COLORREF& cr);
