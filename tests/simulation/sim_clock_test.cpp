// The simulated clock of a program window and the Simulation Control state's
// cycle stepping.
#include <gtest/gtest.h>

#include <functional>

#include "blocks/BlockTime.h"
#include "platform/core/CoreText.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "simulation/SimClock.h"
#include "simulation/SimControlState.h"
#include "support/simulation/SimTestDoc.h"

using simtest::MakeTime;

namespace {

// Checks a clock that moves in 25 ms periods: its carry into the date, its catching up after late
// polls, its text forms, and how it counts a step of the control state down to a suspended run.
// Tests on this fixture attach a control state but no document, and Set clears the flag that
// SetSimTime raises, so a later jump shows by itself. The cycle tests fill in the step fields by
// hand and call ResetCycleStepTime before the first period. The text tests share the program-wide
// core texts, which ChineseCoreTexts replaces and later empties.
struct ClockFixture : ::testing::Test {
  CSimClock clock;
  CSimControlState control;
  void SetUp() override { clock.Attach(&control, nullptr); }
  void Set(const SYSTEMTIME& t) {
    clock.SetSimTime(&t);
    clock.m_bSimTimeChanged = FALSE;
  }
  SYSTEMTIME Now() const {
    SYSTEMTIME t;
    clock.GetSimTime(&t);
    return t;
  }
};

// A period adds 25 ms, so 975 + 25 must roll the second and everything above it in one call; the
// February rows set leap year 2024 against 2023. From 9.010 the 40th period would reach 1010 ms,
// and the expected 10.000 shows that the odd 10 ms are dropped.
TEST_F(ClockFixture, PeriodsCarryIntoTheDate) {
  struct Case {
    SYSTEMTIME from;
    int periods;
    SYSTEMTIME to;
  } cases[] = {
      {MakeTime(2023, 12, 31, 23, 59, 59, 975), 1, MakeTime(2024, 1, 1, 0, 0, 0, 0)},
      {MakeTime(2024, 2, 28, 23, 59, 59, 975), 1, MakeTime(2024, 2, 29, 0, 0, 0, 0)},
      {MakeTime(2023, 2, 28, 23, 59, 59, 975), 1, MakeTime(2023, 3, 1, 0, 0, 0, 0)},
      {MakeTime(2024, 3, 4, 13, 7, 9, 0), 40, MakeTime(2024, 3, 4, 13, 7, 10, 0)},
      // A millisecond value off the 25 ms grid realigns at the next second.
      {MakeTime(2024, 3, 4, 13, 7, 9, 10), 40, MakeTime(2024, 3, 4, 13, 7, 10, 0)},
      {MakeTime(2024, 3, 4, 13, 7, 9, 10), 41, MakeTime(2024, 3, 4, 13, 7, 10, 25)},
  };
  for (const Case& c : cases) {
    Set(c.from);
    for (int i = 0; i < c.periods; ++i) clock.OnPeriod();
    EXPECT_EQ(Now(), c.to) << c.from.wYear << "-" << c.from.wMonth << "-" << c.from.wDay << " +" << c.periods;
  }
}

TEST_F(ClockFixture, NoPeriodOutsideSimulationMode) {
  const SYSTEMTIME t = MakeTime();
  Set(t);
  // Without a control state the clock still holds its time, but a period must not move it.
  clock.Attach(nullptr, nullptr);
  clock.OnPeriod();
  EXPECT_EQ(Now(), t);
}

TEST_F(ClockFixture, PollRunsEveryElapsedPeriodExactlyOnce) {
  clock.Start(1000);
  const SYSTEMTIME t = MakeTime();
  Set(t);
  // Poll takes absolute ticks counted from Start: 1024 is 24 ms in and completes no period, 1025
  // completes the first.
  EXPECT_EQ(clock.Poll(1024), 0);
  EXPECT_EQ(clock.Poll(1025), 1);
  // A late timer message catches up every missed period: no drift.
  EXPECT_EQ(clock.Poll(1000 + 25 * 41 + 3), 40);
  // At +3 and at +20 the same 41 periods are complete, so the later tick in that period finds
  // nothing left to run.
  EXPECT_EQ(clock.Poll(1000 + 25 * 41 + 20), 0);
  SYSTEMTIME expected = t;
  // The polls ran 1 + 40 = 41 periods, 1025 ms in all, which is one second and 25 ms.
  expected.wSecond += 1;
  expected.wMilliseconds = 25;
  EXPECT_EQ(Now(), expected);
  clock.Stop();
  EXPECT_EQ(clock.Poll(100000), 0);
}

TEST_F(ClockFixture, SetSimTimeKeepsThePreviousTimeAndFlagsTheJump) {
  const SYSTEMTIME a = MakeTime(2024, 3, 4, 8, 0, 0);
  const SYSTEMTIME b = MakeTime(2024, 3, 4, 9, 30, 0);
  Set(a);
  // Set left the flag FALSE, so the TRUE checked below can only come from this call.
  clock.SetSimTime(&b);
  SYSTEMTIME prev;
  clock.GetPrevSimTime(&prev);
  EXPECT_EQ(prev, a);
  EXPECT_EQ(Now(), b);
  EXPECT_TRUE(clock.m_bSimTimeChanged);
}

TEST_F(ClockFixture, TextForms) {
  struct Case {
    SYSTEMTIME t;
    // Mode 0 gives the whole line, 1 the date, 2 the time and 3 twelve digits from two-digit year
    // to second; 4 gives no text. Midnight reads 0:00:00 AM, while noon stays 12 and 13 becomes 1
    // PM.
    int mode;
    BOOL bShort;
    const char16_t* text;
  } cases[] = {
      {MakeTime(2024, 3, 4, 13, 7, 9), 0, FALSE, u"Monday, March 4, 2024 1:07:09 PM"},
      {MakeTime(2024, 3, 4, 0, 0, 0), 0, FALSE, u"Monday, March 4, 2024 0:00:00 AM"},
      {MakeTime(2025, 9, 7, 8, 5, 3), 1, TRUE, u"Sep 7, 2025"},
      {MakeTime(2025, 9, 7, 8, 5, 3), 1, FALSE, u"September 7, 2025"},
      {MakeTime(2025, 9, 7, 8, 5, 3), 3, FALSE, u"250907080503"},
      {MakeTime(2024, 3, 4, 0, 5, 0), 2, FALSE, u"0:05:00 AM"},
      {MakeTime(2024, 3, 4, 12, 30, 0), 2, FALSE, u"12:30:00 PM"},
      {MakeTime(2024, 3, 4, 13, 7, 9), 2, FALSE, u"1:07:09 PM"},
      {MakeTime(2024, 3, 4, 13, 7, 9), 4, FALSE, u""},
  };
  for (const Case& c : cases) {
    Set(c.t);
    // Old text in the string proves that mode 4 empties it instead of leaving it untouched.
    CString s(u"old");
    clock.FormatSimTime(s, c.bShort, c.mode);
    EXPECT_EQ(std::u16string(s.GetString()), std::u16string(c.text)) << "mode " << c.mode;
  }
}

// The Chinese texts of the model's table, as a Chinese start of the program
// gives them, for the life of the object.
struct ChineseCoreTexts {
  ChineseCoreTexts() {
    // The loaded scripts outlast this object, so they are read only while the Chinese table is
    // still empty. The script list ends with a null pointer.
    if (AfxGetResources().StringTable("zh_CN").empty())
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
    const auto& zh = AfxGetResources().StringTable("zh_CN");
    for (UINT nId : CoreTextIds())
      if (const auto it = zh.find(nId); it != zh.end()) SetCoreText(nId, it->second);
  }
  ~ChineseCoreTexts() {
    // Clears the ids the constructor skipped as well. Left in place, the Chinese texts would leak
    // into later tests that expect English.
    for (UINT nId : CoreTextIds()) SetCoreText(nId, CString());
  }
};

// The Set Clock dialog's long line in the Chinese interface: Chinese date,
// day and half of the day, minutes and seconds in two digits. The blocks'
// own long line stays English.
TEST(SimClockText, LongLineInChinese) {
  const ChineseCoreTexts chinese;
  const struct {
    SYSTEMTIME t;
    const char16_t* text;
  } cases[] = {
      {MakeTime(2026, 12, 17, 6, 6, 54), u"2026年12月17日 星期四 上午 6:06:54"},
      {MakeTime(2024, 3, 4, 13, 7, 9), u"2024年3月4日 星期一 下午 1:07:09"},
      {MakeTime(2025, 9, 7, 12, 0, 0), u"2025年9月7日 星期日 下午 12:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(LongSimTimeText(c.t, TRUE).GetString()), std::u16string(c.text));
  // The Chinese texts are still set here, so the English result depends on the FALSE argument
  // alone.
  EXPECT_EQ(std::u16string(LongSimTimeText(cases[1].t, FALSE).GetString()),
            std::u16string(u"Monday, March 4, 2024 1:07:09 PM"));
}

// Every day and month reads in the interface language: in the English
// interface the line is the blocks' one, in the Chinese one each day is its
// Chinese name and each date reads year, month and day.
TEST(SimClockText, EveryDayAndMonthInBothLanguages) {
  const char16_t* const english[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday",
                                     u"Saturday"};
  const char16_t* const chinese[] = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
  auto check = [](const char16_t* const* days, const std::function<CString(const SYSTEMTIME&)>& dateStart) {
    for (WORD day = 0; day < 7; ++day) {
      SYSTEMTIME t = MakeTime(2024, 1, 1, 9, 0, 0);
      // The date stays January 1 while the weekday is overwritten, so the name must come from this
      // field and not be worked out from the date.
      t.wDayOfWeek = day;
      EXPECT_NE(LongSimTimeText(t, TRUE).Find(days[day]), -1) << day;
    }
    for (WORD month = 1; month <= 12; ++month) {
      const SYSTEMTIME t = MakeTime(2024, month, 2, 9, 0, 0);
      EXPECT_EQ(LongSimTimeText(t, TRUE).Find(dateStart(t)), 0) << month;
    }
  };
  // The English check has to run before the Chinese texts are set below, because TRUE follows
  // whatever core texts are in force.
  check(english, [](const SYSTEMTIME& t) {
    const CString line = LongSimTimeText(t, FALSE);
    // The day is 2 and the hour 9, so the first match is the time; what is left of it is the
    // weekday and date.
    return line.Left(line.Find(u" 9:"));
  });
  const ChineseCoreTexts zh;
  check(chinese, [](const SYSTEMTIME& t) { return CString::Formatted(u"2024年%d月2日 ", t.wMonth); });
}

// Stepping by cycles: each counted cycle adds 10 ms to every timing timer;
// the step ends with the run suspended.
TEST(CycleStepping, CountsCyclesAndEndsSuspended) {
  simtest::SimDoc sim;
  auto* timing = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_DPR));
  auto* phase = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_DDR));
  auto* rprPhase = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_RPR));
  auto* idle = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_PLR));
  CSimClock clock;
  CSimControlState control;
  clock.Attach(&control, &sim.doc);
  const SYSTEMTIME t = MakeTime();
  clock.SetSimTime(&t);
  control.m_nStepMode = STEP_ACTIVE;
  control.m_nStepUnit = STEP_UNIT_CYCLES;
  control.m_nStepsLeft = 3;
  control.m_stStepStart = t;
  clock.ResetCycleStepTime();
  timing->m_bTiming = 1;
  phase->m_nPhase = 1;
  rprPhase->m_nPhase = 1;

  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(control.m_nRunState, RUN_RUNNING);
    EXPECT_FALSE(control.IsClockCounting());
    clock.OnPeriod();
    EXPECT_EQ(control.m_nStepsLeft, 2 - i);
  }
  // Three counted cycles at 10 ms make 30, not the 75 ms that three clock periods span.
  EXPECT_DOUBLE_EQ(timing->m_dValue, 30);
  EXPECT_DOUBLE_EQ(phase->m_dValue, 30);
  EXPECT_DOUBLE_EQ(rprPhase->m_dValue, 0);  // its phase does not count
  EXPECT_DOUBLE_EQ(idle->m_dValue, 0);
  EXPECT_EQ(control.m_nStepMode, STEP_READY);
  EXPECT_EQ(control.m_nRunState, RUN_SUSPENDED);
  // The step is over and the run suspended, so a further period must not add to the timers.
  clock.OnPeriod();
  EXPECT_DOUBLE_EQ(timing->m_dValue, 30);
}

