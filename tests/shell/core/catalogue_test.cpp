/*
 * Pins the values that the rest of the shell looks up: the series behind a model word, block
 * section titles, the block lists of the toolbox, single bits and the default port settings.
 * Titles and toolbox lists are held in globals, so the tests that read them run the matching Init
 * function first and do not rely on another test having done so. Each Init is called twice,
 * because a repeat must leave the counts as they were.
 */
#include <gtest/gtest.h>

#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"
#include "support/table/Rows.h"

TEST(GetSeriesInfo, KnownSeries) {
  struct Case {
    WORD model;
    const char16_t* text;
    WORD firmware;
    int index;
  };
  // The index alone does not identify a series: 0x5188 and 0x1100 both give 1 and differ only in
  // text and firmware word.
  const Case cases[] = {
      {0x5188, u"QLX Series C1.XX", 0xC100, 1}, {0x1100, u"Not QLX Series", 0xB100, 1},
      {0x1188, u"Not QLX Series", 0xB100, 1},   {0x21FF, u"Not QLX Series", 0xB100, 3},
      {0x5200, u"Not QLX Series", 0xC100, 7},   {0x6101, u"Not QLX Series", 0xC100, 9},
  };
  for (const Case& c : cases) {
    CString text;
    WORD fw = 0;
    EXPECT_EQ(GetSeriesInfo(c.model, text, fw), c.index) << std::hex << c.model;
    EXPECT_EQ(text, c.text) << std::hex << c.model;
    EXPECT_EQ(fw, c.firmware) << std::hex << c.model;
  }
}

TEST(GetSeriesInfo, UnknownSeriesLeavesOutputsUntouched) {
  for (WORD model : {WORD(0x3188), WORD(0x0000), WORD(0x5088), WORD(0x62FF), WORD(0xFFFF)}) {
    // The outputs start with recognisable values, so a failed lookup that cleared them would be
    // caught as well as one that filled them.
    CString text(u"keep");
    WORD fw = 0x1234;
    EXPECT_EQ(GetSeriesInfo(model, text, fw), -1) << std::hex << model;
    EXPECT_EQ(text, u"keep");
    EXPECT_EQ(fw, 0x1234);
  }
}

TEST(HardwareCode, StartsAtTheDefaultNewerModel) {
  // Reads the global as it stands, so this holds only while nothing run earlier in the same
  // process has assigned it.
  EXPECT_EQ(g_wHardwareCode, 0x5188);
  EXPECT_TRUE(IsNewerSeries(0x5100));
  EXPECT_FALSE(IsNewerSeries(0x50FF));
}

TEST(BlockSectionTitles, FilledOnceWithTheirTexts) {
  InitBlockSectionTitles();
  InitBlockSectionTitles();  // refilling does not duplicate
  EXPECT_EQ(g_mapBlockSectionTitles.GetCount(), 77);
  EXPECT_EQ(g_mapBlockSectionTitles.GetHashTableSize(), 91u);
  EXPECT_EQ(GetBlockSectionTitle(810), u"[Message texts]");
  EXPECT_EQ(GetBlockSectionTitle(847), u"[MEM]");
  EXPECT_EQ(GetBlockSectionTitle(400), u"[On Delay]");
  EXPECT_EQ(GetBlockSectionTitle(879), u"[Quadratic equation]");
  // Ids without a title answer with empty text, even those lying between titled ones, such as 811
  // to 814 between 810 and 847.
  for (int noTitle : {300, 307, 600, 700, 808, 809, 811, 812, 813, 814, 824, 830, 831, 900, 911, 951})
    EXPECT_EQ(GetBlockSectionTitle(noTitle), u"") << noTitle;
}

TEST(ToolboxCategories, ListsInPageOrder) {
  InitToolboxCategories();
  InitToolboxCategories();
  struct Case {
    const CUIntArray* arr;
    int count;
    UINT first;
    UINT last;
  };
  // Lists follow page order, not numeric order, so the last entry need not be the largest:
  // g_arrToolboxSpecial ends at 814 yet holds 823.
  const Case cases[] = {
      {&g_arrToolboxGates, 8, 300, 307},         {&g_arrToolboxTimers, 14, 400, 413},
      {&g_arrToolboxLadder, 6, 700, 705},        {&g_arrToolboxIo, 10, 600, 610},
      {&g_arrToolboxIoKeys, 11, 600, 610},       {&g_arrToolboxSpecialBasic, 14, 800, 814},
      {&g_arrToolboxSpecial, 23, 800, 814},      {&g_arrToolboxSpecialWifi, 27, 800, 827},
      {&g_arrToolboxAux, 27, 830, 856},          {&g_arrToolboxMath, 20, 860, 879},
      {&g_arrToolboxDataLog, 1, 911, 911},
  };
  ForEachRow(cases, [&](const Case& c) {
    // A failed ASSERT returns from this lambda only, which keeps GetAt from indexing by a wrong
    // count.
    ASSERT_EQ(c.arr->GetSize(), c.count) << c.first;
    EXPECT_EQ(c.arr->GetAt(0), c.first);
    EXPECT_EQ(c.arr->GetAt(c.count - 1), c.last);
  });
  EXPECT_EQ(g_arrToolboxIoKeys[1], 611u);
  EXPECT_EQ(g_arrToolboxSpecial[3], 815u);
  EXPECT_EQ(g_arrToolboxSpecial[16], 808u);
  EXPECT_EQ(g_arrToolboxSpecial[20], 823u);
  // The Wifi list opens with the same 23 entries and adds its four after them, so a change to the
  // shared part must reach both.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(g_arrToolboxSpecialWifi[i], g_arrToolboxSpecial[i]);
  EXPECT_EQ(g_arrToolboxSpecialBasic[11], 812u);
}

TEST(IsBitSet, EachBit) {
  EXPECT_EQ(IsBitSet(0x8001, 0), 1);
  EXPECT_EQ(IsBitSet(0x8001, 15), 1);
  EXPECT_EQ(IsBitSet(0x8001, 1), 0);
  // Positions outside the 16 bits answer 0 even when every bit is set.
  EXPECT_EQ(IsBitSet(0xFFFF, 16), 0);
  EXPECT_EQ(IsBitSet(0xFFFF, -1), 0);
}

TEST(ComPortSettings, DefaultsInStoredOrder) {
  ComPortSettings s;
  const int want[12] = {1, 0, 1, 3, 0, 0, 1, 0, 200, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.Fields()[i], want[i]) << i;
}
