// The data statistics, stepping motor, pulse train and CRC page's rules: the
// rows and references of each type, the ranges, the rpm and frequency texts
// and the constants a referenced count leaves.
#include <gtest/gtest.h>

#include "pages/core/ArrayRules.h"

using namespace pagerules;

// Checks the page's rules as plain function calls, with no window involved. The first test walks a
// table of types and asks the label, reference, range and count functions about each, so that
// their answers agree for one type. The second feeds single values to the address clamp and the
// text builders.
TEST(ArrayRules, EachTypeHasItsRowsReferencesAndCountRange) {
  struct Case {
    int type;
    bool address, steps, first, second;
    int low, high;  // -1: not held
    int atOk, atApply;
  } cases[] = {{844, true, false, true, true, 1, 32, 1, 1},         {845, false, false, true, false, -1, -1, 1, 1},
               {849, false, false, false, true, 0, 99999999, 100, 250}, {850, false, true, true, true, 0, 99999999, 100, 250},
               {851, false, false, false, true, 0, 99999999, 0, 0},    {852, false, true, true, true, 0, 99999999, 0, 0},
               {856, true, false, false, false, 1, 128, 1, 1}};
  for (const Case& c : cases) {
    const ArrayLabels l = ArrayLabelsOf(c.type);
    // An address type such as 844 needs both the label and the show rule; for the others it is
    // enough that one of them says no.
    EXPECT_EQ(l.pszAddress != nullptr && ShowsArrayAddress(c.type), c.address) << c.type;
    EXPECT_EQ(l.pszSteps != nullptr, c.steps) << c.type;
    EXPECT_EQ(!!OffersFirstReference(c.type), c.first) << c.type;
    EXPECT_EQ(!!OffersSecondReference(c.type), c.second) << c.type;
    // Type 845 has no range, so only the return value is checked there and the bounds are not
    // read.
    int lo = -1, hi = -1;
    EXPECT_EQ(!!ArrayCountRange(c.type, &lo, &hi), c.low >= 0) << c.type;
    if (c.low >= 0) {
      EXPECT_EQ(lo, c.low) << c.type;
      EXPECT_EQ(hi, c.high) << c.type;
    }
    // The count left by a reference depends on the button for 849 and 850, 100 at OK and 250 at
    // Apply; the other types leave the same count at both.
    EXPECT_EQ(CountAtReferenceOk(c.type), c.atOk) << c.type;
    EXPECT_EQ(CountAtReferenceApply(c.type), c.atApply) << c.type;
  }
  EXPECT_EQ(CString(ArrayModeEntries(856)[0]), CString(u"CRC16"));
  // The list ends with a null pointer, so this proves that CRC16 is the only entry.
  EXPECT_EQ(ArrayModeEntries(856)[1], nullptr);
  EXPECT_EQ(CString(ArrayLabelsOf(856).pszMode), CString(u"Type"));
  EXPECT_EQ(CString(ArrayAreaEntries(856)[0]), CString(u"AM"));
  EXPECT_EQ(ArrayAreaEntries(856)[1], nullptr);
  EXPECT_EQ(CString(ArrayAreaEntries(851)[3]), CString(u"Q3"));
}

// The area picks the highest address: 600 becomes 511 in area 0 and 31 in area 1, while 63 in area
// 2 is already the top and stays. A zero speed or frequency has a text of its own with a plain 0
// instead of six decimals.
TEST(ArrayRules, AddressHeldToTheAreaAndSpeedTexts) {
  EXPECT_EQ(ClampArrayAddress(0, 600), 511);
  EXPECT_EQ(ClampArrayAddress(1, 600), 31);
  EXPECT_EQ(ClampArrayAddress(2, 64), 63);
  EXPECT_EQ(ClampArrayAddress(2, 63), 63);
  EXPECT_EQ(RpmText(300), CString(u"(100.000000 rpm)"));
  EXPECT_EQ(RpmText(0), CString(u"(0 rpm)"));
  EXPECT_EQ(FrequencyText(50), CString(u"(2000.000000 Hz) [0.02ms/pulse]"));
  EXPECT_EQ(FrequencyText(0), CString(u"(0 Hz) [0.02ms/pulse]"));
  EXPECT_EQ(CString(StepTimeText(0)), CString(u"(0.005ms/step)"));
  EXPECT_EQ(CString(StepTimeText(1)), CString(u"(0.01ms/step)"));
}
