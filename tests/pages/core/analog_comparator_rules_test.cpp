// The analog comparator family's threshold rows by type and generation.
#include <gtest/gtest.h>

#include "pages/core/AnalogComparatorRules.h"

// Each table row is one type and generation given to ComparatorRowsOf, and the rows, labels and
// bounds it returns are compared field by field.
TEST(AnalogComparatorRules, RowsLabelsAndBoundsByTypeAndGeneration) {
  struct Case {
    int type;
    BOOL newer;
    BOOL row1, row2, refs, retentivity;
    const char16_t *label1, *label2;
    int low;
  } cases[] = {
      {803, TRUE, TRUE, TRUE, TRUE, FALSE, u"On", u"Off", -20000},
      {803, FALSE, TRUE, TRUE, FALSE, FALSE, u"On", u"Off", -20000},
      {804, TRUE, TRUE, TRUE, TRUE, FALSE, u"On", u"Off", -20000},
      {805, TRUE, FALSE, FALSE, FALSE, FALSE, u"On", u"Off", -20000},
      {806, TRUE, TRUE, TRUE, TRUE, TRUE, u"Threshold 1(upper: +)", u"Threshold 2(lower: -)", 0},
      {806, FALSE, FALSE, TRUE, FALSE, FALSE, u"On", u"Threshold(difference)", 0},
      {807, TRUE, TRUE, TRUE, FALSE, FALSE, u"On", u"Differential", -20000},
  };
  for (const Case& c : cases) {
    const pagerules::ComparatorRows r = pagerules::ComparatorRowsOf(c.type, c.newer);
    // Types 803 and 806 occur twice with different expectations, so the type number alone would
    // not tell which row failed.
    const std::string what = std::to_string(c.type) + (c.newer ? " newer" : " older");
    EXPECT_EQ(r.bRow1, c.row1) << what;
    EXPECT_EQ(r.bRow2, c.row2) << what;
    EXPECT_EQ(r.bReferences, c.refs) << what;
    EXPECT_EQ(r.bRetentivity, c.retentivity) << what;
    // The labels are checked even for a hidden row: 805 shows neither row and must still return On
    // and Off.
    EXPECT_EQ(CString(r.label1.pszEnglish), CString(c.label1)) << what;
    EXPECT_EQ(CString(r.label2.pszEnglish), CString(c.label2)) << what;
    EXPECT_EQ(r.nLow, c.low) << what;
    EXPECT_EQ(r.nHigh, 20000) << what;
    // The group depends on the type alone, so 803 expects it in both generations.
    EXPECT_EQ(r.bGroup, c.type == 803 || c.type == 804) << what;
  }
}
