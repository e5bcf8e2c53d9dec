// Parameter texts by block type and hardware series: counters and triggers,
// the analog family with its measured column, the switches with parameters
// 3 and 4, relays, device, WiFi, word and arithmetic blocks, and what the
// older series leaves out or shows differently.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw_fixture.h"

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "drawing/DrawTools.h"
#include "shell/core/Catalogue.h"
#include "support/table/Rows.h"

using namespace drawtest;

namespace {

// The two codes differ in the high byte alone, 0x51 against 0x50, which are the character codes of
// the letters beside them. Cases that share a setup but not the model therefore test the series
// and nothing else.
constexpr WORD kNewer = 0x5188;  // series 'Q'
constexpr WORD kOlder = 0x5088;  // series 'P'

// A function block numbered 9000 + n that parameters can refer to.
CBlockObj* RefBlock(Scene& s, int n) {
  // The type of the referred block does not matter to the texts: they show its number and take the
  // unit from the block that refers to it. An id of 9000 + n is printed as "Bn", so RefBlock(s,
  // 12) is expected as "B12".
  CBlockObj* b = CreateBlockByType(BLOCK_TYPE_AAMP);
  b->m_nId = 9000 + n;
  b->m_pDoc = &s.doc;
  // The block is linked into the document's list by hand instead of through Scene::Add, so it gets
  // no position here. The setup still has to store the returned pointer in a reference slot.
  s.doc.m_blockList.AddTail(b);
  return b;
}

// The text readable in a failure message (the texts are ASCII; "\n" shows as \n).
std::string Printable(const CString& s) {
  // RunCase converts both the wanted and the actual text with this function before comparing them,
  // so the result decides pass or fail as well. Characters from 0x80 up become '?', so expected
  // texts must stay ASCII to be told apart.
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) {
    // State lines such as "Rem=on" end in a line feed and value lines do not. Written as two
    // visible characters, a missing or additional one can be seen in the failure message.
    if (s[i] == u'\n') out += "\\n";
    else out += s[i] < 0x80 ? static_cast<char>(s[i]) : '?';
  }
  return out;
}

// The cast is unchecked: call it just for blocks that were created as a CBlockAnalog. A test that
// mixes block types has to check the class first, as MeasuredColumnsFollowTheirLine does.
CBlockAnalog& AnalogOf(CBlockObj* b) { return *static_cast<CBlockAnalog*>(b); }

// One row of a table: which block to create on which hardware, how to fill it, and the text and
// column expected from it. RunCase turns a row into a scene and checks it.
struct Case {
  const char* pszName;
  int nType;
  WORD wModel;
  // Runs after the block is in the scene and before the text is formatted. It may be null, and
  // whatever it leaves alone keeps the value a new block holds, so expected lines can also come
  // from such defaults.
  std::function<void(Scene&, CBlockObj*)> setup;
  std::vector<std::pair<int, const char16_t*>> lines;  // every line not listed is empty
  // Distance from the block's left edge to the start of the text, so a larger value lies further
  // left. The fixed columns count 6 units a character: "Source=I2 & I3" has 14 characters and
  // gives 84, the closing line feed not counted.
  int nLeft;                                           // -1: the measured column (checked elsewhere)
  int nPin = -1;                                       // -1: the last input
};

// Builds a new scene for the row, formats the text through a memory DC without drawing the
// diagram, and compares twelve lines and the column.
void RunCase(const Case& c) {
  // All rows fail at the same source lines below, so the trace is what names the failing one.
  SCOPED_TRACE(c.pszName);
  // With a scene for each row, reference blocks and settings of one row cannot reach the next, and
  // the document can take the row's hardware model.
  Scene s(LANGUAGE_FBD, c.wModel);
  CBlockObj* b = s.Add(c.nType, 200, 100);
  // ASSERT_NE returns from this function alone, so the loop in the calling test still goes on to
  // the remaining rows.
  ASSERT_NE(b, nullptr);
  if (c.setup) c.setup(s, b);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Some columns are derived from the measured width of a line, so the label font has to be
  // selected before the call. Another font would shift those columns.
  dc.SelectObject(drawtools::LabelFont());
  CStringArray lines;
  // No row expects a negative column to be matched, so a formatter that never writes nLeft fails
  // the check below instead of passing by chance.
  int nLeft = -2;
  FormatParamText(b, &dc, c.nPin >= 0 ? c.nPin : b->m_nInputs - 1, 6, lines, &nLeft);
  // Twelve lines reach past the highest index a row lists, which is 8 for the PI controller, so
  // stray text after the last expected line is caught. Lines beyond the end of the array count as
  // empty; the array size itself is not tested.
  for (int k = 0; k < 12; ++k) {
    // Starting from the empty text is what makes an unlisted line an expectation too. If a row
    // listed the same line twice, the later entry would win.
    const char16_t* pszWant = u"";
    for (const auto& [nLine, psz] : c.lines)
      if (nLine == k) pszWant = psz;
    EXPECT_EQ(Printable(k < lines.GetSize() ? lines[k] : CString()), Printable(pszWant)) << "line " << k;
  }
  // Rows that expect no text skip the column, as do those with -1.
  if (c.nLeft >= 0 && !c.lines.empty()) { EXPECT_EQ(nLeft, c.nLeft); }
}

