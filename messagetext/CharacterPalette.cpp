/*
 * Runs the modeless palette: one character table labels the buttons when the dialog opens and is
 * read again by the same index on a click. Button, background and cancel all end in one method,
 * which passes the result on and leaves destroying the window to the owner.
 */
#include "messagetext/CharacterPalette.h"

const char16_t CSpecialChars::kChars[BUTTONS] = {u'\u20AC', u'\u2109', u'\u2103', u'\u25BA', u'\u25C4',
                                                 u'\u25BC', u'\u25B2', u'\u00B1', u'\u2551', u'\u25A0'};

CSpecialChars::CSpecialChars(CSpecialCharsOwner* pOwner, CWnd* pOwnerWnd)
    : CDialog(381, pOwnerWnd), m_pOwner(pOwner), m_pOwnerWnd(pOwnerWnd) {}

BOOL CSpecialChars::CreatePalette() { return Create(381, m_pOwnerWnd); }

BOOL CSpecialChars::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) {
    CRect rcOwner, rc;
    m_pOwnerWnd->GetWindowRect(&rcOwner);
    GetWindowRect(&rc);
    MoveWindow(rcOwner.left, rcOwner.top, rc.Width(), rc.Height());
  }
  for (int i = 0; i < BUTTONS; ++i) {
    const char16_t text[2] = {kChars[i], 0};
    SetDlgItemText(static_cast<int>(FIRST_BUTTON + i), text);
  }
  return TRUE;
}

BOOL CSpecialChars::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && nId >= FIRST_BUTTON && nId < FIRST_BUTTON + BUTTONS) {
    // Control 1399, for example, is index 3 and gives U+25BA.
    Choose(kChars[nId - FIRST_BUTTON]);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSpecialChars::Choose(char16_t ch) {
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) m_pOwnerWnd->PostMessage(WM_SPECIAL_CHAR_CHOSEN, ch, 0);
  else if (m_pOwner) m_pOwner->CloseSpecialChars(ch);
}

void CSpecialChars::OnLButtonDown(UINT, CPoint) { Choose(0); }

// CDialog::OnCancel is not called, since EndDialog hides a modeless dialog without destroying it.
void CSpecialChars::OnCancel() { Choose(0); }
