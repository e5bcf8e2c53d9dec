#include "shell/AIFilterDlg.h"

#include "shell/ChineseText.h"
#include "shell/MainFrm.h"

namespace {
constexpr int IDC_AI_LABEL = 1424;
constexpr int IDC_AI_LIST = 1395;
}  // namespace

CAIFilterDlg::CAIFilterDlg(CWnd* pParent) : CDialog(380, pParent) {}

BOOL CAIFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_AI_LIST));
  if (!list) return TRUE;
  list->ResetContent();
  list->AddString(u"English");
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    CString title = ChineseTextOr(32852, u"Language");
    SetWindowText(title);
    SetDlgItemText(IDC_AI_LABEL, title);
    list->AddString(ChineseTextOr(183, u"Simple Chinese"));
    TranslateDialogTexts(this);
  } else {
    SetWindowText(u"Language");
    SetDlgItemText(IDC_AI_LABEL, u"Language");
    list->AddString(u"Simple Chinese");
  }
  // The list is sorted; both second entries sort after "English".
  list->SetCurSel(m_nLanguage);
  return TRUE;
}

void CAIFilterDlg::OnOK() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_AI_LIST));
  int sel = list ? list->GetCurSel() : m_nLanguage;
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  int running = frame ? frame->m_nLanguage : m_nLanguage;
  if (sel >= 0 && sel != running) {
    AfxMessageBox(u"Chages are not applied until restart of the progam.", MB_ICONINFORMATION);
    m_nLanguage = sel;
  }
  EndDialog(IDOK);
}
