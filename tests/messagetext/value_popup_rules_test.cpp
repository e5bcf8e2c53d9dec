// The value popup's rules without a window: the controls it lays over an
// element for each block type and parameter, and what its closing step
// checks and writes into the block.
#include <gtest/gtest.h>

#include <memory>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "blocks/BlockTime.h"
#include "image/ImageBlockFields.h"
#include "messagetext/ValuePopupRules.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Afx.h"
#include "res/ResourceScripts.h"
#include "support/table/Rows.h"

namespace {

using namespace imagefields;

// A cell is 24 wide and 36 high. The expected rectangles are worked out from these two numbers and
// fixed pixel offsets, so a bottom of 4 * kCellH - 53 stands for 91.
constexpr int kCellW = 24, kCellH = 36;

// Owns one block at a time. A test makes it with Block(), sets its fields, then hands Target() to
// BuildValuePopupLayout to look at the controls, or to ApplyValuePopupEntry with an entry to look
// at what was written.
class ValuePopupRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    // One string stands for all the scripts: if it is empty they are loaded, up to the null
    // pointer that ends the array. If the process has loaded them already, the load is skipped.
    if (AfxLoadString(IDS_ENTER_INTEGER_BETWEEN).IsEmpty())
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  }
  // Destroys the block of the previous call, so a pointer kept from that call dangles. The loops
  // over cases rely on this to start each case with a fresh block.
  CBlockObj* Block(int nType) {
    m_block.reset(CreateBlockByType(nType));
    return m_block.get();
  }
  // Borrows m_block, so Block() has to run first. The width counts cells, not pixels: 7 with cw 24
  // is an element 168 pixels wide.
  ValuePopupTarget Target(int nParam, int nWidth, int nKind = 0, BYTE bySeries = 0x52) const {
    ValuePopupTarget t;
    t.pBlock = m_block.get();
    t.nParam = nParam;
    t.nKind = nKind;
    t.nWidth = nWidth;
    t.cw = kCellW;
    t.h = kCellH;
    t.bySeries = bySeries;
    return t;
  }
  // Fills the texts and the list choice, where -1 means no item. The check boxes and the decimal
  // value keep their defaults, so tests that need them set abCheck or dDecimal themselves.
  static ValuePopupEntry Entry(const char16_t* value, const char16_t* minor = u"", int nSel = -1) {
    ValuePopupEntry e;
    e.strValue = value;
    e.strMinor = minor;
    e.nComboSel = nSel;
    return e;
  }
  static RECT Cell(int k) { return RECT{k * kCellW, 0, (k + 1) * kCellW, kCellH}; }
  // Trims a cell to the part its edit takes: Cell(2) is {48, 0, 72, 36} and becomes {48, 7, 72,
  // 32}.
  static RECT EditOn(RECT r) { return RECT{r.left, r.top + 7, r.right, r.bottom - 4}; }
  std::unique_ptr<CBlockObj> m_block;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Keeps the order of the controls, so comparing the result checks order as well as presence. After
// an ASSERT_EQ on it, a test can index l.controls without running past the end.
std::vector<UINT> Ids(const ValuePopupLayout& l) {
  std::vector<UINT> ids;
  for (const ValuePopupControl& c : l.controls) ids.push_back(c.nId);
  return ids;
}

