// The stairway lighting switch's pre-warning rules: the standard values and
// the unit labels of each time index.
#include <gtest/gtest.h>

#include "pages/core/StairwayRules.h"
#include "support/table/Rows.h"

// The minor values are in the smaller unit of the index: at index 2, with seconds and hundredths,
// 75 is 0.75 s and 5 is 0.05 s.
TEST(StairwayRules, StandardValuesAndUnitLabelsOfEachIndex) {
  struct Case {
    int index, warn, period;
    const char16_t *constant, *referenced;
  } cases[] = {{0, 15, 1, u"Hours(h:m)", u"Minutes"},
               {1, 15, 1, u"Minutes(m:s)", u"Seconds"},
               {2, 75, 5, u"Seconds(s:1/100s)", u"MilliSeconds"}};
  ForEachRow(cases, [&](const Case& c) {
    const pagerules::StandardWarning s = pagerules::StandardWarningOf(c.index);
    EXPECT_EQ(s.nWarnMinor, c.warn);
    EXPECT_EQ(s.nPeriodMinor, c.period);
    EXPECT_TRUE(pagerules::IsStandardWarning(c.index, c.warn, 0, c.period, 0));
    // One unit in the warning's major field is enough to make the values no longer standard.
    EXPECT_FALSE(pagerules::IsStandardWarning(c.index, c.warn, 1, c.period, 0));
    // The label comes back through both pointers, and the text is read only after the call has
    // answered TRUE.
    WORD nKey = 0;
    const char16_t* psz = nullptr;
    ASSERT_TRUE(pagerules::WarningUnitLabel(c.index, FALSE, &nKey, &psz));
    EXPECT_EQ(CString(psz), CString(c.constant));
    ASSERT_TRUE(pagerules::WarningUnitLabel(c.index, TRUE, &nKey, &psz));
    EXPECT_EQ(CString(psz), CString(c.referenced));
  });
  EXPECT_EQ(pagerules::StandardWarningOf(-1).nWarnMinor, 15) << "no index: the values of hours and minutes";
  WORD nKey = 0;
  const char16_t* psz = nullptr;
  // Index 3 is one past the last time index and has no label.
  EXPECT_FALSE(pagerules::WarningUnitLabel(3, FALSE, &nKey, &psz));
}
