/*
 * Maps a block type to the code and flag bytes of its values, and a code back to its value index.
 * Both directions search one constant table through FindRow, so they agree on the order of the
 * pairs.
 */
#include "image/MessageTextCodes.h"

namespace {

struct ValueCodeRow {
  int nFirst, nLast;  // a range of types with the same pairs
  int nPairs;
  BYTE pairs[3][2];
};

// The order of pairs in a row is the value index itself: type 801 with index 1 gives code 2, flag
// 1. Reordering them changes what a stored index selects.
constexpr ValueCodeRow kValueCodes[] = {
    {413, 413, 3, {{8, 0}, {14, 0}, {10, 0}}},
    {800, 800, 1, {{10, 1}}},
    {801, 801, 2, {{8, 0}, {2, 1}}},
    {802, 802, 1, {{10, 1}}},
    {803, 803, 3, {{14, 0}, {16, 0}, {10, 0}}},
    {804, 805, 1, {{10, 0}}},
    {806, 806, 2, {{8, 0}, {10, 0}}},
    {807, 807, 2, {{10, 0}, {16, 0}}},
    {815, 816, 1, {{6, 0}}},
    {817, 817, 1, {{8, 0}}},
    {818, 818, 2, {{6, 0}, {8, 0}}},
    {819, 819, 1, {{4, 1}}},
    {820, 820, 2, {{8, 0}, {6, 0}}},
    {821, 821, 3, {{8, 0}, {16, 0}, {18, 0}}},
    {822, 822, 2, {{14, 0}, {6, 0}}},
    {823, 823, 2, {{16, 0}, {14, 0}}},
    {832, 846, 1, {{6, 0}}},
    {853, 853, 1, {{6, 0}}},
    {862, 879, 1, {{6, 0}}},
};

const ValueCodeRow* FindRow(int nType) {
  for (const ValueCodeRow& r : kValueCodes)
    if (nType >= r.nFirst && nType <= r.nLast) return &r;
  return nullptr;
}

}  // namespace

BOOL GetWidgetValueCode(int nType, int nValueIndex, BYTE* pCode, BYTE* pFlag) {
  const ValueCodeRow* r = FindRow(nType);
  if (!r || nValueIndex < 0 || nValueIndex >= r->nPairs) return FALSE;
  *pCode = r->pairs[nValueIndex][0];
  *pFlag = r->pairs[nValueIndex][1];
  return TRUE;
}

int FindWidgetValueIndex(int nType, int nCode) {
  const ValueCodeRow* r = FindRow(nType);
  if (!r) return 0;
  for (int i = 0; i < r->nPairs; ++i)
    if (r->pairs[i][0] == nCode) return i;
  // One past the last pair, an index GetWidgetValueCode refuses.
  return r->nPairs;
}
