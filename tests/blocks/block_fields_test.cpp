// The one map of record places to block fields: every entry is checked
// against the place its value takes in the stored block record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "blocks/BlockFields.h"
#include "blocks/BlockLogic.h"
#include "records_bytes.h"

namespace {

constexpr int kPartMarker = 0x11223344;
constexpr int kKindMarker = 0x55667788;
// An empty text in the record: the Unicode mark and a zero length. The
// location text stands between m_nParam19 (index 4) and m_nParam20 (index 5)
// of the second part.
constexpr long kEmptyTextBytes = 4;

long ExpectedOffset(const blockfields::FieldPlace& e, long nStart, long nKinds) {
  if (e.nPart == 0) return nStart + 4L * e.nIndex;
  return nKinds + 4 + 4L * e.nIndex + (e.nIndex >= 5 ? kEmptyTextBytes : 0);
}

// Offset of the one occurrence of the four bytes of nValue; -1 when there is
// none or more than one.
long FindUnique(const std::vector<BYTE>& bytes, int nValue) {
  long found = -1;
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    int v;
    std::memcpy(&v, &bytes[i], 4);
    if (v != nValue) continue;
    if (found >= 0) return -1;
    found = static_cast<long>(i);
  }
  return found;
}

TEST(BlockFields, EveryEntryIsStoredAtItsRecordPlace) {
  std::set<std::pair<int, int>> places;
  std::set<const char*> names;
  int nValue = 0x5A000001;
  for (const blockfields::FieldPlace& e : blockfields::FieldPlaces()) {
    EXPECT_TRUE(places.insert({e.nPart, e.nIndex}).second) << e.pszName << " shares its place";
    EXPECT_TRUE(names.insert(e.pszName).second) << e.pszName;
    CBlockObj block;  // a plain block carries the whole record
    block.m_nType = 601;
    block.m_nReserved1 = kPartMarker;
    block.m_nPinKind[BLOCK_PIN_COUNT - 1] = kKindMarker;
    e.pGet(block) = ++nValue;
    // Reference numbers are rewritten from the pointers when stored.
    CBlockObj ref;
    for (int n = 0; n < 4; ++n)
      if (&e.pGet(block) == &block.m_nRefId[n]) {
        ref.m_nId = nValue;
        block.m_pRefBlock[n] = &ref;
      }
    const auto bytes = StoreObject(&block);
    for (CBlockObj*& p : block.m_pRefBlock) p = nullptr;
    const long nStart = FindUnique(bytes, kPartMarker);
    const long nKinds = FindUnique(bytes, kKindMarker);
    ASSERT_GE(nStart, 0);
    ASSERT_GE(nKinds, 0);
    const long nAt = FindUnique(bytes, nValue);
    ASSERT_GE(nAt, 0) << e.pszName;
    EXPECT_EQ(nAt, ExpectedOffset(e, nStart, nKinds)) << e.pszName;
  }
}

TEST(BlockFields, ReferenceFlagsAreTheFlagPlacesOfTheFourSlots) {
  CBlockObj block;
  int& (*const flags[4])(CBlockObj&) = {blockfields::Param8, blockfields::Param12, blockfields::Param21,
                                         blockfields::Param22};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(&blockfields::RefFlag(block, n), &flags[n](block)) << n;
}

TEST(BlockFields, ParamArrHasTenDistinctFields) {
  CBlockObj block;
  std::set<int*> seen;
  for (int n = 0; n < 10; ++n) seen.insert(&blockfields::ParamArr(block, n));
  EXPECT_EQ(seen.size(), 10u);
}

}  // namespace
