// Weekly and yearly timer steps: the output at given moments of the week and
// the year (tables), and the same blocks driven by the simulated clock across
// day, week and year boundaries; the astronomical clock stays off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "blocks/BlockTime.h"
#include "sim_rig.h"

using simrig::At;
using simrig::SimRig;

namespace {

constexpr int kOff = -1;  // a disabled time

enum Day { SUN, MON, TUE, WED, THU, FRI, SAT };

struct CamSpec {
  int nCam;
  std::vector<int> days;
  int nOnHour, nOnMinute;    // kOff: no on time
  int nOffHour, nOffMinute;  // kOff: no off time
};

void SetCam(CBlockTime* p, const CamSpec& c) {
  for (int d : c.days) p->m_nCamDays[c.nCam][d] = 1;
  p->m_bCamOnDisabled[c.nCam] = c.nOnHour == kOff;
  if (c.nOnHour != kOff) p->m_nCamOn[c.nCam][0] = c.nOnHour, p->m_nCamOn[c.nCam][1] = c.nOnMinute;
  p->m_bCamOffDisabled[c.nCam] = c.nOffHour == kOff;
  if (c.nOffHour != kOff) p->m_nCamOff[c.nCam][0] = c.nOffHour, p->m_nCamOff[c.nCam][1] = c.nOffMinute;
}

std::unique_ptr<CBlockWT> MakeWeekly(const std::vector<CamSpec>& cams) {
  auto p = std::make_unique<CBlockWT>(BLOCK_TYPE_WT);
  for (const CamSpec& c : cams) SetCam(p.get(), c);
  return p;
}

struct WeekPoint {
  int nDay, nHour, nMinute, nExpected;
};

struct WeekCase {
  const char* pszName;
  std::vector<CamSpec> cams;
  std::vector<WeekPoint> points;
};

const std::vector<WeekCase>& WeekCases() {
  static const std::vector<WeekCase> cases = {
      {"MondayDayShift",
       {{0, {MON}, 8, 0, 17, 0}},
       {{MON, 7, 59, 0}, {MON, 8, 0, 1}, {MON, 16, 59, 1}, {MON, 17, 0, 0}, {TUE, 12, 0, 0}, {SUN, 12, 0, 0},
        {SAT, 23, 59, 0}}},
      // Off before on: on from 22:00 on Monday until 06:00 on the next Monday.
      {"MondayOvernightWrapsTheWeek",
       {{0, {MON}, 22, 0, 6, 0}},
       {{MON, 5, 0, 1}, {MON, 6, 0, 0}, {MON, 21, 59, 0}, {MON, 22, 0, 1}, {TUE, 0, 0, 1}, {SAT, 23, 59, 1},
        {SUN, 0, 0, 1}, {SUN, 12, 0, 1}}},
      // Nothing switches it off again.
      {"OnlyOnTime", {{0, {WED}, 12, 0, kOff, 0}}, {{WED, 11, 59, 1}, {WED, 12, 0, 1}, {SUN, 0, 0, 1}, {SAT, 23, 59, 1}}},
      {"OnlyOffTime", {{0, {WED}, kOff, 0, 12, 0}}, {{WED, 11, 59, 0}, {WED, 12, 0, 0}, {SUN, 0, 0, 0}}},
      // Equal minutes: the off event is the day's last event.
      {"EqualOnAndOff", {{0, {THU}, 9, 0, 9, 0}}, {{THU, 8, 59, 0}, {THU, 9, 0, 0}, {THU, 9, 1, 0}, {FRI, 0, 0, 0}}},
      // Events of two cams at the same minute: the higher cam decides.
      {"TieHigherCamWinsOff",
       {{0, {TUE}, 10, 0, kOff, 0}, {1, {TUE}, kOff, 0, 10, 0}},
       {{TUE, 10, 0, 0}, {TUE, 9, 59, 0}, {WED, 0, 0, 0}}},
      {"TieHigherCamWinsOn",
       {{0, {TUE}, kOff, 0, 10, 0}, {1, {TUE}, 10, 0, kOff, 0}},
       {{TUE, 10, 0, 1}, {TUE, 9, 59, 1}, {WED, 0, 0, 1}}},
      {"NoCamTakesPart",
       {{0, {MON, TUE}, kOff, 0, kOff, 0}, {1, {}, 8, 0, 9, 0}},
       {{MON, 8, 30, 0}, {TUE, 0, 0, 0}, {SUN, 8, 30, 0}}},
      {"TwoCamsOnWorkdays",
       {{0, {MON, TUE, WED, THU, FRI}, 8, 0, 12, 0}, {1, {MON, TUE, WED, THU, FRI}, 13, 0, 17, 0}},
       {{MON, 7, 59, 0}, {WED, 8, 30, 1}, {MON, 12, 30, 0}, {MON, 13, 0, 1}, {FRI, 17, 0, 0}, {SAT, 10, 0, 0},
        {SUN, 10, 0, 0}}},
      // One cam on Saturday and Sunday, on 20:00, off 02:00.
      {"WeekendNights",
       {{0, {SAT, SUN}, 20, 0, 2, 0}},
       {{SUN, 1, 0, 1}, {SUN, 2, 0, 0}, {SUN, 20, 0, 1}, {MON, 12, 0, 1}, {SAT, 1, 0, 1}, {SAT, 3, 0, 0},
        {SAT, 20, 0, 1}}},
      // Hours and minutes out of range (a damaged file) are held to a time of day.
      {"TimesOutOfRangeAreHeld",
       {{0, {MON}, 99, 99, -5, -5}},
       {{MON, 0, 0, 0}, {MON, 23, 58, 0}, {MON, 23, 59, 1}, {TUE, 0, 0, 1}}},
  };
  return cases;
}

TEST(WeeklyTimerTest, OutputAtMomentsOfTheWeek) {
  for (const WeekCase& c : WeekCases()) {
    auto p = MakeWeekly(c.cams);
    for (const WeekPoint& pt : c.points)
      EXPECT_EQ(p->StateAt(pt.nDay, pt.nHour * 60 + pt.nMinute), pt.nExpected)
          << c.pszName << ": day " << pt.nDay << " " << pt.nHour << ":" << pt.nMinute;
  }
}

// 5 January 2026 is a Monday; the clock runs over midnight into Tuesday and
// is then set back into Monday.
TEST(WeeklyTimerTest, FollowsTheSimulatedClock) {
  SimRig rig(At(2026, 1, 5, 21, 59, 59, 950));
  auto* p = static_cast<CBlockWT*>(rig.Add(BLOCK_TYPE_WT));
  SetCam(p, {0, {MON}, 22, 0, 6, 0});
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 0);
  rig.Run(25);
  EXPECT_EQ(p->m_nOutput, 0);  // 21:59:59.975
  rig.Run(25);
  EXPECT_EQ(p->m_nOutput, 1);  // 22:00:00.000
  rig.SetTime(At(2026, 1, 6, 23, 59, 59, 975));
  rig.Run(25);
  EXPECT_EQ(rig.Now().wDayOfWeek, WED);
  EXPECT_EQ(p->m_nOutput, 1);
  rig.SetTime(At(2026, 1, 5, 6, 0));
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 0);
  EXPECT_TRUE(p->m_strValueText.IsEmpty());  // the weekly timer shows no value strip
}

