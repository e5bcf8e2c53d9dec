// The window-free rules of the parameter pages, as tables of cases.
#include <gtest/gtest.h>

#include "pages/core/PageRules.h"
#include "pages/core/SheetRules.h"

using namespace pagerules;

// The filter works in place and returns whether it dropped anything. Two such characters in a row
// must both go, which a loop that steps on after each removal would miss. The last character kept
// is U+007F.
TEST(PageRules, BlockNameFilterDropsEveryOccurrenceOfANonAsciiCharacter) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
    bool changed;
  } cases[] = {
      {u"Pump1", u"Pump1", false},
      {u"P\u00fcmp\u00e9", u"Pmp", true},
      {u"\u00e9a\u00e9b\u00e9", u"ab", true},
      {u"\u4e2d\u6587", u"", true},
      {u"", u"", false},
      {u"~\u007f", u"~\u007f", false},
  };
  for (const Case& c : cases) {
    CString s = c.in;
    EXPECT_EQ(FilterBlockName(s), c.changed) << CString(c.in).ToUtf8();
    EXPECT_EQ(s, CString(c.out)) << CString(c.in).ToUtf8();
  }
}

TEST(PageRules, NameEditIsOpenBelow256NamesOrForANamedBlock) {
  // At 255 names there is room for one more; at 256 a block without a name is shut out, while one
  // that has a name can still be edited.
  EXPECT_TRUE(CanEditBlockName(255, u""));
  EXPECT_FALSE(CanEditBlockName(256, u""));
  EXPECT_TRUE(CanEditBlockName(256, u"A"));
  EXPECT_TRUE(CanEditBlockName(0, u""));
}

// Hours and minutes stop the minor part at 59, seconds at 99. For a base of -1 the two functions
// differ: the clamp leaves 75 as typed, while the maximum reported is 59.
TEST(PageRules, MinorPartUnderEachTimeBase) {
  struct Case {
    int minor, base, kept, max;
  } cases[] = {
      {75, TIMEBASE_MINUTES, 59, 59}, {60, TIMEBASE_HOURS, 59, 59}, {59, TIMEBASE_HOURS, 59, 59},
      {80, TIMEBASE_SECONDS, 80, 99}, {99, TIMEBASE_SECONDS, 99, 99}, {75, -1, 75, 59},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampMinorPart(c.minor, c.base), c.kept) << c.minor << " " << c.base;
    EXPECT_EQ(MaxMinorPart(c.base), c.max) << c.base;
  }
}

TEST(PageRules, StoredTimeBaseShownAndTimesInMilliseconds) {
  // Stored values outside the known bases, such as -1 and 7, are shown as 2.
  EXPECT_EQ(ShownTimeBase(-1), 2);
  EXPECT_EQ(ShownTimeBase(0), 0);
  EXPECT_EQ(ShownTimeBase(7), 2);
  EXPECT_EQ(TimeToMs(0, 10, TIMEBASE_MINUTES), 600000);
  // The minor part comes first in the call. Under hours it counts minutes, so this is 99 h 59 min;
  // under seconds it counts hundredths, so 99 and 99 give 99000 + 990 ms.
  EXPECT_EQ(TimeToMs(59, 99, TIMEBASE_HOURS), (59 + 99 * 60) * 60000LL);
  EXPECT_EQ(TimeToMs(99, 99, TIMEBASE_SECONDS), 99990);
}

// Input n is bit n - 1 of the row's number, and the output of row n is bit n of the table's value:
// row 9 is binary 1001, and its output is 0x0200.
TEST(PageRules, TruthTableRowsAndBits) {
  // Row 9: Input1 = 1, Input2 = 0, Input3 = 0, Input4 = 1.
  EXPECT_EQ(TruthRowInput(9, 1), 1);
  EXPECT_EQ(TruthRowInput(9, 2), 0);
  EXPECT_EQ(TruthRowInput(9, 3), 0);
  EXPECT_EQ(TruthRowInput(9, 4), 1);
  EXPECT_EQ(SetTruthBit(0, 9, TRUE), 0x0200);
  EXPECT_EQ(SetTruthBit(0x10200, 9, FALSE), 0x10000) << "bits above 15 are kept";
  // 0xA5A5: rows 0, 2, 5, 7, 8, 10, 13 and 15 are on.
  const int kRows[16] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(TruthBit(0xA5A5, n), kRows[n]) << "row " << n;
  EXPECT_EQ(TruthBit(0x18000, 15), 1) << "bits above 15 are not rows";
  EXPECT_EQ(TruthBit(0x10000, 0), 0);
}