// The first two rows share one setup and differ in the series, which must cost the older one its
// "Start=3" line. Where a row shows a sign, it follows m_nOptB: 0 gives "+", 1 gives "-".
TEST(DrawParamText, CountersTriggersAndRelays) {
  const Case cases[] = {
      {"up/down counter, newer series: start value",
       BLOCK_TYPE_COUNTER, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nOptA = 1, b->m_nOptB = 1, b->m_nTime1High = 10, b->m_nTime2High = 5, b->m_nStartValue = 3; },
       {{1, u"Rem=on\n"}, {2, u"On=10-"}, {3, u"Off=5"}, {4, u"Start=3\n"}}, 60},
      {"up/down counter, older series: no start value",
       BLOCK_TYPE_COUNTER, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nOptA = 1, b->m_nOptB = 1, b->m_nTime1High = 10, b->m_nTime2High = 5, b->m_nStartValue = 3; },
       {{1, u"Rem=on\n"}, {2, u"On=10-"}, {3, u"Off=5"}}, 60},
      {"counter, older series: referenced off limit without a block",
       BLOCK_TYPE_COUNTER, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 10, b->m_nOptI = 1; },
       {{1, u"Rem=off\n"}, {2, u"On=10+"}}, 60},
      {"encoder: referenced limits and the source line",
       BLOCK_TYPE_ENCODER, kNewer,
       [](Scene& s, CBlockObj* b) {
         b->m_nOptH = 1, b->m_nOptI = 1, b->m_nTime3High = 1;
         b->m_pRefBlock[0] = RefBlock(s, 4);
         b->m_pRefBlock[1] = RefBlock(s, 12);
       },
       {{1, u"Rem=off\n"}, {2, u"On=B4+"}, {3, u"Off=B12"}, {4, u"Start=0\n"}, {5, u"Source=I2 & I3\n"}},
       84 + 5},  // the source line is longer than the type's 60: the column ends 5 short of the block
      {"hours counter: limits and the reset line",
       BLOCK_TYPE_HCOUNTER, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nOptA = 1, b->m_nTime1High = 5, b->m_nTime1Low = 7, b->m_nTime2High = 2, b->m_nTime2Low = 30; },
       {{1, u"MI=5h 7m+"}, {2, u"OT=2h30m"}, {3, u"Q->0=R+En"}}, 72},
      {"hours counter: reset by R only",
       BLOCK_TYPE_HCOUNTER, kNewer,
       [](Scene& s, CBlockObj* b) { b->m_nOptA = 1, b->m_nOptL = 1, b->m_nOptH = 1, b->m_pRefBlock[0] = RefBlock(s, 2); },
       {{1, u"MI=B2h+"}, {2, u"OT=0h 0m"}, {3, u"Q->0=R"}}, 72},
      {"threshold trigger: referenced gate time without a block",
       BLOCK_TYPE_THTRG, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 100, b->m_nTime1Low = 50, b->m_nOptH = 1; },
       {{1, u"ON=100+"}, {2, u"OFF=50"}}, 42 + 5},  // no gate line: the longest line sets the column
      {"latching relay", BLOCK_TYPE_LR, kNewer, [](Scene&, CBlockObj* b) { b->m_nOptA = 1; }, {{1, u"Rem=on\n"}}, 48},
      {"pulse relay, set dominant", BLOCK_TYPE_PR, kNewer, [](Scene&, CBlockObj* b) { b->m_nOptO = 1; },
       {{1, u"SR"}, {2, u"Rem=off\n"}}, 48},
      {"shift register", BLOCK_TYPE_SREG, kNewer, [](Scene&, CBlockObj* b) { b->m_nOptN = 1, b->m_nOptM = 3; },
       {{1, u"Q=S1.3"}, {2, u"Rem=off\n"}}, 48},
      {"soft key as a switch", BLOCK_TYPE_SOFTKEY, kNewer, [](Scene&, CBlockObj* b) { b->m_nOptQ = 1; },
       {{1, u"Rem=off\n"}, {2, u"Switch=Off+"}}, 66 + 5, 0},  // beside the block at pin 0: clear of its body
      {"soft key, momentary", BLOCK_TYPE_SOFTKEY, kNewer, [](Scene&, CBlockObj* b) { b->m_nOptP = 1, b->m_nOptB = 1; },
       {{1, u"Rem=off\n"}, {2, u"Momentary-"}}, 60 + 5, 0},
      {"message text on its parameter pin", BLOCK_TYPE_MSGTEXT, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nPulseCount = 3, b->m_nOptL = 1; }, {{1, u"Prio=3"}, {2, u"Quit=On"}}, 48, 2},
      {"message text below pin 2 shows nothing", BLOCK_TYPE_MSGTEXT, kNewer, nullptr, {}, -1, 1},
      {"weekly timer below pin 2 shows nothing", BLOCK_TYPE_WT, kNewer, nullptr, {}, -1, 1},
  };
  for (const Case& c : cases) RunCase(c);
}