// Saturday 23:59:59.975 to Sunday 00:00: the state of Saturday's last event
// gives way to Sunday's first.
TEST(WeeklyTimerTest, WeekWrapsAtSundayMidnight) {
  SimRig rig(At(2026, 1, 10, 23, 59, 59, 975));
  auto* p = static_cast<CBlockWT*>(rig.Add(BLOCK_TYPE_WT));
  SetCam(p, {0, {SUN}, kOff, 0, 0, 0});
  SetCam(p, {1, {SAT}, 23, 0, kOff, 0});
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 1);
  rig.Run(25);
  EXPECT_EQ(rig.Now().wDayOfWeek, SUN);
  EXPECT_EQ(p->m_nOutput, 0);
}

// A day-of-week field out of range is worked out from the date.
TEST(WeeklyTimerTest, BadDayOfWeekFieldUsesTheDate) {
  SYSTEMTIME st = At(2026, 1, 5, 9, 0);  // Monday
  st.wDayOfWeek = 9;
  SimRig rig(st);
  auto* p = static_cast<CBlockWT*>(rig.Add(BLOCK_TYPE_WT));
  SetCam(p, {0, {MON}, 8, 0, 17, 0});
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 1);
}

TEST(WeeklyTimerTest, LadderContactsFollowTheOutput) {
  SimRig rig(At(2026, 1, 5, 9, 0), LANGUAGE_LAD);
  auto* p = static_cast<CBlockWT*>(rig.Add(BLOCK_TYPE_WT));
  SetCam(p, {0, {MON}, 8, 0, 17, 0});
  CBlockObj* pContact = rig.Put(BLOCK_TYPE_MAKE, 12000);
  pContact->m_nLinkId = p->m_nId;
  rig.Pass();
  ASSERT_EQ(p->m_nOutput, 1);
  EXPECT_EQ(pContact->m_nContactState, 1);
}

// ---- yearly timer ----------------------------------------------------------------------

struct YearPoint {
  SYSTEMTIME st;
  int nExpected;
};

struct YearCase {
  const char* pszName;
  int nOnMonth, nOnDay, nOffMonth, nOffDay;
  int bMonthly;
  std::vector<YearPoint> points;
};