TEST_F(ValuePopupRules, TimerTimeFieldLiesOverTheCellsWithTheSlotsValues) {
  CBlockObj* b = Block(402);
  Par2(*b) = 12, Par2Sub(*b) = 34, TimeBase2(*b) = 1;
  // Slot 1 gets another number, so a layout that read the wrong slot would show 5 instead of 12.
  Par1(*b) = 5;
  const ValuePopupLayout l = BuildValuePopupLayout(Target(7, 7));  // 7: off time, slot 2
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550, 1552, 1549, 1551, 1548}));
  const ValuePopupControl& e1 = l.controls[0];
  EXPECT_EQ(e1.nKind, VPC_TEXT_EDIT);
  EXPECT_TRUE(SameRect(e1.rect, EditOn(Cell(0))));
  EXPECT_EQ(e1.dwStyle & (ES_NUMBER | WS_GROUP | ES_RIGHT | WS_BORDER), ES_NUMBER | WS_GROUP | ES_RIGHT | WS_BORDER);
  EXPECT_EQ(e1.nTextLimit, 2);  // "99", the timer's largest value
  const ValuePopupControl& s1 = l.controls[1];
  EXPECT_TRUE(SameRect(s1.rect, Cell(1)));
  EXPECT_EQ(s1.nBuddy, 1550u);
  EXPECT_EQ(s1.nMin, 0);
  EXPECT_EQ(s1.nMax, 99);
  // The number to show travels on the up-down, not on its edit, and nBuddy names that edit by its
  // id.
  EXPECT_EQ(s1.strText, CString(u"12"));
  EXPECT_TRUE(SameRect(l.controls[2].rect, EditOn(Cell(2))));
  EXPECT_EQ(l.controls[3].strText, CString(u"34"));
  const ValuePopupControl& combo = l.controls[4];
  EXPECT_EQ(combo.items, (std::vector<CString>{u"h", u"m", u"s"}));
  EXPECT_EQ(combo.nSel, 1);
  // In pixels {96, 7, 144, 91}: cells 4 and 5, reaching far below the 36-pixel element, because
  // the rectangle of a combo box includes its dropped list.
  EXPECT_TRUE(SameRect(combo.rect, (RECT{4 * kCellW, 7, 6 * kCellW, 4 * kCellH - 53})));
  EXPECT_EQ(combo.nItemHeight, kCellH - 15);
  // Another parameter of the timer shows zeros and the first unit.
  const ValuePopupLayout other = BuildValuePopupLayout(Target(50, 7));
  ASSERT_EQ(other.controls.size(), 5u);
  // Parameter 50 belongs to neither slot, so the stored 12, 34 and unit 1 must not show up.
  EXPECT_EQ(other.controls[1].strText, CString(u"0"));
  EXPECT_EQ(other.controls[4].nSel, 0);
}

TEST_F(ValuePopupRules, TimerSecondNumberOf60IsRefusedForHoursAndMinutesOnly) {
  struct Case {
    int nUnit;
    const char16_t* pszSecond;
    bool bRefused;
  } cases[] = {{0, u"60", true}, {1, u"60", true}, {1, u"59", false}, {2, u"60", false}, {2, u"99", false}};
  for (const Case& c : cases) {
    CBlockObj* b = Block(400);
    // The block starts with unit 1 in every case, yet 60 is taken when the entry chooses unit 2.
    // The check therefore goes by the unit in the entry, not by the stored one.
    Par1(*b) = 1, Par1Sub(*b) = 2, TimeBase1(*b) = 1;
    b->m_nValueTextState = 0;
    const ValuePopupResult r = ApplyValuePopupEntry(Target(4, 7), Entry(u"7", c.pszSecond, c.nUnit));
    SCOPED_TRACE(testing::Message() << c.nUnit << " " << CString(c.pszSecond).ToUtf8());
    EXPECT_EQ(r.bRefused != FALSE, c.bRefused);
    if (c.bRefused) {
      // A refusal writes nothing, not even the first number, although 7 is in range by itself.
      EXPECT_EQ(r.strMessage, CString(u"Please enter an integer between 0 and 59"));
      EXPECT_EQ(Par1(*b), 1);
      EXPECT_EQ(Par1Sub(*b), 2);
      EXPECT_EQ(b->m_nValueTextState, 0);
    } else {
      EXPECT_EQ(Par1(*b), 7);
      EXPECT_EQ(Par1Sub(*b), ReadPopupNumber(c.pszSecond));
      EXPECT_EQ(TimeBase1(*b), c.nUnit);
      // Writing a changed value marks the block with -2; the loop had set the state to 0.
      EXPECT_EQ(b->m_nValueTextState, -2);
    }
  }
}

TEST_F(ValuePopupRules, TimerSlotFollowsTheParameterAndAnUnchangedEntryLeavesTheStateAlone) {
  // nSlot 1 stands for Par1 with Par1Sub and 2 for Par2 with Par2Sub. Which one a parameter
  // reaches is checked by giving both slots the same start values and looking for the 9 and 8.
  struct Case {
    int nType, nParam, nSlot;  // 0: nothing written
  } cases[] = {{409, 41, 2}, {409, 14, 1}, {409, 12, 0}, {405, 39, 2}, {407, 10, 1}, {408, 5, 2}, {404, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nType << "/" << c.nParam);
    CBlockObj* b = Block(c.nType);
    Par1(*b) = Par2(*b) = 1, Par1Sub(*b) = Par2Sub(*b) = 1, TimeBase1(*b) = TimeBase2(*b) = 2;
    ApplyValuePopupEntry(Target(c.nParam, 7), Entry(u"9", u"8", 2));
    EXPECT_EQ(Par1(*b), c.nSlot == 1 ? 9 : 1);
    EXPECT_EQ(Par2(*b), c.nSlot == 2 ? 9 : 1);
    EXPECT_EQ(Par2Sub(*b), c.nSlot == 2 ? 8 : 1);
  }
  CBlockObj* b = Block(400);
  Par1(*b) = 3, Par1Sub(*b) = 4, TimeBase1(*b) = 2;
  // The entry repeats the stored 3, 4 and unit 2, so nothing changes. A state of 4 would be lost
  // if the mark were set regardless.
  b->m_nValueTextState = 4;
  EXPECT_FALSE(ApplyValuePopupEntry(Target(4, 7), Entry(u"3", u"4", 2)).bRefused);
  EXPECT_EQ(b->m_nValueTextState, 4);
}

