// A bounded writer over one area of the image (a J record, a section). A
// write that would pass the end writes nothing and marks the cursor, so that
// the encoder can refuse the document instead of spilling into the next area.
#pragma once

#include "platform/core/Types.h"

class CRecordCursor {
 public:
  CRecordCursor(BYTE* pData, int nSize) : m_pData(pData), m_nSize(nSize) {}

  void Byte(int nValue) {
    if (Reserve(1)) m_pData[m_nPos] = static_cast<BYTE>(nValue & 0xFF);
    Advance(1);
  }
  // Little-endian 16 and 32 bits; wider values are cut to the field.
  void Word(int nValue) {
    if (m_nPos >= 0 && m_nPos + 2 <= m_nSize) {
      m_pData[m_nPos] = static_cast<BYTE>(nValue & 0xFF);
      m_pData[m_nPos + 1] = static_cast<BYTE>((nValue >> 8) & 0xFF);
      m_nPos += 2;
      return;
    }
    Byte(nValue);
    Byte(nValue >> 8);
  }
  void DWord(long long nValue) {
    Word(static_cast<int>(nValue & 0xFFFF));
    Word(static_cast<int>((nValue >> 16) & 0xFFFF));
  }
  void Zeros(int n) {
    for (int i = 0; i < n; ++i) Byte(0);
  }
  // Leaves n bytes at their fill value.
  void Skip(int n) {
    if (!Reserve(n)) m_bOverflow = true;
    Advance(n);
  }

  int Position() const { return m_nPos; }
  BOOL Overflowed() const { return m_bOverflow; }

 private:
  bool Reserve(int n) {
    if (m_nPos < 0 || m_nPos + n > m_nSize) {
      m_bOverflow = true;
      return false;
    }
    return true;
  }
  void Advance(int n) { m_nPos += n; }

  BYTE* m_pData;
  int m_nSize;
  int m_nPos = 0;
  bool m_bOverflow = false;
};
