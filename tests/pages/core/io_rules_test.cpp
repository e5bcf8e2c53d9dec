// The I/O pages' rules, as tables of cases: what a module and number combo
// offer, the sheet title, the high-speed check, the simulated input's kind
// and the panels a new number touches.
#include <gtest/gtest.h>

#include <algorithm>

#include "pages/core/IoRules.h"
#include "support/table/Rows.h"

using namespace pagerules;

namespace {

// Turns the texts into std::string so that they compare with the plain literals below and print
// readably when a check fails.
std::vector<std::string> Utf8(const std::vector<CString>& texts) {
  std::vector<std::string> out;
  for (const CString& s : texts) out.push_back(s.ToUtf8());
  return out;
}

}  // namespace

TEST(IoRules, UsageMapMarksOtherBlocksAndTheOwnNumber) {
  // The own number 5 is also in the list of used ones and must still come out as IO_OWN. The 300
  // and the -1 lie outside the 256 entries and must leave the map's size alone.
  const std::vector<char> usage = BuildUsageMap(600, 5, {5, 7, 300, -1});
  ASSERT_EQ(usage.size(), 256u);
  EXPECT_EQ(usage[5], IO_OWN);
  EXPECT_EQ(usage[7], IO_TAKEN);
  EXPECT_EQ(usage[6], IO_FREE);
  // The page of the block on 5 offers every main-module number but 7.
  const std::vector<std::string> main = Utf8(OfferedNumbers(600, 0, usage, TRUE));
  // The main module has 32 numbers here, I0 to I31, and the taken I7 drops out: 31 remain. The gap
  // comes after I5, so index 5 still holds I5, which is offered because it is the own number.
  EXPECT_EQ(main.size(), 31u);
  EXPECT_EQ(std::count(main.begin(), main.end(), "I7"), 0);
  EXPECT_EQ(main[5], "I5");
}

// The usage maps are built with no own number and nothing taken, so the count is the module's full
// size. Numbering restarts in a module: Ext.1 of type 605 ends at Q7 or Q15. For 602 the 64
// entries are 4 registers of 16 bits, hence S3.15 as the last.
TEST(IoRules, OlderGenerationOffersFewerNumbersPerModule) {
  struct Case {
    int type;
    int module;
    bool newer;
    size_t count;
    const char* last;
  } cases[] = {
      {600, 0, false, 16, "I15"}, {600, 0, true, 32, "I31"}, {605, 1, false, 8, "Q7"}, {605, 1, true, 16, "Q15"},
      {608, 0, false, 8, "AI7"},  {609, 0, false, 4, "AQ3"}, {602, 0, false, 16, "S0.15"}, {602, 0, true, 64, "S3.15"},
      {611, 0, true, 5, "F4"},    {607, 0, false, 512, "M511"},
  };
  ForEachRow(cases, [&](const Case& c) {
    const std::vector<std::string> texts = Utf8(OfferedNumbers(c.type, c.module, BuildUsageMap(c.type, -1, {}), c.newer));
    // An ASSERT leaves just this row's lambda, and it has to come before back(), which is
    // undefined on an empty list.
    ASSERT_EQ(texts.size(), c.count) << c.type << " newer " << c.newer;
    EXPECT_EQ(texts.back(), c.last) << c.type;
  });
}

