// The one-parameter word blocks' ranges, the typed value held to them, the
// modulo's refused zero and the constant a referenced parameter keeps.
#include <gtest/gtest.h>

#include "pages/core/MaxMinRules.h"

// The constant kept at a reference is a value of its own, not simply the low end: 862 and 863 keep
// 10 though their range starts at -32767.
TEST(MaxMinRules, EachTypeHoldsItsRangeAndKeepsItsConstantWhenReferenced) {
  struct Case {
    int type, low, high, digits;
    BOOL negative;
    int atRef;
  } cases[] = {{821, 0, 3, 1, FALSE, 0},          {834, 1, 15, 2, FALSE, 1},  {835, 1, 15, 2, FALSE, 1},
               {836, 1, 15, 2, FALSE, 1},         {837, 1, 15, 2, FALSE, 1},  {854, 0, 15, 2, FALSE, 0},
               {846, 1, 32767, 5, FALSE, 1},      {862, -32767, 32767, 5, TRUE, 10},
               {863, -32767, 32767, 5, TRUE, 10}};
  for (const Case& c : cases) {
    const pagerules::MaxMinRange r = pagerules::MaxMinRangeOf(c.type);
    EXPECT_EQ(r.nLow, c.low) << c.type;
    EXPECT_EQ(r.nHigh, c.high) << c.type;
    EXPECT_EQ(r.nWholeDigits, c.digits) << c.type;
    EXPECT_EQ(r.bNegative, c.negative) << c.type;
    EXPECT_EQ(r.nConstantAtRef, c.atRef) << c.type;
    // One step outside either end must come back to that end, and the high end itself must stay.
    // For the signed types this tries -32768 and 32768, so the parameter has to be passed in
    // something wider than 16 bits.
    EXPECT_EQ(pagerules::ClampMaxMinParam(c.type, c.low - 1), c.low) << c.type;
    EXPECT_EQ(pagerules::ClampMaxMinParam(c.type, c.high + 1), c.high) << c.type;
    EXPECT_EQ(pagerules::ClampMaxMinParam(c.type, c.high), c.high) << c.type;
  }
  EXPECT_EQ(pagerules::ClampMaxMinParam(834, 20), 15);
  EXPECT_EQ(pagerules::ClampMaxMinParam(834, 0), 1) << "a rotation by no bit is no rotation";
  EXPECT_EQ(pagerules::ClampMaxMinParam(854, 0), 0) << "bit 0 is a bit";
}

TEST(MaxMinRules, OnlyTheModuloRefusesZero) {
  // Clamping cannot keep zero from the modulo, because 0 lies inside -32767..32767; refusing it
  // therefore needs a check apart from the range.
  EXPECT_FALSE(pagerules::MaxMinParamAccepted(862, 0));
  EXPECT_TRUE(pagerules::MaxMinParamAccepted(862, -5));
  EXPECT_TRUE(pagerules::MaxMinParamAccepted(863, 0));
  EXPECT_EQ(CString(pagerules::MaxMinHintSuffix(862)), CString(u" and <> 0"));
  EXPECT_EQ(CString(pagerules::MaxMinHintSuffix(863)), CString(u""));
  // Having options and keeping them are separate questions, so a type has to be considered in
  // both; 846 answers no to each.
  EXPECT_TRUE(pagerules::HasMaxMinOptions(821));
  EXPECT_FALSE(pagerules::HasMaxMinOptions(846));
  EXPECT_FALSE(pagerules::KeepsMaxMinOptions(846));
  EXPECT_TRUE(pagerules::KeepsMaxMinOptions(862));
}
