// A bounded reader over one area of an uploaded image (a J record, a
// section). A read past the end gives 0xFF bytes and marks the reader, so a
// damaged image is refused instead of read beyond its buffer.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/Types.h"

class CImageReader {
 public:
  CImageReader(const BYTE* pData, int nSize) : m_pData(pData), m_nSize(nSize) {}

  int Byte() {
    if (m_nPos < 0 || m_nPos >= m_nSize) {
      m_bOverflow = true;
      ++m_nPos;
      return 0xFF;
    }
    return m_pData[m_nPos++];
  }
  // Little-endian unsigned 16 bits, the same read as signed, 32 bits.
  int Word() {
    const int lo = Byte();
    return lo | (Byte() << 8);
  }
  int S16() { return static_cast<int16_t>(Word()); }
  int DWord() {
    const unsigned lo = static_cast<unsigned>(Word());
    return static_cast<int>(lo | (static_cast<unsigned>(Word()) << 16));
  }
  // The first three bytes of a 4-byte item, low byte first (the download
  // writes the fourth 0).
  int LE24() {
    const int v = DWord();
    Expect((v & 0xFF000000) == 0);
    return v & 0xFFFFFF;
  }
  void Skip(int n) {
    for (int i = 0; i < n; ++i) Byte();
  }
  // Reserved bytes, which the download writes 0: another value is marked.
  void Reserved(int n) {
    for (int i = 0; i < n; ++i)
      Expect(Byte() == 0);
  }
  // The word of a reserved slot that the download writes the block's own index.
  void OwnIndex(int nOwn) { Expect(Word() == nOwn); }
  // Bytes the download leaves as the fill 0xFF.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) Expect(Byte() == 0xFF);
  }
  // Marks a byte read that is not as the download writes it.
  void Expect(bool bAsWritten) {
    if (!bAsWritten) m_bNotAsWritten = true;
  }
  // The bytes not read yet.
  int Left() const { return m_nSize - m_nPos; }
  BOOL Overflowed() const { return m_bOverflow; }
  BOOL NotAsWritten() const { return m_bNotAsWritten; }

 private:
  const BYTE* m_pData;
  int m_nSize;
  int m_nPos = 0;
  bool m_bOverflow = false;
  bool m_bNotAsWritten = false;
};

// The double of n hundredths: its two-decimal text, which the encoder sends,
// shows n, and so does its value cut off towards zero.
inline double HundredthsToDouble(long long n) {
  double d = static_cast<double>(n) / 100.0;
  for (int i = 0; i < 4 && static_cast<long long>(d * 100.0) != n; ++i)
    d = std::nextafter(d, n >= 0 ? HUGE_VAL : -HUGE_VAL);
  return d;
}
