/*
 * Filters and converts what the parameter pages show: block names, time fields, truth table bits,
 * simulation values and comment lines. The functions share no state and work on their arguments
 * alone. The time limits are forwarded to pageranges, and TimeToMs uses the same ShownTimeBase
 * mapping as the page, so a stored base is converted as it is displayed.
 */
#include "pages/core/PageRules.h"

#include <algorithm>

namespace pagerules {

BOOL FilterBlockName(CString& strName) {
  std::u16string s = strName.GetString();
  BOOL bChanged = FALSE;
  size_t i = 0;
  while (i < s.size()) {
    // A copy is needed: std::remove compares against it while shifting the characters of s, which
    // would overwrite a reference.
    const char16_t c = s[i];
    if (c < 128) {
      ++i;
      continue;
    }
    // The index stays put, because the next character has moved into position i. Everything before
    // i is below 128 and is not shifted.
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    bChanged = TRUE;
  }
  if (bChanged) strName = CString(s.c_str());
  return bChanged;
}

BOOL CanEditBlockName(int nNamedBlocks, const CString& strName) {
  return nNamedBlocks < kMaxNamedBlocks || !strName.IsEmpty();
}

int MaxMinorPart(int nTimeBase) { return pageranges::MaxMinorPart(nTimeBase); }

int ClampMinorPart(int nMinor, int nTimeBase) { return pageranges::ClampMinorPart(nMinor, nTimeBase); }

int ShownTimeBase(int nStored) { return pageranges::ShownTimeBase(nStored); }

long long TimeToMs(int nMinor, int nMajor, int nTimeBase) {
  static const int kMsPerMinor[3] = {60000, 1000, 10};
  static const int kMinorPerMajor[3] = {60, 60, 100};
  // Brings -1 and other unknown bases into 0..2, so that both tables can be indexed.
  const int b = ShownTimeBase(nTimeBase);
  // Under seconds, major 2 and minor 50 give (50 + 2 * 100) * 10 = 2500 ms. Widening comes before
  // the multiplications to keep large parts from overflowing int.
  return (static_cast<long long>(nMinor) + static_cast<long long>(nMajor) * kMinorPerMajor[b]) * kMsPerMinor[b];
}

// Row 10 is binary 1010, so inputs 1 to 4 read 1, 0, 1, 0.
int TruthRowInput(int nRow, int nInput) { return (nRow >> (4 - nInput)) & 1; }
int TruthBit(int nMask, int nRow) { return (nMask >> nRow) & 1; }
int SetTruthBit(int nMask, int nRow, BOOL bOn) { return bOn ? nMask | (1 << nRow) : nMask & ~(1 << nRow); }

int ClampAnalogSimValue(long long nValue) {
  return static_cast<int>(std::clamp<long long>(nValue, -kMaxAnalogSimValue, kMaxAnalogSimValue));
}

BOOL SimValueEnabled(int nKind) { return nKind == SIMKIND_FREQUENCY; }
BOOL SimRangeEnabled(BOOL bAutoRange, int nKind) { return !bAutoRange && nKind == SIMKIND_FREQUENCY; }

void SimValueHintBounds(int nMinimum, int nMaximum, int* pLow, int* pHigh) {
  *pLow = std::min(nMinimum, nMaximum);
  *pHigh = std::max(nMinimum, nMaximum);
}

std::vector<CString> CommentLines(const CString& strText) {
  std::vector<CString> lines;
  const std::u16string s = strText.GetString();
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(u"\r\n", start);
    if (at == std::u16string::npos) {
      // After a trailing CR LF start equals the length, which substr accepts and returns as an
      // empty line.
      lines.emplace_back(s.substr(start).c_str());
      return lines;
    }
    lines.emplace_back(s.substr(start, at - start).c_str());
    start = at + 2;
  }
}

}  // namespace pagerules
