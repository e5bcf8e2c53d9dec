// The numbering of the I/O blocks, as tables of cases: the number texts
// shown and parsed back, the modules, and the block numbers they give.
#include <gtest/gtest.h>

#include "blocks/IoNumbers.h"

using namespace ionumbers;

// An index counts through the modules in turn: I5 on Ext.1 is 32 + 5 = 37, AQ3 on Ext.2 is 2 * 4 +
// 3 = 11. S texts split the index by 16 instead, so 37 is S2.5 (2 * 16 + 5).
TEST(IoNumbers, NumberTextAndIndexGoBothWays) {
  struct Case {
    int type;
    int index;
    const char16_t* text;
    const char16_t* module;
  } cases[] = {
      {600, 0, u"I0", u"Main"},     {600, 31, u"I31", u"Main"},   {600, 37, u"I5", u"Ext.1"},
      {605, 7, u"Q7", u"Main"},     {605, 127, u"Q15", u"Ext.7"}, {608, 8, u"AI0", u"Ext.1"},
      {609, 11, u"AQ3", u"Ext.2"},  {602, 37, u"S2.5", u""},      {602, 63, u"S3.15", u""},
      {606, 127, u"X127", u""},     {607, 511, u"M511", u""},     {610, 12, u"AM12", u""},
      {611, 4, u"F4", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.type, c.index), CString(c.text)) << c.type << " " << c.index;
    EXPECT_EQ(ParseIndex(c.type, c.text, c.module), c.index) << CString(c.text).ToUtf8();
    if (HasModules(c.type)) EXPECT_EQ(CString(ModuleName(ModuleOfIndex(c.type, c.index))), CString(c.module));
  }
  // Block numbers: base + index.
  EXPECT_EQ(IoNumberingOf(609)->nBase + ParseIndex(609, u"AQ3", u"Ext.2"), 4241);
  // 1037 - 37 makes the base of type 602 1000, as 4241 - 11 makes that of type 609 4230.
  EXPECT_EQ(IoNumberingOf(602)->nBase + ParseIndex(602, u"S2.5", u""), 1037);
  EXPECT_EQ(ModuleOf(u"Ext.3"), 3);
  EXPECT_EQ(ModuleOf(u"ext.3"), -1);
  // Other types have no number text.
  EXPECT_EQ(IoNumberingOf(601), nullptr);
  // A type without numbering has a null entry, so nBase may be read only after a null test.
  EXPECT_EQ(NumberText(601, 3), CString());
}

// The refused texts have a wrong prefix, no complete number, or a number past the range, such as
// bit 16 in S1.16. An unknown module is not refused: "main" and "Ext.9" count as Main, so I3 still
// gives 3.
TEST(IoNumbers, TextsThatAreNoNumberOfTheTypeGiveNoIndex) {
  struct Case {
    int type;
    const char16_t* text;
    const char16_t* module;
    int index;
  } cases[] = {
      {600, u"", u"Main", -1},      {600, u"Q3", u"Main", -1},    {600, u"I32", u"Main", -1},
      {600, u"I", u"Main", -1},     {608, u"A3", u"Main", -1},    {602, u"S2", u"", -1},
      {602, u"S1.16", u"", -1},     {607, u"M512", u"", -1},      {611, u"F5", u"", -1},
      {601, u"C0", u"", -1},        {600, u"I3", u"main", 3},     {600, u"I3", u"Ext.9", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseIndex(c.type, c.text, c.module), c.index) << c.type << " " << CString(c.text).ToUtf8();
}
