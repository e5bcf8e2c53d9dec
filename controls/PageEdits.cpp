/*
 * Connects the rules of PageEditRules to live edits. CHexFilter puts typed characters through
 * HexKey and whole texts through HexTextOf. CAmplificationEdit keeps its bounds in m_dLow and
 * m_dHigh, which Setup replaces and which both the spin steps and HoldToRange then obey.
 */
#include "controls/PageEdits.h"

#include "controls/PageEditRules.h"
#include "platform/ui/CommCtrl.h"

IMPLEMENT_DYNAMIC(CHexEdit, CFilterEdit)
IMPLEMENT_DYNAMIC(CAmplificationEdit, CNumberEdit)

CString CHexFilter::GetValidText() const { return editrules::HexTextOf(m_pEdit->GetText()); }

void CHexFilter::OnChar(UINT nChar, UINT, UINT) {
  if (IsReadOnly()) return;
  const char16_t c = editrules::HexKey(static_cast<char16_t>(nChar));
  if (!c) return;
  // An unchanged character, backspace among them, can take the edit's default processing; a
  // converted one cannot, since that would insert the lower-case letter.
  if (c == static_cast<char16_t>(nChar)) {
    InsertAndRevalidate();
    return;
  }
  // A letter typed in lower case goes in as its capital, within the text
  // limit as any typed character.
  int nStart = 0, nEnd = 0;
  m_pEdit->GetSel(nStart, nEnd);
  // The selected text is about to be replaced, so it does not count against the limit.
  const int nLength = m_pEdit->GetWindowText().GetLength() - (nEnd - nStart);
  if (nLength >= static_cast<int>(m_pEdit->GetLimitText())) return;
  const char16_t text[2] = {c, 0};
  m_pEdit->ReplaceSel(text, TRUE);
}

BOOL CHexEdit::AcceptsPaste(const CString& strResult) const { return editrules::IsHexText(strResult); }

void CAmplificationEdit::Setup(CWnd* pSpin, double dLow, double dHigh, int nWholeDigits) {
  m_dLow = dLow;
  m_dHigh = dHigh;
  SetMaxWholeDigits(nWholeDigits);
  SetMaxDecimals(2);
  AllowNegative(dLow < 0);
  ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  if (auto* p = dynamic_cast<CSpinButtonCtrl*>(pSpin)) {
    const int nLow = static_cast<int>(dLow), nHigh = static_cast<int>(dHigh);
    p->SetRange32(nLow, nHigh);
    p->SetPos32(editrules::SpinPositionOf(GetDouble(), nLow, nHigh));
  }
}

void CAmplificationEdit::OnSpinDelta(int nDelta) {
  SetDouble(editrules::StepHundredths(GetDouble(), nDelta, m_dLow, m_dHigh));
}

BOOL CAmplificationEdit::HandleSpinNotify(UINT nSpinId, LPARAM lParam, LRESULT* pResult) {
  auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (!pHdr || pHdr->code != UDN_DELTAPOS || pHdr->idFrom != nSpinId) return FALSE;
  OnSpinDelta(reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
  *pResult = 0;
  return TRUE;
}

void CAmplificationEdit::HoldToRange() {
  if (!GetSafeHwnd() || !CWnd::GetFocus() || CWnd::GetFocus()->m_hWnd != m_hWnd) return;
  const double d = GetDouble();
  const double dHeld = editrules::ClampValue(d, m_dLow, m_dHigh);
  // Writing only on a difference leaves a half-typed text alone: "1." already reads as 1 and is
  // not reformatted under the caret.
  if (dHeld != d) SetDouble(dHeld);
}
