/*
 * Adds buffers up as little-endian 32-bit words, wrapping at 32 bits, and swaps byte pairs for the
 * wire.
 */
#include "image/ImageChecksum.h"

#include "image/ImageLayout.h"

namespace {

// A tail of one to three bytes is left out of the sum.
DWORD SumWords(const BYTE* p, int nBytes) {
  DWORD sum = 0;
  for (int i = 0; i + 3 < nBytes; i += 4) sum += LoadLE32(p + i);
  return sum;
}

}  // namespace

DWORD ComputeProgramChecksum(const BYTE* pSections, const BYTE* pProgram, int nProgramSize) {
  constexpr int kHeader = 1024;
  DWORD sum = SumWords(pSections + kHeader, IMAGE_SECTIONS_SIZE - kHeader);
  sum += SumWords(pProgram, nProgramSize);
  // Each word of the unused program area counts as 0xFFFFFFFF, i.e. -1.
  sum -= static_cast<DWORD>((IMAGE_PROGRAM_MAX - nProgramSize) / 4);
  return sum;
}

DWORD ComputeMessageChecksum(const BYTE* pMessages, int nBytes) { return SumWords(pMessages, nBytes); }

void CopyToWireOrder(const BYTE* pSrc, BYTE* pDst, std::size_t nBytes) {
  for (std::size_t i = 0; i + 1 < nBytes; i += 2) {
    // Both bytes are read before either is written, so pSrc may equal pDst.
    BYTE b0 = pSrc[i];
    BYTE b1 = pSrc[i + 1];
    pDst[i] = b1;
    pDst[i + 1] = b0;
  }
}