// Base codes name units: for a time value 0 is h, 1 is m, 2 is s; for a reference the same codes
// mean the next finer unit, 0 m, 1 s, 2 ms. Flags H, I, J and K belong to parameters 1 to 4 and to
// reference slots 0 to 3. A reference flag without a block keeps the time value on the older
// series, whereas the newer one shows the sign alone.
TEST(DrawParamText, TimersOfBothSeries) {
  const Case cases[] = {
      {"edge-triggered wiping relay counts pulses from 1",
       BLOCK_TYPE_RPR, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1Low = 5, b->m_nTime1Base = 2, b->m_nTime2Low = 9, b->m_nTime2Base = 3, b->m_nPulseCount = 2; },
       {{1, u"Rem=off\n"}, {2, u"00:05s+"}, {3, u"00:09s"}, {4, u"3"}}, 48},
      {"random generator has no state line",
       BLOCK_TYPE_RG, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 2, b->m_nTime1Base = 0, b->m_nTime2High = 3, b->m_nTime2Base = 0; },
       {{1, u"02:00h+"}, {2, u"03:00h"}}, 48},
      {"multiple function switch: parameters 3 and 4 in the unit of parameter 2",
       BLOCK_TYPE_MFS, kNewer,
       [](Scene&, CBlockObj* b) {
         // Parameter 1 is put in minutes and parameter 2 in hours. Parameters 3 and 4 get no base
         // of their own, so "00:05h" and "00:06h" show that they follow parameter 2 and not
         // parameter 1.
         b->m_nTime1Base = 1, b->m_nTime2Base = 0, b->m_nTime2Low = 4, b->m_nTime3Low = 5, b->m_nTime4Low = 6;
       },
       {{1, u"Rem=off\n"}, {2, u"00:00m+"}, {3, u"00:04h"}, {4, u"00:05h"}, {5, u"00:06h"}}, 48},
      {"multiple function switch: referenced parameters 3 and 4 carry the reference unit of parameter 2's base",
       BLOCK_TYPE_MFS, kNewer,
       [](Scene& s, CBlockObj* b) {
         // The two possible sources of the unit are set apart on purpose: m_nTime2Base 0 reads as
         // m for a reference, m_nRef2Base 2 would read as ms. "B5m" and "B6m" prove that the first
         // one is used.
         b->m_nTime1Base = 2, b->m_nTime2Base = 0, b->m_nRef2Base = 2;
         b->m_nOptJ = 1, b->m_nOptK = 1;
         b->m_pRefBlock[2] = RefBlock(s, 5);
         b->m_pRefBlock[3] = RefBlock(s, 6);
       },
       {{1, u"Rem=off\n"}, {2, u"00:00s+"}, {3, u"00:00h"}, {4, u"B5m"}, {5, u"B6m"}}, 48},
      {"multiple function switch, older series: a referenced parameter 1 empties 2 to 4",
       BLOCK_TYPE_MFS, kOlder,
       [](Scene& s, CBlockObj* b) {
         // Reference base 1 gives the s in "B9s+". Times 2 to 4 are given nonzero values so that
         // they would show up if the lines were not emptied.
         b->m_nOptH = 1, b->m_nRef1Base = 1, b->m_nTime1Base = 1, b->m_nTime2Base = 1;
         b->m_nTime2Low = 4, b->m_nTime3Low = 5, b->m_nTime4Low = 6;
         b->m_pRefBlock[0] = RefBlock(s, 9);
       },
       {{1, u"Rem=off\n"}, {2, u"B9s+"}}, 48},
      {"on-delay, older series: its time in its own base",
       BLOCK_TYPE_DPR, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 1, b->m_nTime1Base = 0, b->m_nTime2Base = 2; },
       {{1, u"Rem=off\n"}, {2, u"01:00h+"}}, 48},
      {"random generator, older series: a reference flag without a block keeps parameter 2",
       BLOCK_TYPE_RG, kOlder,
       [](Scene&, CBlockObj* b) {
         // Here the flag is set but slot 0 stays empty, so parameter 1 remains the constant
         // 02:00h. Compare the older multiple function switch above, where a block is present and
         // the later parameters disappear.
         b->m_nOptH = 1, b->m_nTime1High = 2, b->m_nTime1Base = 0, b->m_nTime2High = 3, b->m_nTime2Base = 0;
       },
       {{1, u"02:00h+"}, {2, u"03:00h"}}, 48},
      {"on-delay, older series: a referenced parameter without a block keeps the time value",
       BLOCK_TYPE_DPR, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nOptH = 1, b->m_nTime1High = 1, b->m_nTime1Low = 30, b->m_nTime1Base = 1, b->m_nTime2Base = 1; },
       {{1, u"Rem=off\n"}, {2, u"01:30m+"}}, 48},
      // Parameter 1 is drawn in the unit of the base it is sent with.
      {"on-delay, older series: parameter 1 in its own base",
       BLOCK_TYPE_DPR, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 2, b->m_nTime1Low = 15, b->m_nTime1Base = 0, b->m_nTime2Base = 2; },
       {{1, u"Rem=off\n"}, {2, u"02:15h+"}}, 48},
      {"asynchronous pulse generator, older series: each parameter in its own base",
       BLOCK_TYPE_APG, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 1, b->m_nTime1Base = 0, b->m_nTime2High = 3, b->m_nTime2Base = 1; },
       {{1, u"Rem=off\n"}, {2, u"01:00h+"}, {3, u"03:00m"}}, 48},
      {"yearly timer, older series: month and day only",
       BLOCK_TYPE_YT, kOlder,
       [](Scene&, CBlockObj* b) {
         b->m_nOptG = 2019, b->m_nTime1High = 3, b->m_nTime1Low = 1, b->m_nOptF = 2019, b->m_nTime2High = 4, b->m_nTime2Low = 15;
         b->m_nOptE = 1, b->m_nOptD = 1;
       },
       {{1, u"MM.DD\n"}, {2, u"03.01+"}, {3, u"04.15"}}, 54},
      {"yearly timer, older series: every month",
       BLOCK_TYPE_YT, kOlder,
       [](Scene&, CBlockObj* b) { b->m_nOptC = 1, b->m_nTime1Low = 1, b->m_nTime2Low = 15, b->m_nOptA = 1; },
       {{1, u"Rem=on\n"}, {2, u"**.01+"}, {3, u"**.15"}}, 54},
      {"stopwatch time base", BLOCK_TYPE_SW, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1Base = 3; },
       {{1, u"Rem=off\n"}, {2, u"TB = ms+"}}, 48 + 5},  // eight characters would reach the block
  };
  for (const Case& c : cases) RunCase(c);
}

