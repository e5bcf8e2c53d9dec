// The two-time timers' captions and rows by type.
#include <gtest/gtest.h>

#include "pages/core/Timer2Rules.h"

using namespace pagerules;

// Types 405 and 406 share their captions and differ only in the pulse row, so the caption cannot
// tell whether a type has pulse cycles. Type 407 is the one row without retentivity.
TEST(Timer2Rules, CaptionsPulseRowAndRetentivityFollowTheType) {
  struct Case {
    int type;
    WORD high, low;
    const char16_t* english;
    BOOL pulse, retentivity;
  } cases[] = {{402, 136, 137, u"On Time(TH)", FALSE, TRUE},
               {405, 132, 133, u"Pulse Width(TH)", TRUE, TRUE},
               {406, 132, 133, u"Pulse Width(TH)", FALSE, TRUE},
               {407, 134, 135, u"Max. On Delay(TH)", FALSE, FALSE}};
  for (const Case& c : cases) {
    const Timer2Captions t = Timer2CaptionsOf(c.type);
    EXPECT_EQ(t.nKeyHigh, c.high) << c.type;
    EXPECT_EQ(t.nKeyLow, c.low) << c.type;
    // The text is checked for the high time only; the low time is covered by its key.
    EXPECT_EQ(CString(t.pszHigh), CString(c.english)) << c.type;
    EXPECT_EQ(HasPulseCycles(c.type), c.pulse) << c.type;
    EXPECT_EQ(HasRetentivity2(c.type), c.retentivity) << c.type;
  }
}