TEST(CycleStepping, ZeroCyclesEndAtTheFirstTickAndABackwardClockPausesCycles) {
  CSimClock clock;
  CSimControlState control;
  clock.Attach(&control, nullptr);
  const SYSTEMTIME t = MakeTime();
  clock.SetSimTime(&t);
  control.m_nStepMode = STEP_ACTIVE;
  control.m_nStepsLeft = 0;
  control.m_stStepStart = t;
  clock.ResetCycleStepTime();
  clock.OnPeriod();
  EXPECT_EQ(control.m_nRunState, RUN_SUSPENDED);

  // The first step left the run suspended, so mode and run state are both set again by hand before
  // the second one.
  control.m_nStepMode = STEP_ACTIVE;
  control.m_nRunState = RUN_RUNNING;
  control.m_nStepsLeft = 5;
  SYSTEMTIME now;
  clock.GetSimTime(&now);
  control.m_stStepStart = now;
  clock.ResetCycleStepTime();
  const SYSTEMTIME back = MakeTime(2024, 3, 4, 13, 7, 8);  // one second back
  clock.SetSimTime(&back);
  // Forty periods make up just the second the clock was set back, from 13:07:08 to 13:07:09, which
  // is not yet past the step's start, so no cycle counts.
  for (int i = 0; i < 40; ++i) clock.OnPeriod();
  EXPECT_EQ(control.m_nStepsLeft, 5);
  // These periods carry the clock beyond the start, and counting goes on from the 5 that were
  // left.
  for (int i = 0; i < 3; ++i) clock.OnPeriod();
  EXPECT_LT(control.m_nStepsLeft, 5);
}

TEST(StepByTime, SecondsCountDownInFivesEvery50Ms) {
  CSimControlState control;
  SYSTEMTIME t = MakeTime();
  control.m_nStepMode = STEP_ACTIVE;
  control.m_nStepUnit = STEP_UNIT_SECONDS;
  control.m_nStepsLeft = 50;
  control.m_stStepStart = t;
  // At the start time itself nothing has elapsed, so the count stays at 50 hundredths. Each 50 ms
  // after that takes off 5, and ten of them reach 0 and suspend the run.
  control.UpdateStepCountdown(t, TRUE);
  EXPECT_EQ(control.m_nStepsLeft, 50);
  for (int i = 0; i < 10; ++i) {
    t.wMilliseconds = static_cast<WORD>(t.wMilliseconds + 50);
    control.UpdateStepCountdown(t, FALSE);
  }
  EXPECT_EQ(control.m_nStepsLeft, 0);
  EXPECT_EQ(control.m_nRunState, RUN_SUSPENDED);
}

}  // namespace