// The stairway switch shows the times its page stores: T from its second
// time in T's own base, T! and T!L in T's time index (T's reference unit
// while T is referenced), whatever its first time holds.
TEST(DrawParamText, StairwaySwitchShowsTheStoredTimesInTheirUnits) {
  // Stored as the page stores them; the first time holds what a new block holds.
  auto stored = [](int nBase, int nHigh, int nLow, int nWarnLow, int nPeriodLow) {
    // The arguments are captured by value because the returned setup runs later, inside RunCase,
    // when this call has long ended.
    return [=](Scene&, CBlockObj* b) {
      // The first time is 0 in minutes, so a text wrongly built from it would read "00:00m" and
      // differ from all the rows that use this helper.
      b->m_nTime1High = 0, b->m_nTime1Low = 0, b->m_nTime1Base = 1;
      // T lives in the second time: base 0 with 5 and 0 gives "05:00h+", base 2 with 12 and 50
      // gives "12:50s+".
      b->m_nTime2Base = nBase, b->m_nTime2High = nHigh, b->m_nTime2Low = nLow;
      // T! and T!L get no base here, since they borrow T's. The low part is printed as it stands:
      // 75 with T in seconds reads "00:75s" and is not carried into the high part.
      b->m_nTime3High = 0, b->m_nTime3Low = nWarnLow, b->m_nTime4High = 0, b->m_nTime4Low = nPeriodLow;
    };
  };
  const Case cases[] = {
      {"hours", BLOCK_TYPE_SLS, kNewer, stored(0, 5, 0, 15, 1),
       {{1, u"Rem=off\n"}, {2, u"05:00h+"}, {3, u"00:15h"}, {4, u"00:01h"}}, 48},
      {"minutes", BLOCK_TYPE_SLS, kNewer, stored(1, 2, 30, 15, 1),
       {{1, u"Rem=off\n"}, {2, u"02:30m+"}, {3, u"00:15m"}, {4, u"00:01m"}}, 48},
      {"seconds", BLOCK_TYPE_SLS, kNewer, stored(2, 12, 50, 75, 5),
       {{1, u"Rem=off\n"}, {2, u"12:50s+"}, {3, u"00:75s"}, {4, u"00:05s"}}, 48},
      {"older series, hours", BLOCK_TYPE_SLS, kOlder, stored(0, 1, 20, 15, 1),
       {{1, u"Rem=off\n"}, {2, u"01:20h+"}, {3, u"00:15h"}, {4, u"00:01h"}}, 48},
      {"T referenced in milliseconds: T! constant in seconds, T!L referenced in milliseconds",
       BLOCK_TYPE_SLS, kNewer,
       [](Scene& s, CBlockObj* b) {
         // Base 0 in both times would print hours, so any line that ignored the reference unit of
         // T would show an h.
         b->m_nTime1Base = 0, b->m_nOptH = 0;
         b->m_nTime2Base = 0, b->m_nOptI = 1, b->m_nRef2Base = 2;
         b->m_pRefBlock[1] = RefBlock(s, 4);
         b->m_nTime3Low = 75, b->m_nOptK = 1;
         b->m_pRefBlock[3] = RefBlock(s, 5);
         b->m_nOptA = 1, b->m_nOptB = 1;
       },
       {{1, u"Rem=on\n"}, {2, u"B4ms-"}, {3, u"00:75s"}, {4, u"B5ms"}}, 48},
      {"a block named for T without its flag: T's constant, T! and T!L in T's own base",
       BLOCK_TYPE_SLS, kNewer,
       [](Scene& s, CBlockObj* b) {
         // The flag decides, not the pointer: with m_nOptI 0 the block in slot 1 and m_nRef2Base
         // are both ignored, and the constant "05:00h+" is shown with T! and T!L in hours.
         b->m_nTime2Base = 0, b->m_nTime2High = 5, b->m_nOptI = 0, b->m_nRef2Base = 2;
         b->m_pRefBlock[1] = RefBlock(s, 4);
         b->m_nTime3Low = 15, b->m_nTime4Low = 1;
       },
       {{1, u"Rem=off\n"}, {2, u"05:00h+"}, {3, u"00:15h"}, {4, u"00:01h"}}, 48},
      {"T switched to a reference with no block chosen: the sign alone, T! and T!L in T's base as the simulation reads them",
       BLOCK_TYPE_SLS, kNewer,
       [](Scene&, CBlockObj* b) {
         // The opposite mix, flag set and slot 1 empty. The units of T! and T!L come from
         // m_nTime2Base, 2 for s; taking m_nRef2Base, 0, would print h.
         b->m_nTime1Base = 2, b->m_nTime2Base = 2, b->m_nOptI = 1, b->m_nRef2Base = 0;
         b->m_nTime3Low = 15, b->m_nTime4Low = 1;
       },
       {{1, u"Rem=off\n"}, {2, u"+"}, {3, u"00:15s"}, {4, u"00:01s"}}, 48},
  };
  for (const Case& c : cases) RunCase(c);
}

