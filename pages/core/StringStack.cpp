/*
 * Keeps texts in an array sized once, with m_nTop alone marking what is live: -1 is empty, 19 is
 * full.
 */
#include "pages/core/StringStack.h"

CStringStack::CStringStack() { m_arrItems.SetSize(m_nCapacity); }

BOOL CStringStack::Push(const CString& s) {
  if (IsFull()) return FALSE;
  m_arrItems[++m_nTop] = s;
  return TRUE;
}

BOOL CStringStack::Pop() {
  if (IsEmpty()) return FALSE;
  --m_nTop;
  return TRUE;
}

CString CStringStack::Top() const { return IsEmpty() ? CString() : m_arrItems[m_nTop]; }

CString CStringStack::PopTop() {
  if (IsEmpty()) return CString();
  return m_arrItems[m_nTop--];
}