// The range can be typed just for a frequency input without automatic range; the value depends on
// the kind alone.
TEST(PageRules, SimulationPageControls) {
  struct Case {
    int kind;
    BOOL autoRange, value, range;
  } cases[] = {
      {SIMKIND_SWITCH, FALSE, FALSE, FALSE},   {SIMKIND_MAKE, FALSE, FALSE, FALSE},
      {SIMKIND_BREAK, TRUE, FALSE, FALSE},     {SIMKIND_FREQUENCY, TRUE, TRUE, FALSE},
      {SIMKIND_FREQUENCY, FALSE, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SimValueEnabled(c.kind), c.value) << c.kind;
    EXPECT_EQ(SimRangeEnabled(c.autoRange, c.kind), c.range) << c.kind << " " << c.autoRange;
  }
  EXPECT_EQ(ClampAnalogSimValue(40000), 32767);
  EXPECT_EQ(ClampAnalogSimValue(-40000), -32767);
  EXPECT_EQ(ClampAnalogSimValue(123), 123);
  int lo = 0, hi = 0;
  // Limits given in reverse come back in order, so the hint reads from low to high.
  SimValueHintBounds(500, 100, &lo, &hi);
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 500);
}

// The number of lines is the number of line breaks plus one, so even an empty comment has one
// line.
TEST(PageRules, CommentLinesSplitAtLineBreaks) {
  EXPECT_EQ(CommentLines(u"").size(), 1u);
  EXPECT_EQ(CommentLines(u"a\r\nbb\r\nccc").size(), 3u);
  EXPECT_EQ(CommentLines(u"a\r\n").size(), 2u) << "a trailing line break adds an empty line";
  EXPECT_EQ(CommentLines(u"a\r\nbb")[1], u"bb");
}

// The three answers are independent of one another: 811 has no family page but still a current
// value box of 30, and 600 and 601 differ in page though both have a simulation page.
TEST(SheetRules, FamilyPagesAndBoxesByType) {
  using namespace sheetrules;
  struct Case {
    int type;
    FamilyPage page;
    bool sim;
    int box;
  } cases[] = {
      {300, FAMILY_BASIC, false, 0},    {307, FAMILY_BASIC, false, 0},   {400, FAMILY_TIMER1, false, 30},
      {404, FAMILY_TIMER1, false, 30},  {402, FAMILY_TIMER2, false, 30}, {408, FAMILY_STAIRWAY, false, 50},
      {409, FAMILY_MULTISWITCH, false, 50}, {410, FAMILY_WEEKLY, false, 30},
      {801, FAMILY_HOURS, false, 50}, {600, FAMILY_CONSTANTS_IO, true, 0},
      {601, FAMILY_CONSTANTS, true, 0}, {603, FAMILY_NONE, false, 0},    {604, FAMILY_NONE, false, 0},
      {608, FAMILY_CONSTANTS_IO, true, 0}, {611, FAMILY_CONSTANTS, true, 0}, {810, FAMILY_MESSAGE, false, 0},
      {811, FAMILY_NONE, false, 30},    {830, FAMILY_BOOLEAN, false, 0}, {853, FAMILY_MISC, false, 0},
      {870, FAMILY_STOPWATCH, false, 30}, {879, FAMILY_QUAD, false, 30}, {911, FAMILY_DATALOG, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FamilyPageOf(c.type), c.page) << c.type;
    EXPECT_EQ(HasSimulationPage(c.type), c.sim) << c.type;
    EXPECT_EQ(CurrentValueBoxHeight(c.type), c.box) << c.type;
  }
}

