// A bounded writer over one area of the image (a J record, a section). A
// write that would pass the end writes nothing and marks the cursor, so that
// the encoder can refuse the document instead of spilling into the next area.
// A value computed from a document's fields is written through the checked
// writers: one outside the field's range writes nothing and marks the cursor
// as well, so that the encoder refuses the document instead of cutting it.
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

  // Leaves n bytes for a setting that no value of the field holds.
  void SkipOutOfRange(int n) {
    m_bOutOfRange = true;
    Skip(n);
  }

  // Checked writers: the value must lie in [nLow, nHigh].
  void ByteIn(long long nValue, long long nLow = 0, long long nHigh = 0xFF) {
    if (InRange(nValue, nLow, nHigh)) Byte(static_cast<int>(nValue)); else Skip(1);
  }
  void WordIn(long long nValue, long long nLow = 0, long long nHigh = 0xFFFF) {
    if (InRange(nValue, nLow, nHigh)) Word(static_cast<int>(nValue)); else Skip(2);
  }
  void DWordIn(long long nValue, long long nLow = 0, long long nHigh = 0xFFFFFFFFLL) {
    if (InRange(nValue, nLow, nHigh)) DWord(nValue); else Skip(4);
  }

  // The widths the upload reader reads a setting back in: a signed word, a
  // 4-byte item of which it takes the low three bytes (unsigned), a signed
  // 32-bit item. An unsigned word or byte is WordIn/ByteIn as they stand.
  static constexpr long long kSignedWordMin = -0x8000, kSignedWordMax = 0x7FFF;
  void SignedWordIn(long long nValue) { WordIn(nValue, kSignedWordMin, kSignedWordMax); }
  // 16 bits whichever way they are taken, signed or unsigned (where the
  // reader tells the two apart by other means).
  void AnyWordIn(long long nValue) { WordIn(nValue, kSignedWordMin, 0xFFFF); }
  void Low24In(long long nValue) { DWordIn(nValue, 0, 0xFFFFFF); }
  void SignedDWordIn(long long nValue) { DWordIn(nValue, -0x80000000LL, 0x7FFFFFFF); }

  int Position() const { return m_nPos; }
  BOOL Overflowed() const { return m_bOverflow; }
  BOOL OutOfRange() const { return m_bOutOfRange; }

 private:
  bool Reserve(int n) {
    if (m_nPos < 0 || m_nPos + n > m_nSize) {
      m_bOverflow = true;
      return false;
    }
    return true;
  }
  void Advance(int n) { m_nPos += n; }
  bool InRange(long long nValue, long long nLow, long long nHigh) {
    if (nValue >= nLow && nValue <= nHigh) return true;
    m_bOutOfRange = true;
    return false;
  }

  BYTE* m_pData;
  int m_nSize;
  int m_nPos = 0;
  bool m_bOverflow = false;
  bool m_bOutOfRange = false;
};