// Most of these rows leave the column at -1 because it depends on the font;
// MeasuredColumnsFollowTheirLine checks it by measuring. The comparator, watchdog and ramp rows
// fill a reference slot without setting a flag, so for them the block in the slot is enough to
// replace the value.
TEST(DrawParamText, AnalogFamily) {
  const Case cases[] = {
      {"comparator: thresholds from line 0, a referenced off threshold",
       BLOCK_TYPE_ACOMP, kNewer,
       [](Scene& s, CBlockObj* b) {
         // The gain is padded to five characters with two decimals, 1.5 becoming " 1.50".
         // m_nDecimals shows up in the point line alone: threshold 200 and offset -10 stay plain
         // integers.
         CBlockAnalog& a = AnalogOf(b);
         a.m_nThreshold1 = 200, a.m_dGain = 1.5, a.m_nOffset = -10, a.m_nDecimals = 2;
         b->m_pRefBlock[1] = RefBlock(s, 3);
       },
       {{0, u"On=200"}, {1, u"Off=B3"}, {2, u"Gain= 1.50+"}, {3, u"Offset=-10"}, {4, u"Point=2"}}, -1},
      {"threshold trigger: on and off after gain and offset",
       BLOCK_TYPE_ATHTRG, kNewer,
       [](Scene&, CBlockObj* b) { AnalogOf(b).m_nThreshold1 = 7, AnalogOf(b).m_nThreshold2 = 3, AnalogOf(b).m_dGain = 12.25; },
       {{1, u"Gain=12.25+"}, {2, u"Offset=0"}, {3, u"On=7"}, {4, u"Off=3"}, {5, u"Point=0"}}, -1},
      {"watchdog, newer series: referenced thresholds",
       BLOCK_TYPE_AWDOG, kNewer,
       [](Scene& s, CBlockObj* b) { b->m_pRefBlock[0] = RefBlock(s, 1), b->m_pRefBlock[1] = RefBlock(s, 2); },
       {{1, u"Threshold 1=B1+"}, {2, u"Threshold 2=B2"}, {3, u"Gain= 1.00"}, {4, u"Offset=0"}, {5, u"Point=0"}}, -1},
      {"watchdog, older series: its one threshold for both bands whatever is referenced or kept beside it",
       BLOCK_TYPE_AWDOG, kOlder,
       [](Scene& s, CBlockObj* b) {
         // Two different thresholds and two filled slots leave no doubt about the source: both
         // lines must read 60, which is m_nThreshold2, while 40, B1 and B2 must not appear.
         AnalogOf(b).m_nThreshold1 = 40, AnalogOf(b).m_nThreshold2 = 60;
         b->m_pRefBlock[0] = RefBlock(s, 1), b->m_pRefBlock[1] = RefBlock(s, 2);
       },
       {{1, u"Threshold 1=60+"}, {2, u"Threshold 2=60"}, {3, u"Gain= 1.00"}, {4, u"Offset=0"}, {5, u"Point=0"}}, -1},
      {"analog MUX: four values and the point",
       BLOCK_TYPE_AMUX, kNewer,
       [](Scene& s, CBlockObj* b) {
         // The first three values come from the high parts of times 1 to 3. The fourth is a
         // reference through flag K and slot 3, shown as "V4=B8".
         b->m_nTime1High = 1, b->m_nTime2High = 2, b->m_nTime3High = 3, b->m_nOptK = 1;
         b->m_pRefBlock[3] = RefBlock(s, 8);
       },
       {{1, u"V1=1+"}, {2, u"V2=2"}, {3, u"V3=3"}, {4, u"V4=B8"}, {5, u"Point=0"}}, -1},
      {"ramp: levels, rate and referenced limits",
       BLOCK_TYPE_ARAMP, kNewer,
       [](Scene& s, CBlockObj* b) {
         // Rate, maximum level and start/stop value sit in the high parts of times 1 to 3: 5, 1000
         // and 10. The levels are separate: L1 is replaced by the block in slot 0, L2 is
         // m_nThreshold2. The sign is expected twice, after the gain and after the rate.
         b->m_nTime1High = 5, b->m_nTime2High = 1000, b->m_nTime3High = 10;
         AnalogOf(b).m_nThreshold2 = 500;
         b->m_pRefBlock[0] = RefBlock(s, 6);
       },
       {{0, u"Gain= 1.00+"}, {1, u"Offset=0"}, {2, u"Point=0"}, {3, u"Rate=5+"}, {4, u"maxL=1000"}, {5, u"StSp=10"},
        {6, u"L1=B6"}, {7, u"L2=500"}},
       -1},
      {"PI controller",
       BLOCK_TYPE_PI, kNewer,
       [](Scene&, CBlockObj* b) {
         CBlockAnalog& a = AnalogOf(b);
         // Set explicitly so that the expected "Rem=off" does not depend on what a new block
         // holds.
         b->m_nOptA = 0;
         // The integral time is printed without leading zeros, 1 minute and 5 seconds as
         // "TI=1:5m", unlike the two-digit times of the timers. m_nOption2 1 is the "-" direction.
         a.m_nThreshold1 = 300, a.m_nThreshold2 = 50, a.m_dKC = 2.5, a.m_nTiMinutes = 1, a.m_nTiSeconds = 5, a.m_nOption2 = 1;
       },
       {{0, u"Rem=off\n"}, {1, u"Gain= 1.00+"}, {2, u"Offset=0"}, {3, u"SP=300"}, {4, u"Mq=50"}, {5, u"KC= 2.50"},
        {6, u"TI=1:5m"}, {7, u"Dir=-"}, {8, u"Point=0"}},
       -1},
      {"PWM with the output disabled",
       BLOCK_TYPE_PWM, kNewer,
       [](Scene&, CBlockObj* b) {
         // m_nOption2 selects the output: 4 reads "Disable", while 2 in the next row reads "Q2".
         AnalogOf(b).m_nThreshold2 = 1000, AnalogOf(b).m_nOption2 = 4;
         // Base 3 is shown in s here, just like base 2 in the next row. The sign stands on both
         // the output and the time line.
         b->m_nTime1Low = 50, b->m_nTime1Base = 3;
       },
       {{0, u"RangeMax=1000"}, {1, u"RangeMin=0"}, {2, u"Out=Disable+"}, {3, u"00:50s+"}}, 90},
      {"PWM on an output", BLOCK_TYPE_PWM, kNewer,
       [](Scene&, CBlockObj* b) { AnalogOf(b).m_nOption2 = 2, b->m_nOptB = 1, b->m_nTime1Base = 2; },
       {{0, u"RangeMax=0"}, {1, u"RangeMin=0"}, {2, u"Out=Q2-"}, {3, u"00:00s-"}}, 90},
      {"filter: samples double per setting", BLOCK_TYPE_AFILTER, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1Base = 3; }, {{1, u"SN = 64"}}, 48},
      {"max/min with a referenced mode", BLOCK_TYPE_MAXMIN, kNewer,
       [](Scene& s, CBlockObj* b) { b->m_nOptL = 1, b->m_pRefBlock[0] = RefBlock(s, 11); },
       {{1, u"Rem=off\n"}, {2, u"Mode = B11"}, {3, u"ResetMaxMin = true"}}, 48},
      {"average value: sampling time in days", BLOCK_TYPE_AVGVAL, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 2, b->m_nTime1Base = 0, b->m_nTime1Low = 60; },
       {{1, u"Rem=off\n"}, {2, u"ST = 2d"}, {3, u"SN = 60"}}, 48},
      {"math error detection without a source", BLOCK_TYPE_MATHERR, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nOptB = 1, b->m_nTime1Low = 1; },
       {{1, u"Rem=off\n"}, {2, u"Source = null-"}, {3, u"Zero div = N"}, {4, u"Overflow = Y"}, {5, u"Auto Rst = N"}}, 48},
      {"math error detection with a source", BLOCK_TYPE_MATHERR, kNewer,
       [](Scene& s, CBlockObj* b) { b->m_nOptL = 1, b->m_pRefBlock[0] = RefBlock(s, 21); },
       {{1, u"Rem=off\n"}, {2, u"Source = B21+"}, {3, u"Zero div = Y"}, {4, u"Overflow = N"}, {5, u"Auto Rst = Y"}}, 48},
  };
  for (const Case& c : cases) RunCase(c);
}