TEST_F(ValuePopupRules, YearlyTimerDatesAreCheckedAgainstTheMonth) {
  // The month has to lie in 1 to 12 and the day within that month. The entry has no year, so
  // February takes 29: 2/29 passes, and 2/30 is refused with 29 as the bound. An empty month reads
  // as 0 and falls below 1.
  struct Case {
    const char16_t *pszMonth, *pszDay;
    const char16_t* pszMessage;  // nullptr: taken
  } cases[] = {
      {u"2", u"29", nullptr},
      {u"2", u"30", u"Enter an Integer between 1 and 29."},
      {u"2", u"31", u"Enter an Integer between 1 and 29."},
      {u"4", u"31", u"Enter an Integer between 1 and 30."},
      {u"5", u"31", nullptr},
      {u"13", u"1", u"Enter an Integer between 1 and 12."},
      {u"", u"1", u"Enter an Integer between 1 and 12."},
      {u"1", u"32", u"Enter an Integer between 1 and 31."},
      {u"1", u"0", u"Enter an Integer between 1 and 31."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.pszMonth).ToUtf8() + "/" + CString(c.pszDay).ToUtf8());
    CBlockObj* b = Block(411);
    // Parameter 36 edits the pair Par2 and Par2Sub. The other pair gets 3 and 3, so a write to the
    // wrong date would show.
    Par2(*b) = 1, Par2Sub(*b) = 1;
    Par1(*b) = 3, Par1Sub(*b) = 3;
    const ValuePopupResult r = ApplyValuePopupEntry(Target(36, 5), Entry(c.pszMonth, c.pszDay));
    if (c.pszMessage) {
      EXPECT_TRUE(r.bRefused);
      EXPECT_EQ(r.strMessage, CString(c.pszMessage));
      EXPECT_EQ(Par2(*b), 1);
      EXPECT_EQ(Par2Sub(*b), 1);
    } else {
      EXPECT_FALSE(r.bRefused);
      EXPECT_EQ(Par2(*b), ReadPopupNumber(c.pszMonth));
      EXPECT_EQ(Par2Sub(*b), ReadPopupNumber(c.pszDay));
    }
    EXPECT_EQ(Par1(*b), 3);  // the on date is not touched
    EXPECT_EQ(Par1Sub(*b), 3);
  }
  // The layout: month and day with their ranges, from the on date.
  CBlockObj* b = Block(411);
  // Parameter 35 reads this pair: Par1 is the month and Par1Sub the day.
  Par1(*b) = 7, Par1Sub(*b) = 14;
  const ValuePopupLayout l = BuildValuePopupLayout(Target(35, 5));
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1068, 1072, 1069, 1073}));
  EXPECT_EQ(l.controls[1].nMin, 1);
  EXPECT_EQ(l.controls[1].nMax, 12);
  EXPECT_EQ(l.controls[1].strText, CString(u"7"));
  EXPECT_EQ(l.controls[3].nMax, 31);
  EXPECT_EQ(l.controls[3].strText, CString(u"14"));
}

