// The live value texts of the open parameter sheet for the hours counter,
// the threshold trigger and the analog controllers: which value goes where.
#include <gtest/gtest.h>

#include <memory>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockFactory.h"
#include "blocks/EvalValue.h"
#include "support/table/Rows.h"

namespace {

// A failed format is a non-fatal failure that names the block type, so the text, whatever it then
// holds, is still returned and compared by the caller.
CString SheetText(const CBlockObj* b) {
  CString s;
  EXPECT_TRUE(valueblock::FormatCurrentValueText(b, s)) << b->m_nType;
  return s;
}

// The fields m_nMn and m_nOt count plain minutes: 90 shows as 1h30m, and 1000 as 16h40m because 16
// * 60 + 40 = 1000. The interval is already split into hours and minutes.
TEST(SheetValueText, HoursCounterShowsIntervalRemainingAndOperatingTime) {
  std::unique_ptr<CBlockObj> p(CreateBlockByType(801));
  auto* h = dynamic_cast<CBlockHCOUNTER*>(p.get());
  ASSERT_NE(h, nullptr);
  h->m_nTime1High = 2;
  h->m_nTime1Low = 30;
  h->m_nMn = 90;
  h->m_nOt = 1000;
  EXPECT_EQ(SheetText(h), u"MI=   2h30m/MN=    1h30m/OT=   16h40m");
  h->m_nTime1High = 9999;
  h->m_nTime1Low = 59;
  h->m_nMn = 0;
  // The largest five-digit hour count plus 5 minutes, 5999945 in all, which still fits an int.
  h->m_nOt = 99999 * 60 + 5;
  EXPECT_EQ(SheetText(h), u"MI=9999h59m/MN=    0h 0m/OT=99999h 5m");
}

TEST(SheetValueText, ThresholdTriggerShowsCountAndGateTime) {
  std::unique_ptr<CBlockObj> p(CreateBlockByType(802));
  auto* t = dynamic_cast<CBlockTHTRG*>(p.get());
  ASSERT_NE(t, nullptr);
  t->m_nFrequency = 17;
  // The text keeps four digits of the value and drops the last: 12345 becomes 12:34, cut and not
  // rounded.
  t->m_dValue = 12345;
  EXPECT_EQ(SheetText(t), u"    17/12:34s");
  t->m_nFrequency = 0;
  t->m_dValue = 9.9;  // under a hundredth of a second
  EXPECT_EQ(SheetText(t), u"     0/00:00s");
}

TEST(SheetValueText, AnalogControllersShowTheirValuesInOrder) {
  // Rows with state 7 and a one-value text prove that the state does not leak into the sheet.
  struct Case {
    int nType;
    int nAQ, nState, nTh1, nTh2;
    const char16_t* text;
  } cases[] = {
      {806, 250, -3, 0, 0, u"   250/    -3"},      // actual, reference at enable
      {807, 5, 0, 10, 20, u"     5/30"},            // actual, sum of the thresholds
      {817, 1234, 7, 0, 0, u"  1234"},
      {818, -20, 7, 0, 0, u"   -20"},
      {819, 32767, 7, 0, 0, u" 32767"},
      {820, 0, 7, 0, 0, u"     0"},
      {821, 99, 7, 0, 0, u"    99"},
      {822, 300, 7, 0, 0, u"     7/   300"},        // stored, then actual
  };
  ForEachRow(cases, [&](const Case& c) {
    std::unique_ptr<CBlockObj> p(CreateBlockByType(c.nType));
    auto* a = dynamic_cast<CBlockAnalog*>(p.get());
    ASSERT_NE(a, nullptr) << c.nType;
    a->m_nAQ = c.nAQ;
    a->m_nAnalogState = c.nState;
    a->m_nThreshold1 = c.nTh1;
    a->m_nThreshold2 = c.nTh2;
    // A cached text that no row expects, so a sheet text copied from it instead of formatted from
    // the values would fail.
    a->m_strValueText = u"other";
    EXPECT_EQ(SheetText(a), c.text) << c.nType;
  });
}

}  // namespace