// The analog column starts the width of a measured line plus a margin left
// of the block, in the font the block drawing has selected.
TEST(DrawParamText, MeasuredColumnsFollowTheirLine) {
  // One scene serves all rows and the blocks lie on top of each other, which does no harm because
  // nothing is drawn.
  Scene s;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The formatter and the expectation measure on this same DC, so the test holds whatever width
  // the font has on the machine.
  dc.SelectObject(drawtools::LabelFont());
  const struct {
    int nType;
    double dGain;
    // The text whose width sets the column, without the sign that may follow it in the real line.
    // For the watchdog it is the second threshold and not the gain.
    const char16_t* pszMeasured;
    // Margin added to the measured width: 20 for the analog blocks, 5 for the threshold trigger's
    // gate time.
    int nPad;
  } cases[] = {
      {BLOCK_TYPE_ACOMP, 1.5, u"Gain= 1.50", 20},
      {BLOCK_TYPE_AAMP, 123.25, u"Gain=123.25", 20},
      {BLOCK_TYPE_ADTRG, 1.0, u"Gain= 1.00", 20},
      {BLOCK_TYPE_AWDOG, 1.0, u"Threshold 2=0", 20},
      {BLOCK_TYPE_AMATH, 1.0, u"V1=0", 20},
      {BLOCK_TYPE_THTRG, 0.0, u"G_T=00:00s", 5},
  };
  ForEachRow(cases, [&](const auto& c) {
    CBlockObj* b = s.Add(c.nType, 200, 100);
    ASSERT_NE(b, nullptr);
    // Guards the unchecked cast in AnalogOf; for a block of another class the row's gain is not
    // used.
    if (b->IsKindOf(RUNTIME_CLASS(CBlockAnalog))) AnalogOf(b).m_dGain = c.dGain;
    CStringArray lines;
    int nLeft = 0;
    FormatParamText(b, &dc, b->m_nInputs - 1, 6, lines, &nLeft);
    EXPECT_EQ(nLeft, dc.GetTextExtent(CString(c.pszMeasured)).cx + c.nPad) << c.nType;
  });
}

// On the diagram the measured column of an analog block starts where the
// measurement says, level with the parameter pin, in the parameter colour.
TEST(DrawParamText, AnalogColumnOnTheDiagram) {
  Scene s;
  CBlockObj* b = s.Add(BLOCK_TYPE_AAMP, 200, 100);
  ASSERT_NE(b, nullptr);
  AnalogOf(b).m_dGain = 12.5;
  CBlockObj* pCounter = s.Add(BLOCK_TYPE_COUNTER, 200, 260);
  ASSERT_NE(pCounter, nullptr);
  // Both blocks are filled before the Image is made, because its pixels are read below without
  // another drawing call.
  pCounter->m_nStartValue = 7;
  Image img(s.view, 320, 360, "param_columns");
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  measure.SelectObject(drawtools::LabelFont());
  // Turns the distance into a diagram position: the block stands at x = 200, and the column starts
  // the measured width plus 20 left of that.
  const int nLeft = 200 - (measure.GetTextExtent(CString(u"Gain=12.50")).cx + 20);
  const int nPin = b->m_nInputs - 1;
  const int nTop = 100 + (nPin + 1) * (b->m_nHeight / (b->m_nInputs + 1)) - 3;
  // Green must exceed red and blue by more than 20. This also accepts the blended edge pixels of
  // the text and rejects black, white and grey.
  const auto param = [](COLORREF c) { return GetGValue(c) > GetRValue(c) + 20 && GetGValue(c) > GetBValue(c) + 20; };
  // Line 1 (gain) and line 3 (point) start at the column; nothing left of it.
  EXPECT_TRUE(img.Any(nLeft, nTop + 12, nLeft + 8, nTop + 24, param));
  EXPECT_TRUE(img.Any(nLeft, nTop + 36, nLeft + 8, nTop + 48, param));
  EXPECT_FALSE(img.Any(nLeft - 12, nTop, nLeft - 1, nTop + 48, param));
  // The counter's fourth line (start value) sits 10 characters left of it.
  const int nCounterTop = 260 + (pCounter->m_nInputs) * (pCounter->m_nHeight / (pCounter->m_nInputs + 1)) - 3;
  EXPECT_TRUE(img.Any(140, nCounterTop + 48, 150, nCounterTop + 60, param));
  // The counter's column is 60 wide and starts at 200 - 60 = 140; everything just left of it has
  // to be free of parameter text.
  EXPECT_FALSE(img.Any(120, nCounterTop, 139, nCounterTop + 60, param));
}