TEST_F(ValuePopupRules, WeeklyTimerDaysMapMondayFirstOntoTheCamOfTheElement) {
  auto* t = dynamic_cast<CBlockTime*>(Block(410));
  ASSERT_NE(t, nullptr);
  // The first index is the cam less one, the second the day counted from Sunday as 0.
  t->m_nCamDays[1][0] = 1;  // Sunday of cam 2
  t->m_nCamDays[1][1] = 1;  // Monday of cam 2
  const ValuePopupLayout l = BuildValuePopupLayout(Target(44, 7, 3));  // kind 3: cam 2
  // Seven letters come first and seven check boxes after them, so controls[0] to controls[6] are
  // the letters.
  ASSERT_EQ(l.controls.size(), 14u);
  EXPECT_EQ(l.controls[0].strText, CString(u"M"));
  EXPECT_EQ(l.controls[6].strText, CString(u"S"));
  EXPECT_EQ(l.controls[0].nId, 112u);
  EXPECT_EQ(l.controls[0].rect.bottom, kCellH - 15);
  // The boxes run from Monday, 1049, to Sunday, 1055, while the block counts from Sunday. Box i
  // goes with day (i + 1) % 7: box 0 is day 1, and box 6 is day 7 % 7 = 0.
  const ValuePopupControl* mon = l.Find(1049);
  const ValuePopupControl* sun = l.Find(1055);
  ASSERT_TRUE(mon && sun);
  EXPECT_EQ(mon->nCheck, 1);
  EXPECT_EQ(sun->nCheck, 1);
  EXPECT_EQ(l.Find(1050)->nCheck, 0);
  EXPECT_TRUE(SameRect(mon->rect, (RECT{3, 17, kCellW - 3, kCellH})));
  EXPECT_TRUE(mon->dwStyle & WS_GROUP);
  // The first box opens the group. With WS_GROUP on the second as well, that one would begin a
  // group of its own.
  EXPECT_FALSE(l.Find(1050)->dwStyle & WS_GROUP);

  ValuePopupEntry e;
  // Monday's box stays at its default, and Monday's stored 1 is expected to become 0 below. The
  // entry replaces the stored days instead of adding to them.
  e.abCheck[1] = TRUE;  // Tuesday
  e.abCheck[6] = FALSE;  // Sunday off
  EXPECT_FALSE(ApplyValuePopupEntry(Target(44, 7, 3), e).bRefused);
  EXPECT_EQ(t->m_nCamDays[1][0], 0);
  EXPECT_EQ(t->m_nCamDays[1][1], 0);
  EXPECT_EQ(t->m_nCamDays[1][2], 1);
  EXPECT_EQ(t->m_nCamDays[0][2], 0);
}

TEST_F(ValuePopupRules, WeeklyTimerDisabledTimeIsStoredUncheckedAndAClearBoxChecksIt) {
  auto* t = dynamic_cast<CBlockTime*>(Block(410));
  ASSERT_NE(t, nullptr);
  // Index 2 is cam 3, and the two numbers are its hour and minute, 6:30.
  t->m_nCamOff[2][0] = 6, t->m_nCamOff[2][1] = 30;
  t->m_bCamOffDisabled[2] = 1;
  // Off time of cam 3 (kind 8): the box set, the fields disabled.
  const ValuePopupLayout l = BuildValuePopupLayout(Target(49, 5, 8));
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1049, 1550, 1552, 1549, 1551}));
  EXPECT_EQ(l.controls[0].nCheck, 1);
  EXPECT_TRUE(SameRect(l.controls[0].rect, (RECT{2, 11, kCellW - 2, kCellH - 8})));
  EXPECT_FALSE(l.controls[1].dwStyle & WS_GROUP);
  // Disabled fields are still filled from the block, as the checks for 6 and 30 show.
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(l.controls[i].bDisabled);
  EXPECT_EQ(l.controls[2].strText, CString(u"6"));
  EXPECT_EQ(l.controls[4].strText, CString(u"30"));

  // Neither 24 nor 75 fits a time of day. With the box set the ranges are not applied, and both
  // are stored as typed.
  ValuePopupEntry e = Entry(u"24", u"75");
  e.abCheck[0] = TRUE;
  EXPECT_FALSE(ApplyValuePopupEntry(Target(49, 5, 8), e).bRefused);
  EXPECT_EQ(t->m_nCamOff[2][0], 24);
  EXPECT_EQ(t->m_nCamOff[2][1], 75);
  EXPECT_EQ(t->m_bCamOffDisabled[2], 1);

  e.abCheck[0] = FALSE;
  // Entry() leaves the box at its default, which counts as clear, so the ranges apply: 24 fails as
  // the hour here, and 60 as the minute in the next call.
  ValuePopupResult r = ApplyValuePopupEntry(Target(49, 5, 8), Entry(u"24", u"10"));
  EXPECT_EQ(r.strMessage, CString(u"Please enter an integer between 0 and 23"));
  r = ApplyValuePopupEntry(Target(49, 5, 8), Entry(u"23", u"60"));
  EXPECT_EQ(r.strMessage, CString(u"Please enter an integer between 0 and 59"));
  EXPECT_EQ(t->m_bCamOffDisabled[2], 1);  // nothing written
  // 23:59 is the last time the ranges allow. Taking it also clears the disabled flag, because the
  // box is clear.
  r = ApplyValuePopupEntry(Target(49, 5, 8), Entry(u"23", u"59"));
  EXPECT_FALSE(r.bRefused);
  EXPECT_EQ(t->m_bCamOffDisabled[2], 0);
  EXPECT_EQ(t->m_nCamOff[2][0], 23);
  // The on time of the same cam is another field.
  EXPECT_EQ(t->m_nCamOn[2][0], 0);
}

