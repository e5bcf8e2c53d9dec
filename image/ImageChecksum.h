// Checksums of the program image and its wire order: the forms the download
// stores in section LC and sends as Modbus registers.
#pragma once

#include <cstddef>

#include "platform/core/Types.h"

// Sum (32 bits, wrapping) of the 2304 little-endian 32-bit words of the
// settings buffer from byte 1024 on, plus the nProgramSize / 4 words of the
// code buffer, where every word of the 24576-byte program area beyond
// nProgramSize counts as 0xFFFFFFFF. pSections holds 10240 bytes, pProgram
// nProgramSize bytes (a multiple of 4, at most 24576).
DWORD ComputeProgramChecksum(const BYTE* pSections, const BYTE* pProgram, int nProgramSize);

// Sum (32 bits, wrapping) of the little-endian 32-bit words of the
// message-text area (nBytes, a multiple of 4).
DWORD ComputeMessageChecksum(const BYTE* pMessages, int nBytes);

// Copies nBytes (even) with the two bytes of every pair exchanged: image
// bytes b0 b1 b2 b3 travel as b1 b0 b3 b2. Source and destination may be the
// same buffer.
void CopyToWireOrder(const BYTE* pSrc, BYTE* pDst, std::size_t nBytes);

// Little-endian stores into a byte buffer.
inline void StoreLE16(BYTE* p, WORD w) {
  p[0] = static_cast<BYTE>(w & 0xFF);
  p[1] = static_cast<BYTE>(w >> 8);
}
inline void StoreLE32(BYTE* p, DWORD d) {
  StoreLE16(p, static_cast<WORD>(d & 0xFFFF));
  StoreLE16(p + 2, static_cast<WORD>(d >> 16));
}
inline DWORD LoadLE32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