TEST(DrawParamText, DeviceAndWifiBlocks) {
  // Arguments in order: mode, station, kind, block number. The returned setup holds copies of
  // them, as it runs later in RunCase.
  auto Wifi = [](int nMode, int nId, int nKind, int nBlock) {
    return [=](Scene&, CBlockObj* b) {
      auto* w = static_cast<CBlockWIFI*>(b);
      // In mode 0 the station is stored from 0 and shown from 1, so 2 reads "WiFi ID3", and kind
      // picks inputs (0) or outputs (1). In mode 1 the analog input shows the stored station
      // unchanged, 2 as "WiFi ID2", and the block is a VM or VAM whatever the kind.
      w->m_nWifi[0] = nMode, w->m_nWifi[1] = nId, w->m_nWifi[2] = nKind, w->m_nWifi[3] = nBlock;
    };
  };
  const Case cases[] = {
      {"Modbus write on COM0", BLOCK_TYPE_MW, kNewer,
       [](Scene&, CBlockObj* b) {
         // A write block is reached through CBlockMR as well.
         auto* m = static_cast<CBlockMR*>(b);
         // The command is an index and not the function number: 3 on this write block is shown as
         // function 16. The address is padded to three characters, "= 17".
         m->m_byReq[CBlockMR::REQ_SLAVE] = 17, m->m_byReq[CBlockMR::REQ_COMMAND] = 3, m->m_nReq[CBlockMR::REQ_PORT] = 0;
       },
       {{0, u"Slave Addr= 17"}, {1, u"COM0(RS232)"}, {2, u"16 Write Multiple Registers"}},
       84 + 5 + 6},  // line 0's 14 characters fill the type's 84: level with the pin, it ends a character short of its stub
      {"Modbus read on COM2 with an unknown function", BLOCK_TYPE_MR, kNewer,
       [](Scene&, CBlockObj* b) {
         auto* m = static_cast<CBlockMR*>(b);
         m->m_byReq[CBlockMR::REQ_COMMAND] = 9, m->m_nReq[CBlockMR::REQ_PORT] = 2;
       },
       {{0, u"Slave Addr=  1"}, {1, u"COM2(RS485)"}}, 84 + 5 + 6},
      {"WiFi input from another station's outputs", BLOCK_TYPE_WIFIIN, kNewer, Wifi(0, 2, 1, 7),
       {{1, u"Station : WiFi ID3"}, {2, u"Block : Q7"}},
       108 + 5},  // line 1 stands beside the two-input block: it ends 5 short of it, never under its body
      {"WiFi input from inputs", BLOCK_TYPE_WIFIIN, kNewer, Wifi(0, 0, 0, 1),
       {{1, u"Station : WiFi ID1"}, {2, u"Block : I1"}}, 108 + 5},
      {"WiFi output", BLOCK_TYPE_WIFIOUT, kNewer, Wifi(0, 1, 1, 4), {{1, u"Station : WiFi ID2"}, {2, u"Block : Q4"}}, 96},
      {"WiFi analog input, mode 1", BLOCK_TYPE_WIFIAI, kNewer, Wifi(1, 2, 0, 7),
       {{1, u"WiFi ID2"}, {2, u"Block : VAM7"}}, 96},
      {"WiFi analog output, mode 1: no station line", BLOCK_TYPE_WIFIAOUT, kNewer, Wifi(1, 2, 0, 7),
       {{2, u"Block : VAM7"}}, 96},
      {"WiFi output, mode 1", BLOCK_TYPE_WIFIOUT, kNewer, Wifi(1, 0, 0, 3), {{2, u"Block : VM3"}}, 96},
      {"WiFi analog input, mode 0", BLOCK_TYPE_WIFIAI, kNewer, Wifi(0, 0, 1, 5),
       {{1, u"Station : WiFi ID1"}, {2, u"Block : AQ5"}}, 108 + 5},
      {"WiFi input diagnostic", BLOCK_TYPE_WIFIIN, kNewer, Wifi(2, 0, 0, 0),
       {{1, u"Diagnostic"}, {2, u"WiFi ID1 communication status"}}, 96},
      {"WiFi output in an unknown mode", BLOCK_TYPE_WIFIOUT, kNewer, Wifi(2, 0, 0, 0), {}, -1},
  };
  for (const Case& c : cases) RunCase(c);
}