TEST_F(ValuePopupRules, AverageValueSampleCountIsBoundByTheSamplingTime) {
  // nBase and nTime are the stored unit and sampling time, and they set the largest count. The
  // rows fit 100 per step in unit 3, 2 * 100 = 200, and 6000 in unit 2, 2 * 6000 = 12000. With
  // nTime 6 the product is 36000, which is held at 32767, the limit the rows for units 0 and 1
  // show too.
  struct Case {
    int nBase, nTime;
    const char16_t* pszCount;
    const char16_t* pszMessage;
  } cases[] = {
      {2, 2, u"12001", u"Please enter an integer between 1 and 12000"},
      {2, 2, u"12000", nullptr},
      {2, 6, u"32767", nullptr},
      {2, 6, u"32768", u"Please enter an integer between 1 and 32767"},
      {0, 2, u"32767", nullptr},
      {1, 2, u"32768", u"Please enter an integer between 1 and 32767"},
      {3, 2, u"201", u"Please enter an integer between 1 and 200"},
      {0, 2, u"0", u"Please enter an integer between 1 and 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nBase << " " << c.nTime << " " << CString(c.pszCount).ToUtf8());
    CBlockObj* b = Block(822);
    TimeBase1(*b) = c.nBase, Par1(*b) = c.nTime, Par1Sub(*b) = 5;
    b->m_nValueTextState = 0;
    const ValuePopupResult r = ApplyValuePopupEntry(Target(92, 6), Entry(c.pszCount));
    if (c.pszMessage) {
      EXPECT_EQ(r.strMessage, CString(c.pszMessage));
      EXPECT_EQ(Par1Sub(*b), 5);
    } else {
      EXPECT_FALSE(r.bRefused);
      EXPECT_EQ(Par1Sub(*b), ReadPopupNumber(c.pszCount));
      EXPECT_EQ(b->m_nValueTextState, -2);
    }
  }
  // The sampling time checks against the unit chosen in the popup.
  CBlockObj* b = Block(822);
  // For the sampling time the list index in the entry sets the limit: 23 for unit 1 and 365 for
  // unit 0, while unit 3 takes 59.
  EXPECT_EQ(ApplyValuePopupEntry(Target(91, 6), Entry(u"24", u"", 1)).strMessage,
            CString(u"Please enter an integer between 1 and 23"));
  EXPECT_EQ(ApplyValuePopupEntry(Target(91, 6), Entry(u"366", u"", 0)).strMessage,
            CString(u"Please enter an integer between 1 and 365"));
  EXPECT_FALSE(ApplyValuePopupEntry(Target(91, 6), Entry(u"59", u"", 3)).bRefused);
  EXPECT_EQ(Par1(*b), 59);
  EXPECT_EQ(TimeBase1(*b), 3);
  // Its layout: edit, up-down and unit list over one and a half cells each.
  const ValuePopupLayout l = BuildValuePopupLayout(Target(91, 6));
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550, 1552, 1548}));
  // With 24-pixel cells the edit ends at 36, the up-down begins there, and the list runs from 60
  // to 60 + 84 = 144, the end of the sixth cell.
  EXPECT_EQ(l.controls[0].rect.right, kCellW * 3 / 2);
  EXPECT_EQ(l.controls[1].rect.left, kCellW * 3 / 2);
  EXPECT_EQ(l.controls[2].rect.left, kCellW * 5 / 2);
  EXPECT_EQ(l.controls[2].rect.right, kCellW * 5 / 2 + kCellW * 7 / 2);
  EXPECT_EQ(l.controls[2].items.size(), 4u);
}

