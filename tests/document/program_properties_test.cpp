// The program properties as the sheet copies them, and the hardware model
// change: the check of a program's blocks against the chosen device and the
// adaptation of the blocks and ports to the new model.
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "document/ProgramProperties.h"
#include "shell/core/Catalogue.h"

namespace {
using doctest::TestDoc;

// The test follows one set of values through load, edit and store. Fields set on the document
// beforehand prove the copy into v, and fields changed in v afterwards prove the copy back. The
// port's baud index is set only on the document, so it has to survive both directions unchanged.
TEST(ProgramPropertyValues, NewerGenerationCopiesEverythingBothWays) {
  TestDoc t(LANGUAGE_FBD, 0x5188);
  CFenraDoc& d = t.doc;
  d.m_strCreator = u"Ann";
  d.m_strVersion[2] = u"v3";
  d.m_nLcdLanguage = 4;
  d.m_nContrast = 6;
  d.m_nAI1RangeType = 1;
  d.m_comPorts[1].nBaudIndex = 12;
  d.m_comPorts[1].nReserved = 77;
  ProgramPropertyValues v = LoadProgramProperties(&d);
  EXPECT_EQ(v.strCreator, CString(u"Ann"));
  EXPECT_EQ(v.strVersion[2], CString(u"v3"));
  EXPECT_EQ(v.nLcdLanguage, 4);
  EXPECT_EQ(v.nContrast, 6);
  EXPECT_EQ(v.nAIRangeType[1], 1);
  v.strCustomer = u"Bob";
  v.nBacklight = 1;
  // The 0 written here differs from the document's 77 on purpose: if the store copied the port as
  // a whole, the 77 expected below would be lost.
  v.com[1].nReserved = 0;   // the sheet never shows the twelfth field
  v.bShowAtNewFile = FALSE;
  // The global starts out opposite to v.bShowAtNewFile, so finding it FALSE after the store shows
  // that the store writes the global as well as the document's own flag.
  g_bShowPropertiesAtNewFile = TRUE;
  StoreProgramProperties(&d, v);
  EXPECT_EQ(d.m_strCustomer, CString(u"Bob"));
  EXPECT_EQ(d.m_nBacklight, 1);
  EXPECT_EQ(d.m_comPorts[1].nBaudIndex, 12);   // the newer generation has 921600
  EXPECT_EQ(d.m_comPorts[1].nReserved, 77);
  EXPECT_FALSE(d.m_bShowAtNewFile);
  EXPECT_FALSE(g_bShowPropertiesAtNewFile);
  // The global outlives this test, so it goes back to TRUE for whatever runs next in the same
  // process.
  g_bShowPropertiesAtNewFile = TRUE;
}

// On this model the load does not hand over the document's display settings or analog range:
// language 5 and backlight 1 both read as 0. The store in turn ignores what v holds for them and
// derives the three display fields from the document's backlight.
TEST(ProgramPropertyValues, OlderGenerationKeepsItsBacklightAndSlowBaudRates) {
  TestDoc t(LANGUAGE_FBD, 0x1188);
  CFenraDoc& d = t.doc;
  d.m_nBacklight = 1;
  d.m_nLcdLanguage = 5;
  d.m_nContrast = 3;
  d.m_nAI0RangeType = 1;
  d.m_comPorts[0].nBaudIndex = 12;
  d.m_comPorts[2].nBaudIndex = 9;
  ProgramPropertyValues v = LoadProgramProperties(&d);
  EXPECT_EQ(v.nLcdLanguage, 0);
  EXPECT_EQ(v.nBacklight, 0);
  EXPECT_EQ(v.nAIRangeType[0], 0);   // the initial value, not the document's
  // 7 differs from both the stored contrast 3 and the backlight 1, so the 1 expected below can
  // only have come from the backlight. Likewise the range type 0 in v must not overwrite the
  // document's 1.
  v.nContrast = 7;
  v.nAIRangeType[0] = 0;
  StoreProgramProperties(&d, v);
  EXPECT_EQ(d.m_comPorts[0].nBaudIndex, 3);   // 921600 does not exist there: 9600
  EXPECT_EQ(d.m_comPorts[2].nBaudIndex, 9);
  EXPECT_EQ(d.m_nLcdLanguage, 1);   // language, logo time and contrast take the backlight
  EXPECT_EQ(d.m_nLogoTime, 1);
  EXPECT_EQ(d.m_nContrast, 1);
  EXPECT_EQ(d.m_nBacklight, 1);
  EXPECT_EQ(d.m_nAI0RangeType, 1);   // unchanged
}

// A list the page could not select in (the LCD lists of an older program
// switched to the newer model while the page was open, an older port's
// baud index without an entry) reads as -1: the document keeps its value.
TEST(ProgramPropertyValues, AnIndexNoListOffersKeepsTheStoredValue) {
  TestDoc t(LANGUAGE_FBD, 0x2188);
  CFenraDoc& d = t.doc;
  d.m_nBacklight = 1;
  // The display fields all hold 1, so a -1 written through, or a fall back to entry 0, would show
  // in the expectations.
  d.m_nLcdLanguage = d.m_nLogoTime = d.m_nContrast = 1;
  d.m_comPorts[0].nBaudIndex = 11;
  d.m_comPorts[1].nBaudIndex = 5;
  ProgramPropertyValues v = LoadProgramProperties(&d);
  v.nLcdLanguage = v.nLogoTime = v.nContrast = v.nBacklight = -1;
  v.com[0].nBaudIndex = -1;
  v.com[1].nBaudIndex = -1;
  // The store tries the value in v, then the document's own, then entry 0. Here 40 is no entry and
  // neither is the stored -7, so port 2 ends at 0, while ports 0 and 1 fall back to their valid 11
  // and 5.
  v.com[2].nBaudIndex = 40;
  d.m_comPorts[2].nBaudIndex = -7;   // damaged: the first entry
  d.m_hardware.SetModel(0x5188);   // the Hardware page's choice comes first
  StoreProgramProperties(&d, v);
  EXPECT_EQ(d.m_nLcdLanguage, 1);
  EXPECT_EQ(d.m_nLogoTime, 1);
  EXPECT_EQ(d.m_nContrast, 1);
  EXPECT_EQ(d.m_nBacklight, 1);
  EXPECT_EQ(d.m_comPorts[0].nBaudIndex, 11);
  EXPECT_EQ(d.m_comPorts[1].nBaudIndex, 5);
  EXPECT_EQ(d.m_comPorts[2].nBaudIndex, 0);

  TestDoc older(LANGUAGE_FBD, 0x1188);
  older.doc.m_comPorts[0].nBaudIndex = 12;
  v = LoadProgramProperties(&older.doc);
  v.com[0].nBaudIndex = -1;
  StoreProgramProperties(&older.doc, v);
  EXPECT_EQ(older.doc.m_comPorts[0].nBaudIndex, 3);   // kept, and 921600 is 9600 there
}

// The items are given as literal numbers, so renumbering the hardware list breaks these
// expectations: 7 has to go on meaning model 0x5288. Against the same second argument, 7 needs the
// check while 1 and 3 do not.
TEST(HardwareChoice, ItemsAndWhenTheCheckRuns) {
  EXPECT_EQ(HardwareItemModelCode(HARDWARE_ITEM_VERSION), DEFAULT_HARDWARE_CODE);
  EXPECT_EQ(HardwareItemModelCode(7), 0x5288);
  EXPECT_TRUE(HardwareChoiceNeedsCheck(7, HARDWARE_ITEM_VERSION));
  EXPECT_TRUE(HardwareChoiceNeedsCheck(9, HARDWARE_ITEM_SERIES));
  EXPECT_FALSE(HardwareChoiceNeedsCheck(1, HARDWARE_ITEM_VERSION));
  EXPECT_FALSE(HardwareChoiceNeedsCheck(3, HARDWARE_ITEM_VERSION));
}

// One row describes a single block to place and what the hardware check must say of it.
struct CheckCase {
  const char* what;
  int type;
  int id;
  int link;
  // Null leaves the block as Put makes it. This is a plain function pointer, so a row's lambda
  // cannot capture anything.
  void (*setup)(CBlockObj*);
  // The message number the check returns; 0 means that the device can run the block.
  UINT expected;
  const char16_t* message;   // NULL: not compared
};

// Several rows sit on both sides of a limit: shift bit 15 passes and 17 fails, input 15 passes and
// 20 fails. The yearly timer rows correct one field at a time, because its checks run in order:
// wrong years give 626 first, then a cleared m_nOptE gives 627, then a set m_nOptD gives 625, and
// with all of them right the result is 0.
TEST(HardwareCheck, EachKindOfBlockTheDeviceCannotRun) {
  const CheckCase cases[] = {
      {"function key", BLOCK_TYPE_FKEY, 1200, 2, nullptr, 618, nullptr},
      {"shift bit 17", BLOCK_TYPE_SHIFT, 1017, 17, nullptr, 617, nullptr},
      {"shift bit 15", BLOCK_TYPE_SHIFT, 1015, 15, nullptr, 0, nullptr},
      {"input I0.20", BLOCK_TYPE_IN, 120, 20, nullptr, 643, nullptr},
      {"input I0.15", BLOCK_TYPE_IN, 115, 15, nullptr, 0, nullptr},
      {"output Q0.9", BLOCK_TYPE_OUT, 609, 9, nullptr, 643, nullptr},
      {"weekly timer pulse", BLOCK_TYPE_WT, 9003, 0, [](CBlockObj* b) { b->m_nOptD = 1; }, 625,
       u"B3 : The pulse function is not available"},
      {"weekly timer", BLOCK_TYPE_WT, 9003, 0, nullptr, 0, nullptr},
      {"yearly timer years", BLOCK_TYPE_YT, 9004, 0,
       [](CBlockObj* b) { b->m_nOptG = 2001; b->m_nOptF = 2099; b->m_nOptE = 1; }, 626,
       u"B4:Year range function is not available. On year must be  2000 and Off year must be 2099."},
      {"yearly timer not yearly", BLOCK_TYPE_YT, 9004, 0,
       [](CBlockObj* b) { b->m_nOptG = 2000; b->m_nOptF = 2099; b->m_nOptE = 0; }, 627, nullptr},
      {"yearly timer pulse", BLOCK_TYPE_YT, 9004, 0,
       [](CBlockObj* b) { b->m_nOptG = 2000; b->m_nOptF = 2099; b->m_nOptE = 1; b->m_nOptD = 1; }, 625, nullptr},
      {"yearly timer fine", BLOCK_TYPE_YT, 9004, 0,
       [](CBlockObj* b) { b->m_nOptG = 2000; b->m_nOptF = 2099; b->m_nOptE = 1; }, 0, nullptr},
      {"counter start value", BLOCK_TYPE_COUNTER, 9001, 0, [](CBlockObj* b) { b->m_nStartValue = 5; }, 628, nullptr},
      {"hours counter minutes", BLOCK_TYPE_HCOUNTER, 9001, 0, [](CBlockObj* b) { b->m_nTime2Low = 30; }, 630,
       nullptr},
      {"watchdog thresholds", BLOCK_TYPE_AWDOG, 9001, 0,
       [](CBlockObj* b) { static_cast<CBlockAnalog*>(b)->m_nThreshold1 = 5; }, 629, nullptr},
      {"second shift register", BLOCK_TYPE_SREG, 9001, 0, [](CBlockObj* b) { b->m_nOptN = 1; }, 622, nullptr},
      {"message text", BLOCK_TYPE_MSGTEXT, 9002, 0, nullptr, 644, nullptr},
      {"data log", 911, 8950, 0, nullptr, 649, nullptr},
      {"math instruction", 815, 9005, 0, nullptr, 623, nullptr},
      {"AND", BLOCK_TYPE_AND, 9001, 0, nullptr, 0, nullptr},
  };
  for (const CheckCase& c : cases) {
    // A new document for each row keeps its block the only one checked, so no earlier row can
    // supply the result.
    TestDoc t(LANGUAGE_FBD, 0x5288);
    CBlockObj* b = t.Put(c.type, c.id, c.link);
    if (c.setup) c.setup(b);
    CString message;
    EXPECT_EQ(CheckBlocksForHardware(&t.doc, u"C1.XX", &message), c.expected) << c.what;
    // The text is compared whole, spacing included. Blocks are named by their number less 9000, so
    // 9003 appears as B3.
    if (c.message) EXPECT_EQ(message, CString(c.message)) << c.what;
  }
}

TEST(HardwareCheck, AReferenceNamesTheDeviceAndTheFirstFailingBlockIsReported) {
  TestDoc t(LANGUAGE_FBD, 0x5288);
  CBlockObj* apg = t.Put(BLOCK_TYPE_APG, 9001);
  CBlockObj* other = t.Put(BLOCK_TYPE_AND, 9002);
  apg->m_pRefBlock[1] = other;
  // A message text is refused on its own with 644, as the table above shows. Getting 619 instead
  // proves that the check stops at the first failing block, B1, and does not report the last one.
  t.Put(BLOCK_TYPE_MSGTEXT, 9003);
  CString message;
  EXPECT_EQ(CheckBlocksForHardware(&t.doc, u"C1.XX", &message), 619u);
  EXPECT_TRUE(message.Find(u"B1") == 0) << message.ToUtf8();
  EXPECT_GE(message.Find(u"device C1.XX"), 0) << message.ToUtf8();
  // A string table's format is used when it has one.
  EXPECT_EQ(CheckBlocksForHardware(&t.doc, u"C1.XX", &message, [](UINT) { return CString(u"#%d"); }), 619u);
  // The callback's format replaces the built-in wording and receives the block's number, 9001 less
  // 9000, while the returned message number stays 619.
  EXPECT_EQ(message, CString(u"#1"));
}

// In a ladder the shift bit is the contact's operand, not a block of its own, so the check has to
// look at m_nLinkId. Operand 1020 is bit 20, which is named by sixteens: 20 = 1 * 16 + 4 gives
// S1.4. The fifth character compared is the space, so a longer bit number would not match.
TEST(HardwareCheck, LadderContactsOnHighShiftBits) {
  TestDoc t(LANGUAGE_LAD, 0x5288);
  t.Put(BLOCK_TYPE_MAKE, 21001, 1020);
  CString message;
  EXPECT_EQ(CheckBlocksForHardware(&t.doc, u"C1.XX", &message), 617u);
  EXPECT_EQ(message.Left(5), CString(u"S1.4 "));
}

// Each block is given values the adaptation must replace, except mwKept, which must come through
// as it is. One call to ApplyHardwareModel then changes the document's hardware, the global code,
// the blocks and the ports together.
TEST(HardwareModel, ChangingToTheNewerModelAdaptsTheBlocks) {
  TestDoc t(LANGUAGE_FBD, 0x5288);
  auto* wd = static_cast<CBlockAnalog*>(t.Put(BLOCK_TYPE_AWDOG, 9001));
  wd->m_nThreshold1 = 10;
  wd->m_nThreshold2 = 20;
  CBlockObj* mw = t.Put(BLOCK_TYPE_MW, 9002);
  mw->m_nSrcId[8] = 55;
  mw->m_nTime1Base = 7;
  CBlockObj* mwKept = t.Put(BLOCK_TYPE_MW, 9003);
  // m_nSrcId[8] decides whether the block is rewritten. The 55 above becomes 57, and with it
  // m_nSrcId[9] becomes 53 and the time base 0; a block already holding 57 is skipped whole, so
  // its 60 and 7 stay.
  mwKept->m_nSrcId[8] = 57;
  mwKept->m_nSrcId[9] = 60;
  mwKept->m_nTime1Base = 7;
  CBlockObj* mr = t.Put(BLOCK_TYPE_MR, 9004);
  mr->m_nTime1Base = 9;
  CBlockObj* yt = t.Put(BLOCK_TYPE_YT, 9005);
  yt->m_nOptG = 2010;
  yt->m_nOptD = 1;
  CBlockObj* sreg = t.Put(BLOCK_TYPE_SREG, 9006);
  sreg->m_nOptN = 3;
  t.doc.m_comPorts[0].nBaudIndex = 12;
  ApplyHardwareModel(&t.doc, 0x5188);
  EXPECT_EQ(t.doc.m_hardware.m_wModel, 0x5188);
  EXPECT_EQ(t.doc.m_hardware.m_strSeries, CString(u"QLX Series C1.XX"));
  EXPECT_EQ(g_wHardwareCode, 0x5188);
  // The first threshold takes the second's value, 10 becoming 20, so the two end up equal.
  EXPECT_EQ(wd->m_nThreshold1, 20);
  EXPECT_EQ(mw->m_nSrcId[8], 57);
  EXPECT_EQ(mw->m_nSrcId[9], 53);
  EXPECT_EQ(mw->m_nTime1Base, 0);
  EXPECT_EQ(mwKept->m_nSrcId[9], 60);   // already right: not touched
  EXPECT_EQ(mwKept->m_nTime1Base, 7);
  EXPECT_EQ(mr->m_nTime1Base, 0);
  // These are the values the check accepts for a yearly timer: years 2000 to 2099, m_nOptE set and
  // no pulse.
  EXPECT_EQ(yt->m_nOptG, 2000);
  EXPECT_EQ(yt->m_nOptF, 2099);
  EXPECT_EQ(yt->m_nOptE, 1);
  EXPECT_EQ(yt->m_nOptD, 0);
  EXPECT_EQ(sreg->m_nOptN, 0);
  EXPECT_EQ(t.doc.m_comPorts[0].nBaudIndex, 12);   // the newer model keeps fast rates
  // After the adaptation the check finds nothing to refuse. The message pointer may be null when
  // only the number is wanted.
  EXPECT_EQ(CheckBlocksForHardware(&t.doc, u"C1.XX", nullptr), 0u);
  // ApplyHardwareModel set this global to the new model, and later tests would inherit it without
  // the reset.
  g_wHardwareCode = DEFAULT_HARDWARE_CODE;
}

// Going to the older model resets the Modbus time base from 5 to 0 and moves only the ports whose
// rate it lacks: index 11 becomes 3, while 9 stays.
TEST(HardwareModel, ChangingToAnOlderModelSlowsModbusAndPorts) {
  TestDoc t(LANGUAGE_FBD, 0x5188);
  CBlockObj* mw = t.Put(BLOCK_TYPE_MW, 9001);
  mw->m_nTime1Base = 5;
  t.doc.m_comPorts[2].nBaudIndex = 11;
  t.doc.m_comPorts[1].nBaudIndex = 9;
  ApplyHardwareModel(&t.doc, 0x1188);
  EXPECT_EQ(mw->m_nTime1Base, 0);
  EXPECT_EQ(t.doc.m_comPorts[2].nBaudIndex, 3);
  EXPECT_EQ(t.doc.m_comPorts[1].nBaudIndex, 9);
  EXPECT_EQ(mw->m_wMemSize, 18);   // memory sizes follow the model
  g_wHardwareCode = DEFAULT_HARDWARE_CODE;
}

}  // namespace