// These blocks keep plain settings in the time fields, so no unit or sign is expected. Masks are
// printed as four hexadecimal digits of the low 16 bits, -2 as 0xFFFE. The area code picks the
// prefix of an address: 1 gives "AQ3" for the CRC16 block, 2 gives "AI12" for the stored data
// block.
TEST(DrawParamText, WordAndArithmeticBlocks) {
  const Case cases[] = {
      {"rotate left", BLOCK_TYPE_ROL, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1High = 3; }, {{2, u"NbR = 3"}}, 48},
      {"mask in hexadecimal", BLOCK_TYPE_ANDM, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1High = 0xAB; },
       {{3, u"Mask = 0x00AB"}}, 48},
      {"mask held as a negative number: its 16 bits", BLOCK_TYPE_NANDM, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = -2; }, {{3, u"Mask = 0xFFFE"}}, 48},
      {"mask from a block", BLOCK_TYPE_XORM, kNewer, [](Scene& s, CBlockObj* b) { b->m_pRefBlock[0] = RefBlock(s, 2); },
       {{3, u"Mask = B2"}}, 48},
      {"stored data: mode, area and count", BLOCK_TYPE_ARRMXIV, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 1, b->m_nTime1Low = 2, b->m_nTime2Low = 12, b->m_nTime2High = 5; },
       {{1, u"Mode=MIN"}, {2, u"Data=AI12"}, {3, u"Count=5"}}, 60},
      {"values: mode of two values", BLOCK_TYPE_ACMXIV, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1High = 2; },
       {{3, u"Mode=AVG(Ax,Ay)"}}, 60},
      {"random base", BLOCK_TYPE_RAND, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1High = 100; }, {{1, u"Base=100"}}, 60},
      {"stepping motor (edge)", BLOCK_TYPE_SMCE, kNewer,
       [](Scene& s, CBlockObj* b) {
         // High part 2 of time 1 is the mode, low part 1 the pin group Q4~Q7, high part 50 of time
         // 2 the speed. Flag H with slot 0 makes the step count a reference.
         b->m_nTime1High = 2, b->m_nTime1Low = 1, b->m_nTime2High = 50, b->m_nOptH = 1;
         b->m_pRefBlock[0] = RefBlock(s, 5);
       },
       {{1, u"Mode=2 steps"}, {2, u"Pin=Q4~Q7"}, {3, u"Speed=50"}, {4, u"Steps=B5"}}, 60},
      {"pulse train (edge)", BLOCK_TYPE_PTOE, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1Low = 2, b->m_nTime2High = 20, b->m_nTime3High = 7; },
       {{2, u"Pin=Q2"}, {3, u"Pulse Width=20"}, {4, u"Number=7"}}, 60},
      {"word to bit", BLOCK_TYPE_WORD2BIT, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1High = 15; },
       {{2, u"BitNo = 15"}}, 48},
      {"CRC16 area", BLOCK_TYPE_CRC16, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime2Low = 10, b->m_nTime2High = 4; },
       {{3, u"Start Address=AM10"}, {4, u"Count=4"}}, 60},
      {"CRC16 over analog outputs", BLOCK_TYPE_CRC16, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1Low = 1, b->m_nTime2Low = 3, b->m_nTime2High = 8; },
       {{3, u"Start Address=AQ3"}, {4, u"Count=8"}}, 60},
      {"modulo base", BLOCK_TYPE_MOD, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1High = 7; }, {{3, u"Base = 7"}}, 48},
      {"logarithm to base 2", BLOCK_TYPE_LOG, kNewer, [](Scene&, CBlockObj* b) { b->m_nTime1Base = 1, b->m_dAmp = 10; },
       {{2, u"Base=2"}, {3, u"Amp=10.00"}}, 60},
      {"sine amplification", BLOCK_TYPE_SIN, kNewer, [](Scene&, CBlockObj* b) { b->m_dAmp = 1.5; }, {{3, u"Amp= 1.50"}}, 60},
      {"rounding base from a block", BLOCK_TYPE_ROUND, kNewer,
       [](Scene& s, CBlockObj* b) { b->m_pRefBlock[0] = RefBlock(s, 30); }, {{2, u"Base = B30"}}, 48},
      {"quadratic equation", BLOCK_TYPE_QUAD, kNewer,
       [](Scene&, CBlockObj* b) { b->m_nTime1High = 1, b->m_nTime2High = -2, b->m_nTime3High = 3, b->m_nTime1Base = 1, b->m_dAmp = 2.5; },
       {{1, u"A=1"}, {2, u"B=-2"}, {3, u"C=3"}, {4, u"Dir= 1"}, {5, u"Amp=  2.50"}}, 54},
  };
  for (const Case& c : cases) RunCase(c);
}

// A block of no document (none active either) is drawn in the series of the
// model new documents take.
TEST(DrawParamText, WithoutADocumentTheModelOfNewDocumentsDecides) {
  // The model for new documents is global to the program, so it is saved here and put back at the
  // end for the tests that follow.
  const WORD wSaved = g_wHardwareCode;
  Scene s;  // the drawing surface; its document is then made inactive
  // Declared after the scene so that it overrides the document the scene made active, and is
  // undone before the scene is destroyed.
  CActiveDocumentScope none(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(drawtools::LabelFont());
  // The literals decay to pointers, so both pairs have the same type although the texts differ in
  // length; the braced list needs that.
  for (const auto& [wModel, pszState] : {std::pair{kNewer, u"YY:MM.DD\n"}, std::pair{kOlder, u"MM.DD\n"}}) {
    // Set before the block is created and left until its text is formatted, so the result does not
    // depend on which of the two steps reads it.
    g_wHardwareCode = wModel;
    // No document's list takes this block, so the test owns it and deletes it at the end of each
    // pass.
    std::unique_ptr<CBlockObj> b(CreateBlockByType(BLOCK_TYPE_YT));
    // The precondition of the whole test: with a document behind the block, its model would decide
    // and the global would go untested.
    ASSERT_EQ(b->GetDocument(), nullptr);
    CStringArray lines;
    int nLeft = 0;
    FormatParamText(b.get(), &dc, b->m_nInputs - 1, 6, lines, &nLeft);
    // Stops before lines[1] is read if the formatter returned too few lines.
    ASSERT_GT(lines.GetSize(), 1);
    EXPECT_EQ(Printable(lines[1]), Printable(pszState)) << std::hex << wModel;
  }
  g_wHardwareCode = wSaved;
}

}  // namespace