TEST_F(ValuePopupRules, WordMaskIsReadAsHexadecimal) {
  // Accepted values run from 0 to 0xFFFF, which leaves -1 free to mark a refusal. "1F" is 1 * 16 +
  // 15 = 31 with a capital or a small letter. An empty text counts as 0 and is not refused, but a
  // blank inside or a sign is.
  struct Case {
    const char16_t* pszText;
    int nWritten;  // -1: refused
  } cases[] = {{u"1F", 31}, {u"1f", 31}, {u"", 0}, {u"FFFF", 0xFFFF}, {u"G", -1}, {u"1 2", -1}, {u"-1", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.pszText).ToUtf8());
    CBlockObj* b = Block(841);
    Par1(*b) = 7;
    const ValuePopupResult r = ApplyValuePopupEntry(Target(120, 7), Entry(c.pszText));
    if (c.nWritten < 0) {
      // The comparison is exact, so the two blanks after "number" count.
      EXPECT_EQ(r.strMessage, CString(u"Please enter an Hexadecimal number  between 0x0000 and 0xFFFF"));
      EXPECT_EQ(Par1(*b), 7);
    } else {
      EXPECT_FALSE(r.bRefused);
      EXPECT_EQ(Par1(*b), c.nWritten);
    }
  }
  CBlockObj* b = Block(838);
  Par1(*b) = 0xABC;
  const ValuePopupLayout l = BuildValuePopupLayout(Target(120, 7));
  ASSERT_EQ(l.controls.size(), 1u);  // no up-down
  EXPECT_EQ(l.controls[0].strText, CString(u"ABC"));
  EXPECT_TRUE(l.controls[0].dwStyle & ES_UPPERCASE);
  // ES_NUMBER would keep the letters A to F from being typed.
  EXPECT_FALSE(l.controls[0].dwStyle & ES_NUMBER);
  EXPECT_EQ(l.controls[0].nTextLimit, 4);
  EXPECT_TRUE(SameRect(l.controls[0].rect, EditOn(RECT{0, 0, 6 * kCellW, kCellH})));
}

TEST_F(ValuePopupRules, NumberFieldsCheckTheirRangesAndWriteTheirField) {
  // The range hangs on the block type as well as the parameter: 122 takes -32767 to 32767 without
  // 0 on type 862, but 1 to 32767 on type 846. pField names the member a row writes, so one loop
  // can check different members.
  struct Case {
    int nType, nParam;
    const char16_t* pszValue;
    const char16_t* pszMessage;  // nullptr: taken
    int CBlockObj::*pField;
  } cases[] = {
      {848, 140, u"-999999", nullptr, &CBlockObj::m_nStartValue},
      {848, 140, u"1000000", u"Please enter an integer between -999999 and 999999", &CBlockObj::m_nStartValue},
      {848, 141, u"12", nullptr, &CBlockObj::m_nTime1High},
      {848, 142, u"-13", nullptr, &CBlockObj::m_nTime2High},
      {862, 122, u"0", u"Please enter an integer between -32767 and 32767 and <> 0", &CBlockObj::m_nTime1High},
      {862, 122, u"-32768", u"Please enter an integer between -32767 and 32767 and <> 0", &CBlockObj::m_nTime1High},
      {862, 122, u"-32767", nullptr, &CBlockObj::m_nTime1High},
      {834, 118, u"16", u"Please enter an integer between 1 and 15", &CBlockObj::m_nTime1High},
      {834, 118, u"15", nullptr, &CBlockObj::m_nTime1High},
      {854, 124, u"0", nullptr, &CBlockObj::m_nTime1High},
      {854, 124, u"16", u"Please enter an integer between 0 and 15", &CBlockObj::m_nTime1High},
      {846, 122, u"32768", u"Please enter an integer between 1 and 32767", &CBlockObj::m_nTime1High},
      {844, 121, u"33", u"Please enter an integer between 1 and 32", &CBlockObj::m_nTime2High},
      {844, 121, u"32", nullptr, &CBlockObj::m_nTime2High},
      {849, 127, u"99999999", nullptr, &CBlockObj::m_nTime3High},
      {852, 138, u"100000000", u"Please enter an integer between 0 and 99999999", &CBlockObj::m_nTime2High},
      {815, 74, u"-32768", nullptr, &CBlockObj::m_nTime4High},
      {816, 85, u"32768", u"Please enter an integer between -32768 and 32767", &CBlockObj::m_nTime2High},
      {800, 64, u"123", nullptr, &CBlockObj::m_nStartValue},
      {802, 38, u"77", nullptr, &CBlockObj::m_nTime1Low},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(testing::Message() << c.nType << "/" << c.nParam << " " << CString(c.pszValue).ToUtf8());
    CBlockObj* b = Block(c.nType);
    // A failed ASSERT returns from the lambda, so it ends this row and not the whole test
    // function.
    ASSERT_NE(b, nullptr);
    // No accepted row enters 5, so a 5 left behind means that nothing was written.
    b->*c.pField = 5;
    const ValuePopupResult r = ApplyValuePopupEntry(Target(c.nParam, 7), Entry(c.pszValue));
    if (c.pszMessage) {
      EXPECT_EQ(r.strMessage, CString(c.pszMessage));
      EXPECT_EQ(b->*c.pField, 5);
    } else {
      EXPECT_FALSE(r.bRefused);
      EXPECT_EQ(b->*c.pField, ReadPopupNumber(c.pszValue));
    }
  });
}

