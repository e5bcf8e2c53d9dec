/*
 * Collects the analog numbers a document uses, turns them into captions, and runs one dialog that
 * offers either those numbers or the two interface languages. m_nMode has to be set before the
 * dialog opens, because OnInitDialog fills the list by it and OnOK reads the selection back by it.
 * In the number modes each entry carries its number as item data, so no caption is parsed; in the
 * language mode the list position itself is the result.
 */
#include "shell/AIFilterDlg.h"

#include "blocks/BlockIO.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "shell/ChineseText.h"
#include "shell/MainFrm.h"

namespace {
constexpr int IDC_AI_LABEL = 1424;
constexpr int IDC_AI_LIST = 1395;
}  // namespace

CArray<int, int> ListAnalogNumbers(const CFenraDoc* pDoc, BOOL bFlags) {
  CArray<int, int> numbers;
  if (!pDoc) return numbers;
  const int nLow = bFlags ? 4288 : 4000, nHigh = bFlags ? 4799 : 4127;
  for (CObject* p : pDoc->m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    int n = -1;
    // A block of the wanted class gives its own id; another block counts only through a link
    // inside the range. An element linked to 4005 adds 4005 for inputs and nothing for flags.
    if (bFlags ? dynamic_cast<const CBlockAnalogFlag*>(b) != nullptr : dynamic_cast<const CBlockAnalogIn*>(b) != nullptr)
      n = b->m_nId;
    else if (b->m_nLinkId >= nLow && b->m_nLinkId <= nHigh)
      n = b->m_nLinkId;
    if (n < 0) continue;
    bool bListed = false;
    for (int i = 0; i < numbers.GetSize() && !bListed; ++i) bListed = numbers[i] == n;
    if (!bListed) numbers.Add(n);
  }
  return numbers;
}

// 4300 gives "AM12". 4013 is 13 above the base, so 13 / 8 = 1 and 13 % 8 = 5 give "AI105".
CString FormatAnalogNumber(int nNumber) {
  if (nNumber >= 4288) return CString::Formatted(u"AM%d", nNumber - 4288);
  return CString::Formatted(u"AI%d%02d", (nNumber - 4000) / 8, (nNumber - 4000) % 8);
}

CAIFilterDlg::CAIFilterDlg(CWnd* pParent) : CDialog(380, pParent) {}

BOOL CAIFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_AI_LIST));
  if (!list) return TRUE;
  list->ResetContent();
  if (m_nMode == 0 || m_nMode == 1) {
    if (m_nMode == 1) {
      SetWindowText(u"AM filter");
      SetDlgItemText(IDC_AI_LABEL, u"Select AM:");
    }
    const CArray<int, int> numbers = ListAnalogNumbers(m_pDoc ? m_pDoc : GetActiveDocument(), m_nMode == 1);
    for (int i = 0; i < numbers.GetSize(); ++i) {
      // In a sorted list a new entry need not land at the end, so the number is attached through
      // the returned index and not through i.
      const int index = list->AddString(FormatAnalogNumber(numbers[i]));
      list->SetItemData(index, static_cast<DWORD_PTR>(numbers[i]));
    }
    // With no numbers found nothing is selected, and OnOK then returns without closing.
    if (list->GetCount() > 0) list->SetCurSel(0);
    return TRUE;
  }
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
  if (m_nMode == 0 || m_nMode == 1) {
    if (sel < 0) return;  // nothing chosen: the dialog stays open
    m_nNumber = static_cast<int>(list->GetItemData(sel));
    EndDialog(IDOK);
    return;
  }
  // The choice is told to apply at the next start once it is kept (the
  // frame writes it): a choice that cannot be kept never applies.
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  int running = frame ? frame->m_nLanguage : m_nLanguage;
  if (sel >= 0 && sel != running) m_nLanguage = sel;
  EndDialog(IDOK);
}
