/*
 * Supplies the behaviour that the family pages share: name editing, number holding, balloon hints,
 * translated texts and the value box of a simulation. The surroundings are reached in steps from
 * sheet to view to document, and each step gives null when the one before is missing, so callers
 * test the result. The hooks do nothing or return plain defaults until a family overrides them.
 * CreateTip has to come before AddRangeTip and AddQueryTip, and CreateCurrentValueBox before
 * ShowCurrentValue; otherwise those calls have no effect.
 */
#include "pages/BlockPage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "controls/BalloonTip.h"

#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/PageRecord.h"
#include "pages/core/PageRules.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

IMPLEMENT_DYNAMIC(CBlockPage, CPropertyPage)

int TextToInt(const CString& strText) {
  // A pasted number too long for an int is held at the int's bounds, so
  // that the edit's own clamp makes it its maximum (or minimum).
  const std::string s = strText.ToUtf8();
  // strtoll stops at the first character that is no digit, so "12ab" gives 12, and it saturates on
  // a number too long even for 64 bits. The clamp therefore still sees the right sign:
  // "99999999999" becomes INT_MAX.
  const long long n = std::strtoll(s.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

CString PageText(WORD nKey, const char16_t* pszEnglish) {
  if (g_nUILanguage != UI_LANGUAGE_CHINESE) return CString(pszEnglish);
  CString zh;
  return g_mapChineseText.Lookup(nKey, zh) ? zh : CString(pszEnglish);
}

void SetTipText(NMTTDISPINFOW* pInfo, const CString& strText) {
  // One place of szText is kept for the closing zero; a longer text is cut to fit the structure's
  // own buffer.
  const int n = std::min(strText.GetLength(), static_cast<int>(std::size(pInfo->szText)) - 1);
  std::copy(strText.GetString(), strText.GetString() + n, pInfo->szText);
  pInfo->szText[n] = 0;
  pInfo->lpszText = pInfo->szText;
}

void TranslateControl(CWnd* pDlg, UINT nID, WORD nKey) {
  if (g_nUILanguage != UI_LANGUAGE_CHINESE || !pDlg) return;
  CString zh;
  if (!LookupChineseText(pDlg, nKey, zh)) return;
  if (CWnd* p = pDlg->GetDlgItem(static_cast<int>(nID))) p->SetWindowText(zh);
}

BEGIN_MESSAGE_MAP(CBlockPage, CPropertyPage)
  ON_EN_CHANGE(IDC_BLOCK_NAME, &CBlockPage::OnChangeBlockName)
END_MESSAGE_MAP()

CBlockPage::CBlockPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate, 0) { m_psp.dwFlags |= PSP_HASHELP; }
CBlockPage::~CBlockPage() = default;

CAllPropertySheet* CBlockPage::GetSheet() const { return dynamic_cast<CAllPropertySheet*>(GetParent()); }

CFenraView* CBlockPage::GetView() const {
  CAllPropertySheet* pSheet = GetSheet();
  return pSheet ? pSheet->m_pView : nullptr;
}

CFenraDoc* CBlockPage::GetDoc() const {
  CFenraView* pView = GetView();
  return pView ? pView->GetDocument() : nullptr;
}

BOOL CBlockPage::IsSimulating() const {
  CFenraView* pView = GetView();
  return pView && pView->IsSimulating();
}

void CBlockPage::ApplyNameRule() {
  CFenraDoc* pDoc = GetDoc();
  // Without a document the count is 0, which is below the limit, so the name can be edited.
  const int nNamed = pDoc ? pDoc->CountNamedBlocks() : 0;
  if (CWnd* pEdit = GetDlgItem(IDC_BLOCK_NAME)) pEdit->EnableWindow(pagerules::CanEditBlockName(nNamed, m_strName));
}

void CBlockPage::DoNameExchange(CDataExchange* pDX) {
  // LimitText stops the typing at the maximum but does not bind text set by the program, so
  // DDV_MaxChars checks the length as well.
  if (!pDX->m_bSaveAndValidate)
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_BLOCK_NAME))) pEdit->LimitText(pagerules::kMaxNameChars);
  DDX_Text(pDX, IDC_BLOCK_NAME, m_strName);
  DDV_MaxChars(pDX, m_strName, pagerules::kMaxNameChars);
}

void CBlockPage::OnChangeBlockName() {
  CWnd* pEdit = GetDlgItem(IDC_BLOCK_NAME);
  // Text set while the focus is elsewhere is not filtered. The rewriting below raises EN_CHANGE
  // again, so FilterBlockName must leave its own output unchanged, or the handler would keep
  // calling itself.
  if (pEdit && CWnd::GetFocus() && CWnd::GetFocus()->m_hWnd == pEdit->m_hWnd) {
    CString strText = pEdit->GetWindowText();
    if (pagerules::FilterBlockName(strText)) {
      auto* pNameEdit = static_cast<CEdit*>(pEdit);
      pNameEdit->SetWindowText(strText);
      pNameEdit->SetSel(strText.GetLength(), strText.GetLength());
    }
  }
  SetModified(TRUE);
}

void CBlockPage::CopyFromBlock(CBlockObj&) {}
void CBlockPage::CopyToBlock(CBlockObj&) {}
std::unique_ptr<CPageRecord> CBlockPage::NewRecord() { return std::make_unique<CPageRecord>(); }
void CBlockPage::TranslateControls() {}
CString CBlockPage::GetTipText(UINT) { return CString(); }