TEST_F(ValuePopupRules, CounterValuesAndThresholdsMarkTheBlock) {
  CBlockObj* b = Block(848);
  b->m_dValue = 3;
  // Parameter 144 edits the current value, which is a double, and the result reports this through
  // bShowCurrentValue.
  ValuePopupResult r = ApplyValuePopupEntry(Target(144, 7), Entry(u"-25"));
  EXPECT_DOUBLE_EQ(b->m_dValue, -25.0);
  EXPECT_TRUE(r.bShowCurrentValue);
  b = Block(800);
  b->m_nValueTextState = 0;
  ApplyValuePopupEntry(Target(16, 6), Entry(u"42"));
  EXPECT_DOUBLE_EQ(b->m_dValue, 42.0);
  EXPECT_EQ(b->m_nValueTextState, -2);
  // Set back to 0, or the -2 from the call before would hide whether the threshold sets the mark.
  b->m_nValueTextState = 0;
  ApplyValuePopupEntry(Target(17, 6), Entry(u"9"));  // a threshold of the counter: no mark
  EXPECT_EQ(Par1(*b), 9);
  EXPECT_EQ(b->m_nValueTextState, 0);

  auto* a = dynamic_cast<CBlockAnalog*>(Block(803));
  ASSERT_NE(a, nullptr);
  a->m_nValueTextState = 0;
  r = ApplyValuePopupEntry(Target(24, 7), Entry(u"-20001"));
  EXPECT_EQ(r.strMessage, CString(u"Please enter an integer between -20000 and 20000"));
  ApplyValuePopupEntry(Target(25, 7), Entry(u"-150"));
  EXPECT_EQ(ParamB(*a), -150);
  EXPECT_EQ(a->m_nValueTextState, -2);
  // The analog threshold field: an integer edit with the block's range and whole digits.
  ParamA(*a) = -40;
  const ValuePopupLayout l = BuildValuePopupLayout(Target(68, 7));
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550, 1552}));
  EXPECT_EQ(l.controls[0].nKind, VPC_INT_EDIT);
  // The size is given in whole digits and not as a text limit: -20000 has five digits but six
  // characters.
  EXPECT_EQ(l.controls[0].nWholeDigits, 5);
  EXPECT_TRUE(l.controls[0].bAutoDecimal);
  EXPECT_EQ(l.controls[0].nTextLimit, 0);
  EXPECT_EQ(l.controls[1].nMin, -20000);
  EXPECT_EQ(l.controls[1].strText, CString(u"-40"));
  // The up-down at the end has no width.
  EXPECT_EQ(l.controls[1].rect.left, 6 * kCellW);
  EXPECT_EQ(l.controls[1].rect.right, 6 * kCellW);
}

TEST_F(ValuePopupRules, HighSpeedCounterLayoutFollowsTheSeries) {
  CBlockObj* b = Block(801);
  // Building the layout also writes to the block: it puts m_nMaxValue at 9999. The 50 set here,
  // and again before the second layout, makes that write visible.
  b->m_nMaxValue = 50;
  Par1(*b) = 1234, Par1Sub(*b) = 45;
  ValuePopupLayout l = BuildValuePopupLayout(Target(19, 5, 0, 0x50));
  EXPECT_EQ(b->m_nMaxValue, 9999);
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550, 1552}));
  EXPECT_EQ(l.controls[0].nTextLimit, 4);
  EXPECT_EQ(l.controls[1].nMax, 9999);
  EXPECT_EQ(l.controls[1].strText, CString(u"1234"));

  b->m_nMaxValue = 50;
  l = BuildValuePopupLayout(Target(65, 8, 0, 0x51));
  EXPECT_EQ(b->m_nMaxValue, 9999);
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550, 1552, 1549, 1551, 1548}));
  // The hours edit starts one cell left of the element, at -24, and ends at 48, so it is three
  // cells wide.
  EXPECT_TRUE(SameRect(l.controls[0].rect, (RECT{-kCellW, 7, 2 * kCellW, kCellH - 4})));
  EXPECT_EQ(l.controls[3].nMax, 59);
  EXPECT_EQ(l.controls[3].strText, CString(u"45"));
  EXPECT_EQ(l.controls[4].items, (std::vector<CString>{u"h"}));
  // Newer series: minutes of 60 refused; the combo is not read.
  EXPECT_EQ(ApplyValuePopupEntry(Target(65, 8, 0, 0x51), Entry(u"10", u"60", 0)).strMessage,
            CString(u"Please enter an integer between 0 and 59"));
  TimeBase1(*b) = 0;
  // The -1 would end up in TimeBase1 if the list were read; the unit has to stay 0.
  EXPECT_FALSE(ApplyValuePopupEntry(Target(65, 8, 0, 0x51), Entry(u"10", u"59", -1)).bRefused);
  EXPECT_EQ(Par1(*b), 10);
  EXPECT_EQ(Par1Sub(*b), 59);
  EXPECT_EQ(TimeBase1(*b), 0);
}

