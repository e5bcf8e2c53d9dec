// A small fixed-capacity stack of texts, used by the formula evaluation of
// the mathematic instruction block (operators while converting to postfix,
// operands while evaluating). It runs inside the simulation pass, so an
// overflow or underflow is reported through the result and never shown.
#pragma once

#include "platform/core/Core.h"

class CStringStack {
 public:
  static constexpr int kCapacity = 20;

  CStringStack();

  BOOL IsEmpty() const { return m_nTop == -1; }
  BOOL IsFull() const { return m_nCapacity == m_nTop + 1; }
  int GetCount() const { return m_nTop + 1; }

  // FALSE when the stack is full: the text is dropped.
  BOOL Push(const CString& s);
  // Drops the top item; FALSE when the stack was already empty.
  BOOL Pop();
  // A copy of the top item; an empty text when the stack is empty.
  CString Top() const;
  // A copy of the top item, which is removed; an empty text when empty.
  CString PopTop();

 private:
  int m_nTop = -1;
  int m_nCapacity = kCapacity;
  CStringArray m_arrItems;
};