const std::vector<YearCase>& YearCases() {
  static const std::vector<YearCase> cases = {
      {"WinterOverTheNewYear", 12, 1, 2, 1, 0,
       {{At(2025, 11, 30, 23, 59, 59), 0},
        {At(2025, 12, 1), 1},
        {At(2025, 12, 31, 23, 59, 59, 999), 1},
        {At(2026, 1, 1), 1},
        {At(2026, 1, 31, 23, 59, 59), 1},
        {At(2026, 2, 1), 0},
        {At(2026, 7, 1), 0}}},
      {"Summer", 4, 1, 10, 1, 0,
       {{At(2026, 3, 31, 23, 59, 59), 0},
        {At(2026, 4, 1), 1},
        {At(2026, 9, 30, 23, 59, 59), 1},
        {At(2026, 10, 1), 0},
        {At(2026, 12, 31, 23, 59, 59), 0},
        {At(2027, 1, 1), 0}}},
      {"EqualDates", 3, 5, 3, 5, 0, {{At(2026, 3, 5, 12, 0), 0}, {At(2026, 3, 4), 0}, {At(2026, 3, 6), 0}}},
      // 29 February exists in 2024; in 2025 it runs on into 1 March.
      {"LeapDay", 2, 29, 3, 10, 0,
       {{At(2024, 2, 28, 23, 59, 59), 0},
        {At(2024, 2, 29), 1},
        {At(2024, 3, 9, 23, 59, 59), 1},
        {At(2024, 3, 10), 0},
        {At(2025, 2, 28, 23, 59, 59), 0},
        {At(2025, 3, 1), 1}}},
      {"Monthly", 99, 10, 1, 20, 1,
       {{At(2024, 2, 9, 23, 59), 0}, {At(2024, 2, 10), 1}, {At(2024, 2, 19, 23, 59), 1}, {At(2024, 2, 20), 0},
        {At(2026, 11, 15), 1}}},
      {"MonthlyOverTheMonthEnd", 1, 25, 1, 5, 1,
       {{At(2026, 1, 24), 0}, {At(2026, 1, 25), 1}, {At(2026, 1, 31), 1}, {At(2026, 2, 1), 1}, {At(2026, 2, 4), 1},
        {At(2026, 2, 5), 0}}},
      {"MonthlyEqualDays", 1, 7, 6, 7, 1, {{At(2026, 1, 7), 0}, {At(2026, 6, 8), 0}}},
      // Months and days out of range (a damaged file) are held within 1..12
      // and 1..31: on 31 December, off 1 January.
      {"DatesOutOfRangeAreHeld", 13, 40, 0, 0, 0,
       {{At(2026, 12, 30, 23, 59, 59), 0}, {At(2026, 12, 31), 1}, {At(2026, 1, 1), 0}, {At(2026, 6, 1), 0}}},
      {"MonthlyDaysOutOfRangeAreHeld", 1, -3, 1, 77, 1, {{At(2026, 1, 1), 1}, {At(2026, 1, 30), 1}, {At(2026, 1, 31), 0}}},
  };
  return cases;
}

TEST(YearlyTimerTest, OutputAtMomentsOfTheYear) {
  for (const YearCase& c : YearCases()) {
    CBlockYT yt(BLOCK_TYPE_YT);
    yt.m_nTime1High = c.nOnMonth;
    yt.m_nTime1Low = c.nOnDay;
    yt.m_nTime2High = c.nOffMonth;
    yt.m_nTime2Low = c.nOffDay;
    yt.m_nOptC = c.bMonthly;
    for (const YearPoint& pt : c.points)
      EXPECT_EQ(yt.StateAt(pt.st), pt.nExpected)
          << c.pszName << ": " << pt.st.wYear << "-" << pt.st.wMonth << "-" << pt.st.wDay << " " << pt.st.wHour << ":"
          << pt.st.wMinute << ":" << pt.st.wSecond;
  }
}

// The period 1 January - 2 January begins when the clock runs over the year
// end; the on year lying in the future changes nothing. The date text follows
// the clock in every pass.
TEST(YearlyTimerTest, FollowsTheClockOverTheYearEnd) {
  SimRig rig(At(2026, 12, 31, 23, 59, 59, 975));
  auto* p = static_cast<CBlockYT*>(rig.Add(BLOCK_TYPE_YT));
  p->m_nTime1High = 1, p->m_nTime1Low = 1;
  p->m_nTime2High = 1, p->m_nTime2Low = 2;
  p->m_nOptG = 2099;  // on year
  p->m_nOptE = 1;     // yearly flag
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 0);
  EXPECT_EQ(p->m_nValueTextState, -1);
  EXPECT_EQ(p->m_strValueText, CString(u"Dec 31, 2026"));
  rig.Run(25);
  EXPECT_EQ(p->m_nOutput, 1);
  EXPECT_EQ(p->m_strValueText, CString(u"Jan 1, 2027"));
  rig.SetTime(At(2027, 1, 2, 0, 0));
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 0);
}

TEST(AstronomicalClockTest, OutputStaysOffDuringTheRun) {
  SimRig rig(At(2026, 6, 21, 11, 59, 59));
  CBlockObj* p = rig.Add(BLOCK_TYPE_AC);
  p->m_nTime2Low = 52;  // latitude degrees
  rig.Run(2000);
  rig.SetTime(At(2026, 6, 21, 23, 0));
  rig.Pass();
  EXPECT_EQ(p->m_nOutput, 0);
  EXPECT_TRUE(p->m_strValueText.IsEmpty());
}

}  // namespace
