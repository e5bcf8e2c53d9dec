// The counters' page rules: bounds and rows by type and series, the
// encoder's seeding pair, the hours counter's live restart and the gate
// time label.
#include <gtest/gtest.h>

#include "pages/core/CounterRules.h"

using namespace pagerules;

// Checks the counter rules, each test standing alone with its own table or values. Bounds and rows
// are looked up by type and series, and an encoder source change is asked for its seed. The hours
// counter test merges a running state with the values a page sends, under different input states.
// The last test reads the gate time label through output pointers.
TEST(CounterRules, BoundsAndRowsFollowTypeAndSeries) {
  struct Case {
    int type;
    BOOL newer;
    int lower, chars;
    BOOL start, source;
  } cases[] = {{800, TRUE, 0, 6, TRUE, FALSE},
               {800, FALSE, 0, 6, FALSE, FALSE},
               {848, TRUE, -999999, 7, TRUE, TRUE},
               {848, FALSE, -999999, 7, FALSE, FALSE}};
  for (const Case& c : cases) {
    EXPECT_EQ(CounterLowerBound(c.type), c.lower) << c.type;
    EXPECT_EQ(CounterTextLimit(c.type), c.chars) << c.type;
    EXPECT_EQ(ShowsCounterStartValue(c.newer), c.start) << c.type << " " << c.newer;
    EXPECT_EQ(ShowsCounterSource(c.type, c.newer), c.source) << c.type << " " << c.newer;
  }
  // The text limit is the length of the bound written out.
  EXPECT_EQ(CString::Formatted(u"%d", CounterLowerBound(848)).GetLength(), CounterTextLimit(848));
  // Type 848 needs 7 characters because of the minus sign in -999999; type 800 starts at 0, so its
  // limit comes from the highest value instead.
  EXPECT_EQ(CString::Formatted(u"%d", kMaxCounterValue).GetLength(), CounterTextLimit(800));
}

TEST(CounterRules, OnlyAChangedSourceSeedsItsPair) {
  // A change alone is not enough: 0 to 2 differs but seeds nothing, while 0 to 1 gives pin 3 with
  // inputs 102 and 103.
  struct Case {
    int from, to;
    BOOL seeds;
    int pin, first, second;
  } cases[] = {{0, 1, TRUE, 3, 102, 103}, {1, 0, TRUE, 2, 100, 101}, {0, 0, FALSE, 0, 0, 0},
               {1, 1, FALSE, 0, 0, 0},    {0, 2, FALSE, 0, 0, 0}};
  for (const Case& c : cases) {
    EncoderSeed s{};
    EXPECT_EQ(EncoderSeedOf(c.from, c.to, &s), c.seeds) << c.from << "->" << c.to;
    // Without a seed only the return value counts; the zeros in those rows are fillers.
    if (!c.seeds) continue;
    EXPECT_EQ(s.nPin, c.pin);
    EXPECT_EQ(s.nFirstInput, c.first);
    EXPECT_EQ(s.nSecondInput, c.second);
  }
}

// A running counter: interval 10 h 0 m taken as 600 minutes, 200 minutes
// left, operating time 1000 minutes marked at 900, start 2 h 5 m. The page
// sends interval 3 h 30 m and start 4 h 15 m.
TEST(CounterRules, HoursCounterApplyRestartsTheRemainingTime) {
  HoursCounterRun before;
  before.nMIHours = 10;
  before.nStartHours = 2;
  before.nStartMinutes = 5;
  before.nIntervalTaken = 600;
  before.nRemaining = 200;
  before.nOperating = 1000;
  before.nOperatingMark = 900;
  // The page fills in only the interval and the start; the remaining and operating times in the
  // result must come from the running state or be worked out anew.
  HoursCounterRun page;
  page.nMIHours = 3;
  page.nMIMinutes = 30;
  page.nStartHours = 4;
  page.nStartMinutes = 15;
  struct Case {
    const char* what;
    // The flags are, in order, running, referenced, reset and reset all, as the row names show.
    HoursCounterInputs in;
    // Running restarts the remaining time at the new interval, 3 x 60 + 30 = 210, but a referenced
    // interval restarts at the 600 already taken. Reset sets operating time and mark to the old
    // start, 2 x 60 + 5 = 125, and keeps the old start hours. Reset all clears these to 0 and wins
    // over reset.
    int remaining, operating, mark, startHours;
  } cases[] = {
      {"edit mode", {FALSE, FALSE, FALSE, FALSE}, 200, 1000, 900, 4},
      {"running", {TRUE, FALSE, FALSE, FALSE}, 210, 1000, 900, 4},
      {"referenced", {TRUE, TRUE, FALSE, FALSE}, 600, 1000, 900, 4},
      {"reset all on", {TRUE, FALSE, FALSE, TRUE}, 210, 0, 0, 0},
      {"reset on", {TRUE, FALSE, TRUE, FALSE}, 210, 125, 125, 2},
      {"reset and reset all on", {TRUE, FALSE, TRUE, TRUE}, 210, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const HoursCounterRun r = ApplyHoursCounter(before, page, c.in);
    EXPECT_EQ(r.nMIHours, 3) << c.what;
    EXPECT_EQ(r.nMIMinutes, 30) << c.what;
    EXPECT_EQ(r.nStartMinutes, 15) << c.what << ": the start minutes are always taken";
    EXPECT_EQ(r.nStartHours, c.startHours) << c.what;
    EXPECT_EQ(r.nRemaining, c.remaining) << c.what;
    EXPECT_EQ(r.nOperating, c.operating) << c.what;
    EXPECT_EQ(r.nOperatingMark, c.mark) << c.what;
  }
}

TEST(CounterRules, GateUnitFollowsTheReference) {
  // The key is checked only after the referenced call, which must replace this 1 with 1212.
  WORD nKey = 1;
  const char16_t* psz = nullptr;
  GateUnitLabel(FALSE, &nKey, &psz);
  EXPECT_EQ(CString(psz), CString(u"Seconds (s:1/100s)"));
  GateUnitLabel(TRUE, &nKey, &psz);
  EXPECT_EQ(nKey, 1212);
  EXPECT_EQ(CString(psz), CString(u"Milliseconds"));
}
