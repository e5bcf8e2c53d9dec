#include "platform/core/Random.h"

namespace {
// Only the user-interface thread draws numbers; no lock is needed.
DWORD g_holdrand = 1;
}  // namespace

int CrtRand() {
  g_holdrand = g_holdrand * 214013u + 2531011u;
  return static_cast<int>((g_holdrand >> 16) & 0x7FFF);
}

void CrtSrand(UINT seed) { g_holdrand = seed; }