TEST(IoRules, ModuleIsOfferedWhileANumberIsFreeOrTheOwn) {
  std::vector<int> linkIds;
  for (int i = 0; i < 16; ++i) linkIds.push_back(16 + i);  // every output of Ext.1
  // Outputs take 16 ids per module, so 16..31 fill module 1 and it alone is missing from 0..7.
  EXPECT_EQ(OfferedModules(605, BuildUsageMap(605, -1, linkIds)), (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
  // One of them is the edited block's own: Ext.1 stays, with that number only.
  const std::vector<char> usage = BuildUsageMap(605, 20, linkIds);
  EXPECT_EQ(OfferedModules(605, usage).size(), 8u);
  // Id 20 is 20 - 16 = 4 within Ext.1, hence Q4; the other 15 numbers stay taken.
  EXPECT_EQ(Utf8(OfferedNumbers(605, 1, usage, TRUE)), (std::vector<std::string>{"Q4"}));
  // Types without modules have none to offer.
  EXPECT_TRUE(OfferedModules(607, BuildUsageMap(607, -1, {})).empty());
}

// With a module the title holds the module's digit, 0 for Main, then the number in two digits:
// Ext.1 and I5 give I105. Types without a module keep their number text as it is.
TEST(IoRules, SheetTitleAfterApply) {
  struct Case {
    int type;
    const char16_t* module;
    const char16_t* number;
    const char16_t* title;
    const char16_t* expected;
  } cases[] = {
      {600, u"Ext.1", u"I5", u"[Input]", u"I105[Input]"},
      {600, u"Main", u"I12", u"[Input]", u"I012[Input]"},
      {609, u"Ext.2", u"AQ3", u"[Analog Output]", u"AQ203[Analog Output]"},
      {607, u"", u"M12", u"[Flag]", u"M12[Flag]"},
      {602, u"", u"S2.5", u"[Shift register bit]", u"S2.5[Shift register bit]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IoSheetTitle(c.type, c.module, c.number, c.title), CString(c.expected)) << CString(c.expected).ToUtf8();
}

// I12 guards against judging by a single digit, since both 1 and 2 would pass as below four. MAIN
// shows that the case of the module's name does not matter.
TEST(IoRules, HighSpeedShowsForTheFirstFourInputsOfTheMainUnit) {
  struct Case {
    int type;
    const char16_t* module;
    const char16_t* number;
    bool shown;
  } cases[] = {
      {600, u"Main", u"I0", true},   {600, u"Main", u"I2", true},   {600, u"MAIN", u"I3", true},
      {600, u"Main", u"I4", false},  {600, u"Ext.1", u"I2", false}, {600, u"Main", u"I12", false},
      {605, u"Main", u"Q1", false},  {600, u"Main", u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowsHighSpeed(c.type, c.module, c.number), c.shown) << CString(c.number).ToUtf8();
}

// The result depends on the old kind and the present state as well as on the new kind: with the
// input on, 2->0 gives 0 but 1->0 gives -1, and 0->3 gives 0 when on but -1 when off.
TEST(IoRules, InputKindChangesTheSimulatedState) {
  struct Case {
    int oldKind, newKind;
    bool on;
    int state;
  } cases[] = {
      {0, 3, true, 0},  {0, 3, false, -1}, {0, 2, false, 1}, {2, 2, true, 1},  {3, 1, true, 0},
      {2, 0, true, 0},  {1, 0, true, -1},  {0, 0, true, -1}, {3, 0, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InputStateForKind(c.oldKind, c.newKind, c.on), c.state) << c.oldKind << "->" << c.newKind << " " << c.on;
}

// The range must be settled before the value is held to it. In the first row the automatic range
// replaces 5..7 by 0..9999 and 20000 becomes 9999; held to the typed range first, it would end as
// 7. The last row shows that automatic range leaves the limits of kind 0 alone.
TEST(IoRules, DigitalSimulationValuesAreMadeWhole) {
  struct Case {
    BOOL autoRange;
    int kind, current, minimum, maximum;
    int wantCurrent, wantMin, wantMax;
  } cases[] = {
      {TRUE, 3, 20000, 5, 7, 9999, 0, 9999}, {FALSE, 3, 50, 100, 10, 50, 10, 100},
      {FALSE, 3, 500, 10, 100, 100, 10, 100}, {TRUE, 0, -4, 0, 10, 0, 0, 10},
  };
  for (const Case& c : cases) {
    int cur = c.current, lo = c.minimum, hi = c.maximum;
    NormaliseDigitalSimValues(c.autoRange, c.kind, &cur, &lo, &hi);
    EXPECT_EQ(cur, c.wantCurrent);
    EXPECT_EQ(lo, c.wantMin);
    EXPECT_EQ(hi, c.wantMax);
  }
}

// One end on the panel is enough: 101->150 leaves it and 620->603 enters it, while 140->150 lies
// off it at both ends. An unchanged number, 4231->4231, rebuilds nothing although 4231 is on the
// panel.
TEST(IoRules, RenumberingRebuildsThePanelThatShowsTheOldOrNewNumber) {
  struct Case {
    int type, oldId, newId;
    bool inputs, outputs;
  } cases[] = {
      {600, 101, 105, true, false},   {600, 101, 150, true, false},  {600, 140, 150, false, false},
      {608, 4007, 4009, true, false}, {611, 1300, 1302, true, false}, {605, 620, 603, false, true},
      {605, 620, 621, false, false},  {609, 4231, 4231, false, false}, {609, 4231, 4241, false, true},
      {607, 1316, 1317, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenumberTouchesInputPanel(c.type, c.oldId, c.newId), c.inputs) << c.type << " " << c.oldId;
    EXPECT_EQ(RenumberTouchesOutputPanel(c.type, c.oldId, c.newId), c.outputs) << c.type << " " << c.oldId;
  }
}
