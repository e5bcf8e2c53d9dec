// Reading and finding the entries of a reference combo.
#include <gtest/gtest.h>

#include "pages/core/ReferenceRules.h"

using namespace pagerules;

// The digits must follow a capital B directly. B0 is a valid number, so failure is -1, which also
// answers a number too large for an int.
TEST(ReferenceRules, AnEntryNamesTheNumberAfterItsB) {
  struct Case {
    const char16_t* entry;
    int number;
  } cases[] = {
      {u"B1[On-Delay]", 1},  {u"B12", 12},     {u"B007[x]", 7}, {u"B0", 0},
      {u"B", -1},            {u"", -1},        {u"I1", -1},     {u"b3", -1},
      {u"B[3]", -1},         {u"B 3", -1},     {u"B99999999999", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReferenceEntry(c.entry), c.number) << CString(c.entry).ToUtf8();
}

// B12 stands before B1 on purpose: a search by prefix would answer 0 for block 1, where the exact
// number is at 1.
TEST(ReferenceRules, TheEntryOfABlockIsTheExactNumberNotAPrefix) {
  const std::vector<CString> list = {u"B12[Up/Down Counter]", u"B1[On-Delay]", u"B123", u"B2"};
  struct Case {
    int number, index;
  } cases[] = {{1, 1}, {12, 0}, {123, 2}, {2, 3}, {3, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(FindReferenceEntry(list, c.number), c.index) << c.number;
  EXPECT_EQ(FindReferenceEntry({}, 1), -1);
}