TEST_F(ValuePopupRules, DecimalValuesAndChoices) {
  CBlockObj* b = Block(865);
  ParValue(*b) = 1.5;
  const ValuePopupLayout l = BuildValuePopupLayout(Target(123, 9));
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550, 1290}));
  EXPECT_EQ(l.controls[0].nKind, VPC_DECIMAL_EDIT);
  // UDS_SETBUDDYINT makes an up-down write whole numbers into its edit, which would drop the
  // decimals of "1.50".
  EXPECT_FALSE(l.controls[1].dwStyle & UDS_SETBUDDYINT);
  EXPECT_EQ(l.controls[1].strText, CString(u"1.50"));
  EXPECT_EQ(l.controls[1].nMin, b->m_nMinValue);
  ValuePopupEntry e;
  // A decimal field is taken from dDecimal, with strValue left empty. 10000.5 is past the bound by
  // a half, so the fraction counts in the check.
  e.dDecimal = 10000.5;
  EXPECT_EQ(ApplyValuePopupEntry(Target(123, 9), e).strMessage, CString(u"Please enter an number between -10000 and 10000"));
  EXPECT_DOUBLE_EQ(ParValue(*b), 1.5);
  e.dDecimal = -12.25;
  ApplyValuePopupEntry(Target(123, 9), e);
  EXPECT_DOUBLE_EQ(ParValue(*b), -12.25);

  // The list index is the stored value: a preset 1 has to select the second item, and choosing
  // item 0 has to write 0 through pField.
  struct Choice {
    int nType, nParam;
    std::vector<CString> items;
    int CBlockObj::*pField;
  } choices[] = {
      {864, 122, {u"e", u"2", u"10"}, &CBlockObj::m_nTime1Base},
      {871, 89, {u"0", u"1", u"2", u"3", u"4", u"5"}, &CBlockObj::m_nTime1Base},
      {845, 95, {u"Maximum", u"Minimum", u"Average"}, &CBlockObj::m_nTime1High},
      {848, 130, {u"I0&I1", u"I2&I3"}, &CBlockObj::m_nTime3High},
  };
  ForEachRow(choices, [&](const Choice& c) {
    SCOPED_TRACE(testing::Message() << c.nType);
    CBlockObj* p = Block(c.nType);
    p->*c.pField = 1;
    const ValuePopupLayout lc = BuildValuePopupLayout(Target(c.nParam, 7));
    ASSERT_EQ(Ids(lc), (std::vector<UINT>{1548}));
    EXPECT_EQ(lc.controls[0].items, c.items);
    EXPECT_EQ(lc.controls[0].nSel, 1);
    EXPECT_TRUE(SameRect(lc.controls[0].rect, (RECT{0, 7, 7 * kCellW, 8 * kCellH - 113})));
    ApplyValuePopupEntry(Target(c.nParam, 7), Entry(u"", u"", 0));
    EXPECT_EQ(p->*c.pField, 0);
  });
}

TEST_F(ValuePopupRules, EditTextsThatAreNoNumberReadZero) {
  // A text counts as a whole or not at all: "1a" gives 0, not 1, though blanks around a number are
  // ignored. Beyond the range of int the result is 0 and not the nearest bound, so a caller can't
  // tell 2147483648 from a typed 0.
  struct Case {
    const char16_t* pszText;
    int n;
  } cases[] = {{u"12", 12}, {u"-5", -5}, {u" 7 ", 7}, {u"", 0}, {u"-", 0}, {u"abc", 0}, {u"1a", 0},
               {u"2147483647", 2147483647}, {u"-2147483648", INT_MIN}, {u"2147483648", 0}, {u"99999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(ReadPopupNumber(c.pszText), c.n) << CString(c.pszText).ToUtf8();
  // A plain field shows its value as unsigned; an up-down's edit is signed when its range is.
  CBlockObj* b = Block(850);
  Par2(*b) = 1234567;
  const ValuePopupLayout l = BuildValuePopupLayout(Target(126, 8));
  ASSERT_EQ(Ids(l), (std::vector<UINT>{1550}));
  // There is no up-down here, so the edit itself carries the text.
  EXPECT_EQ(l.controls[0].strText, CString(u"1234567"));
  // No controls for types the popup does not edit.
  Block(811);
  EXPECT_TRUE(BuildValuePopupLayout(Target(33, 3)).controls.empty());
}

}  // namespace