void CBlockPage::HoldEditNumber(UINT nID, const std::function<int(int)>& hold) {
  CWnd* pEdit = GetDlgItem(static_cast<int>(nID));
  if (!pEdit) return;
  const int n = TextToInt(pEdit->GetWindowText());
  const int nHeld = hold(n);
  // A number within the rule is not written back, which leaves the caret alone. An empty edit
  // reads as 0, so a rule with a minimum of 1 writes 1 into it.
  if (nHeld != n) pEdit->SetWindowText(CString::Formatted(u"%d", nHeld));
}

void CBlockPage::ShowIds(std::initializer_list<UINT> ids, BOOL bShow) {
  for (UINT nID : ids)
    if (CWnd* p = GetDlgItem(static_cast<int>(nID))) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CBlockPage::EnableIds(std::initializer_list<UINT> ids, BOOL bEnable) {
  for (UINT nID : ids)
    if (CWnd* p = GetDlgItem(static_cast<int>(nID))) p->EnableWindow(bEnable);
}

void CBlockPage::TranslateIds(std::initializer_list<UINT> ids) {
  for (UINT nID : ids) TranslateControl(this, nID, static_cast<WORD>(nID));
}

BOOL CBlockPage::CreateTip() { return m_tip.GetSafeHwnd() || m_tip.Create(this); }

void CBlockPage::AddRangeTip(UINT nID, int nLow, int nHigh) {
  if (CWnd* p = GetDlgItem(static_cast<int>(nID)); p && m_tip.GetSafeHwnd()) m_tip.AddTool(p, RangeHint(nLow, nHigh));
}

void CBlockPage::AddQueryTip(UINT nID) {
  // The callback value makes the tip window send TTN_GETDISPINFOW when the hint is due; OnNotify
  // answers it with GetTipText.
  if (CWnd* p = GetDlgItem(static_cast<int>(nID)); p && m_tip.GetSafeHwnd()) m_tip.AddTool(p, LPSTR_TEXTCALLBACK);
}

void CBlockPage::AttachParts(std::initializer_list<UINT> nIDs) {
  // Fields of a window made before are let go.
  std::erase_if(m_partsFields, [](const auto& f) { return !f->GetPartCount() || !f->GetPart(0)->m_hWnd; });
  auto field = std::make_unique<CPartsField>();
  field->Attach(this, nIDs);
  m_partsFields.push_back(std::move(field));
}

BOOL CBlockPage::PreTranslateMessage(MSG* pMsg) {
  // The tip gets the message first, since the base class may consume it.
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CBlockPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (pHdr && pHdr->code == TTN_GETDISPINFOW)
    SetTipText(reinterpret_cast<NMTTDISPINFOW*>(lParam), GetTipText(static_cast<UINT>(pHdr->idFrom)));
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CBlockPage::CreateCurrentValueBox(int nHeight) {
  // The box and its text are children of the page, so the window must exist; a second call keeps
  // the first box.
  if (m_pValueBox || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // The box lies at the template's bottom edge, in the room the sheet adds
  // below it: a page made after the sheet grew counts from its template.
  if (CAllPropertySheet* pSheet = GetSheet()) rc.bottom -= pSheet->GetPageGrowth();
  // With a client bottom of 200, a page growth of 40 and nHeight 30, rc.bottom is 160 and the
  // standard box runs from 140 to 190. Low gives 160 to 210, and Inside 100 to 155.
  CRect rcBox(rc.left, rc.bottom - nHeight + 10, rc.right, rc.bottom + nHeight);
  if (m_nValueBox == ValueBox::Short) rcBox.bottom = rc.bottom + nHeight - 5;
  if (m_nValueBox == ValueBox::Low) {
    rcBox.top = rc.bottom - nHeight + 30;
    rcBox.bottom = rc.bottom + nHeight + 20;
  }
  if (m_nValueBox == ValueBox::Inside) {
    rcBox.top = rc.bottom - 2 * nHeight;
    rcBox.bottom = rc.bottom - 5;
  }
  m_pValueBox = std::make_unique<CButton>();
  m_pValueBox->Create(u"Current Parameter Value", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, rcBox, this, IDC_VALUE_BOX);
  // Keeps the text clear of the caption and the frame: in a box from 140 to 190 with nHeight 30 it
  // lies from 165 to 183.
  m_rcValueText = CRect(rcBox.left + nHeight / 2, rcBox.top + nHeight - 5, rcBox.right - 2 * nHeight,
                        rcBox.bottom - 7);
  if (m_nValueBox == ValueBox::Inset) m_rcValueText.DeflateRect(1, 1);
  m_pValueText = std::make_unique<CStatic>();
  m_pValueText->Create(nullptr, u"", WS_CHILD | WS_VISIBLE | SS_LEFT, m_rcValueText, this, 0xFFFF);
}

void CBlockPage::ShowCurrentValue(const CString& strText) {
  // An empty text leaves the last value on show instead of clearing the box.
  if (strText.IsEmpty() || !m_pValueText || !m_pValueText->GetSafeHwnd()) return;
  m_pValueText->SetWindowText(strText);
}

CString CBlockPage::GetShownValue() const {
  return m_pValueText && m_pValueText->GetSafeHwnd() ? m_pValueText->GetWindowText() : CString();
}
