/*
 * Spreads typing and pasting over several edits that act as one field. Each CPartEdit hands its
 * characters and pastes to the CPartsField with its own index; the field asks PartKeyOf what to
 * do, then lets the part take the key, moves the focus on, or notes a refusal. Attach has to run
 * first, since it sets the back pointer and index that this routing relies on.
 */
#include "controls/PartsField.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include "controls/PageEditRules.h"
#include "platform/ui/CommonCtrls.h"

BEGIN_MESSAGE_MAP(CPartEdit, CEdit)
  ON_MESSAGE(WM_PASTE, &CPartEdit::OnPaste)
END_MESSAGE_MAP()

LRESULT CPartEdit::OnPaste(WPARAM, LPARAM) {
  if (!m_pField) return Default();
  m_pField->OnPartPaste(m_nPart);
  return 0;
}

void CPartEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_pField) m_pField->OnPartChar(m_nPart, nChar);
  else CEdit::OnChar(nChar, nRepCnt, nFlags);
}

CPartsField::~CPartsField() { Release(); }

void CPartsField::Release() {
  // The edits belong to their dialog: only the objects let go of them.
  for (auto& p : m_parts)
    if (p->m_hWnd) p->Detach();
  m_parts.clear();
}

BOOL CPartsField::Attach(CWnd* pDialog, std::initializer_list<UINT> nIDs) {
  // Letting go of the old edits first makes a second call start again from index 0.
  Release();
  BOOL bAll = TRUE;
  for (UINT nID : nIDs) {
    auto part = std::make_unique<CPartEdit>();
    if (!part->SubclassDlgItem(nID, pDialog)) {
      bAll = FALSE;
      continue;
    }
    part->m_pField = this;
    // The index is the place in m_parts, not in nIDs, so it stays right when an earlier control
    // was missing.
    part->m_nPart = static_cast<int>(m_parts.size());
    m_parts.push_back(std::move(part));
  }
  return bAll;
}

void CPartsField::OnPartPaste(int i) {
  QString clip = QGuiApplication::clipboard()->text();
  const qsizetype nBreak = clip.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  if (nBreak >= 0) clip.truncate(nBreak);
  // Digits alone go in as the edit takes a paste (cut to the room left).
  if (!clip.contains(QRegularExpression(QStringLiteral("[^0-9]")))) {
    // Default passes on the message being handled, here WM_PASTE, so this relies on being called
    // from OnPaste.
    m_parts[static_cast<size_t>(i)]->Default();
    return;
  }
  for (QChar c : clip) {
    // The returned index carries the paste along: once a character moves on, the next one goes to
    // the new part.
    i = OnPartChar(i, c.unicode());
    if (i < 0) return;  // refused: the rest is not typed
  }
}

int CPartsField::OnPartChar(int i, UINT nChar) {
  CPartEdit& part = *m_parts[static_cast<size_t>(i)];
  if (part.GetStyle() & ES_READONLY) {
    part.DefWindowProc(WM_CHAR, nChar, 0);
    return i;
  }
  int nStart = 0, nEnd = 0;
  part.GetSel(nStart, nEnd);
  const int nLength = part.GetWindowTextLength();
  // The next part that can take what follows: shown and enabled.
  CPartEdit* pNext = nullptr;
  for (size_t n = static_cast<size_t>(i) + 1; n < m_parts.size() && !pNext; ++n) {
    CPartEdit* p = m_parts[n].get();
    QWidget* w = p->GetWidget();
    if (w && !w->isHidden() && w->isEnabled()) pNext = p;
  }
  const char16_t ch = static_cast<char16_t>(nChar);
  // With no usable part left, this part counts as the last one, even if hidden or disabled parts
  // follow.
  switch (editrules::PartKeyOf(ch, nLength, nStart, nEnd, static_cast<int>(part.GetLimitText()), pNext == nullptr)) {
    case editrules::PartKey::Default:
      part.DefWindowProc(WM_CHAR, nChar, 0);
      return i;
    case editrules::PartKey::NextPart:
    case editrules::PartKey::IntoNextPart:
      pNext->SetFocus();
      pNext->SetSel(0, -1);
      // A separator is used up by the move, but a digit still has to be entered. In "2258" the 5
      // meets a full "22", the focus moves, and the 5 replaces the selected text of the next part.
      if (ch >= u'0' && ch <= u'9') OnPartChar(pNext->m_nPart, nChar);
      return pNext->m_nPart;
    case editrules::PartKey::NoRoom:
      AfxNoteRefusedKey(part.GetWidget(), FALSE, ch);
      return -1;
    case editrules::PartKey::NotADigit:
      AfxNoteRefusedKey(part.GetWidget(), TRUE, ch);
      return -1;
  }
  return -1;
}
