// Operand words, head words and the records of section J, family by family.
// Fields are set under the block model's names; the expected bytes follow
// the record layouts of the image format.
#include <gtest/gtest.h>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "ImageTestUtil.h"

using namespace imagetest;

// Each table read here holds one two-byte word per element, low byte first, at twice the element's
// index; the word names the source wired to that element. M300 has index 299, so its word is read
// at offset 598 of section F.
TEST(ImageOperands, OutputTablesNameTheirSources) {
  ImageDoc d;
  CBlockObj* m10 = d.Put(BLOCK_TYPE_FLAG, 1325, 9);
  CBlockObj* q3 = d.Put(BLOCK_TYPE_OUT, 602, 2);
  CBlockObj* q1 = d.Put(BLOCK_TYPE_OUT, 600, 0);  // open input
  CBlockObj* m300 = d.Put(BLOCK_TYPE_FLAG, 1316 + 299, 299);
  CBlockObj* ai2 = d.Put(BLOCK_TYPE_ANALOGIN, 4001, 1);
  CBlockObj* aq1 = d.Put(BLOCK_TYPE_ANALOGOUT, 4230, 0);
  CBlockObj* am3 = d.Put(BLOCK_TYPE_ANALOGFLAG, 4290, 2);
  CBlockObj* x2 = d.Put(BLOCK_TYPE_OPENX, 4801, 1);
  CBlockObj* hi = d.Put(BLOCK_TYPE_HIGH, 2900);
  CBlockObj* b0 = d.Add(BLOCK_TYPE_NOT);
  d.Wire(m10, q3, 0);
  d.Wire(b0, m300, 0, TRUE);  // inversion is not part of a table entry
  d.Wire(ai2, aq1, 0);
  d.Wire(ai2, am3, 0);
  d.Wire(hi, x2, 0);
  (void)q1;
  d.Encode(true);  // the editor inverts no flag's input
  // The first two entries are FF FF: Q1 has an open input and no Q2 is placed. The third is Q3's,
  // 0x6009, the flag kind 0x60 with index 9 for M10.
  EXPECT_EQ(d.Section("E", 0, 6), "FF FF FF FF 09 60");
  // B0 as a source is 0x7000. In a gate's record the inverted wire would add 0x0400 and give
  // 0x7400; the table word stays without that bit.
  EXPECT_EQ(d.Section("F", 2 * 299, 2), "00 70");
  // AQ1 and AM3 are both fed by AI2, so the same word 0x8001 is expected in two tables: at offset
  // 0 for index 0, and at offset 4 for index 2.
  EXPECT_EQ(d.Section("G1", 0, 2), "01 80");
  EXPECT_EQ(d.Section("G2", 4, 2), "01 80");
  EXPECT_EQ(d.Section("H", 2, 2), "00 40");
  // The device would not invert it: the download's read-back refuses the program by name.
  EXPECT_EQ(d.rule.ReadBackAsDrawn(nullptr, {}).strMessage.ToUtf8(),
            "Read back as the device would hold it, the program is not the one drawn: input 1 of M299 is drawn "
            "inverted, but reads back plain.");
}

// Checks that a gate behind a connector pair is sent the block that drives the pair, here B5, and
// not the number of either connector.
TEST(ImageOperands, ConnectorPairsAreTransparent) {
  ImageDoc d;
  // Five gates take the numbers 9000 to 9004, so the driving block is 9005 and its operand word
  // 0x7005 cannot be mistaken for index zero.
  for (int i = 0; i < 5; ++i) d.Add(BLOCK_TYPE_NOT);
  CBlockObj* b5 = d.Add(BLOCK_TYPE_NOT);  // 9005
  CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
  CBlockObj* male = d.Add(BLOCK_TYPE_MALE);
  CBlockObj* female = d.Add(BLOCK_TYPE_FEMALE);
  // The two halves belong together by their numbers: the receiving one is the sending one plus
  // 2000. No wire or field set in this test joins them, so the wiring below rests on this offset.
  ASSERT_EQ(female->m_nId, male->m_nId + 2000);
  d.Wire(b5, male, 0);
  d.Wire(female, gate, 0);
  d.Wire(female, gate, 1, TRUE);
  // A second pair whose partner is missing: an open input.
  CBlockObj* lonely = d.Put(BLOCK_TYPE_FEMALE, 7100);
  d.Wire(lonely, gate, 2, TRUE);
  d.Wire(lonely, gate, 3);
  d.Encode();
  // Operand words in pin order: 0x7005 for B5 plain, 0x7405 for B5 inverted (bit 0x0400), 0xF400
  // for an open input that is inverted and 0xFFFF for one that is not. The lonely connector thus
  // counts as an open pin, yet the inversion drawn on its wire is still sent.
  EXPECT_EQ(d.Record(gate), "01 00 05 70 05 74 00 F4 FF FF FF FF");
}

// The wire into a connector is found by its end block, whatever number the
// wire itself still records for that end.
TEST(ImageOperands, ConnectorWireFoundByItsEndBlock) {
  // A stored end of 0 is a marker, not a number to store: it stands for the second sending
  // connector, whose number is only known once it has been placed.
  struct Case { const char* name; int nStoredEnd; };
  for (const Case& k : {Case{"number of another block", 9000}, Case{"number of no block", 7777},
                        Case{"number outside every range", -5}, Case{"number of the other connector", 0}}) {
    SCOPED_TRACE(k.name);
    ImageDoc d;
    CBlockObj* b0 = d.Add(BLOCK_TYPE_NOT);
    CBlockObj* b1 = d.Add(BLOCK_TYPE_NOT);
    CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
    CBlockObj* male = d.Add(BLOCK_TYPE_MALE);
    CBlockObj* female = d.Add(BLOCK_TYPE_FEMALE);
    CBlockObj* otherMale = d.Add(BLOCK_TYPE_MALE);
    d.Wire(b1, male, 0);
    d.Wire(b0, otherMale, 0);
    d.Wire(female, gate, 0);
    // The list's head is the first wire made, the one into the first connector, which the
    // assertion confirms. Only the recorded number is altered below; the end block pointer keeps
    // naming the right connector.
    auto* pLine = static_cast<CConnectLineObj*>(d.doc.m_lineList.GetHead());
    ASSERT_EQ(pLine->m_pDstBlock, male);
    pLine->m_nDstId = k.nStoredEnd ? k.nStoredEnd : otherMale->m_nId;
    d.Encode();
    // 0x7001 is B1, the true driver. In the case of the other connector, following the recorded
    // number would lead to B0 and give 0x7000 instead.
    EXPECT_EQ(d.Record(gate), "01 00 01 70 FF FF FF FF FF FF FF FF");
  }
}

// The wire of a sending connector may be stored from either end: from the
// driving block's output to the connector, or from the connector's input to
// that output. Either way the input behind the pair is sent from that block,
// from the encoder's own table and from the document's look-up alike.
TEST(ImageOperands, ConnectorWireStoredFromEitherEnd) {
  // Four runs: each direction of the stored wire is tried with both ways of finding a block by its
  // number, since the two look-ups must agree on the driver.
  for (const bool bInputFirst : {false, true}) {
    for (const bool bSpread : {false, true}) {
      SCOPED_TRACE(std::string(bInputFirst ? "stored input end first" : "stored output end first") +
                   (bSpread ? ", document look-up" : ", number table"));
      ImageDoc d;
      // This gate takes number 9000, so that the driver is B1 and its expected word 0x7001 differs
      // from that of the first block.
      d.Add(BLOCK_TYPE_NOT);
      CBlockObj* b1 = d.Add(BLOCK_TYPE_NOT);
      CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
      CBlockObj* male = d.Add(BLOCK_TYPE_MALE);
      CBlockObj* female = d.Add(BLOCK_TYPE_FEMALE);
      d.Wire(b1, male, 0);
      d.Wire(female, gate, 0);
      // Blocks, numbers, pins and points are swapped together, so the wire stays consistent and
      // only its direction changes. Swapping some of them alone would describe a different wire.
      if (bInputFirst) {
        auto* w = static_cast<CConnectLineObj*>(d.doc.m_lineList.GetHead());
        std::swap(w->m_pSrcBlock, w->m_pDstBlock);
        std::swap(w->m_nSrcId, w->m_nDstId);
        std::swap(w->m_nSrcPin, w->m_nDstPin);
        std::swap(w->m_ptStart, w->m_ptEnd);
      }
      // The flag gets number 131172, which spreads the numbers from about 100 to over 131000. It
      // is wired to nothing, so the gate's own record must not change.
      if (bSpread) d.Put(BLOCK_TYPE_FLAG, 100 + (1 << 17), 5);  // far from every other number
      d.Encode();
      EXPECT_EQ(d.Record(gate), "01 00 01 70 FF FF FF FF FF FF FF FF");
    }
  }
}

// Numbers spread too wide for the encoder's own table are looked up in the
// document: the records come out the same.
TEST(ImageOperands, WidelySpreadNumbersGiveTheSameRecords) {
  // The same program is encoded twice, the second time with one unwired flag of a far number
  // added, and the records of the two gates are compared as text.
  std::string records[2];
  for (int nCase = 0; nCase < 2; ++nCase) {
    ImageDoc d;
    CBlockObj* i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
    CBlockObj* b0 = d.Add(BLOCK_TYPE_NOT);
    CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
    CBlockObj* male = d.Add(BLOCK_TYPE_MALE);
    CBlockObj* female = d.Add(BLOCK_TYPE_FEMALE);
    d.Wire(i1, b0, 0);
    d.Wire(b0, male, 0);
    d.Wire(female, gate, 0, TRUE);
    d.Wire(i1, gate, 1);
    if (nCase == 1) d.Put(BLOCK_TYPE_FLAG, 100 + (1 << 17), 5);  // far from every other number
    d.Encode();
    records[nCase] = d.Record(b0) + " | " + d.Record(gate);
  }
  // The first result is checked against fixed bytes before the two are compared, since equality
  // alone would also hold if both look-ups went wrong in the same way. The gate's words are
  // 0x7400, B0 inverted through the connector pair, and 0x0000, I1.
  EXPECT_EQ(records[0], "03 00 00 00 | 01 00 00 74 00 00 FF FF FF FF FF FF");
  EXPECT_EQ(records[1], records[0]);
}

// Calls the encoder's word functions directly, without encoding a program, to pin down the words
// for element kinds at the edges.
TEST(ImageOperands, ElementCodesOfBlocksAndElements) {
  ImageDoc d;
  CBlockObj* m300 = d.Put(BLOCK_TYPE_FLAG, 1316 + 300, 300);
  CBlockObj* lo = d.Put(BLOCK_TYPE_LOW, 1870);
  CBlockObj* x = d.Put(BLOCK_TYPE_OPENX, 4800, 0);
  WORD w = 0;
  d.rule.GetElementCode(&w, m300);
  // Index 300 does not fit one byte: 300 is 256 + 44, so the high byte holds 44 (0x2C) and the 1
  // is added to the kind in the low byte, 0x60 + 1 = 0x61.
  EXPECT_EQ(w, 0x2C61);
  d.rule.GetElementCode(&w, lo);
  EXPECT_EQ(w, 0x0030);
  d.rule.GetElementCode(&w, x);
  EXPECT_EQ(w, 0xFFFF);
  // The word is preset to a value that no code above produced, so that an untouched word can be
  // told from one overwritten with zero.
  w = 0x1111;
  CBlockObj* power = d.Put(BLOCK_TYPE_MAKE, 12000);
  d.rule.GetElementCode(&w, power);
  EXPECT_EQ(w, 0x1111);  // no code: unchanged
  // A source of no operand kind is named by its plain number.
  d.rule.m_pDoc = &d.doc;
  // No encoding has run in this test, so the rule is given its document by hand before operand
  // words are asked for. The word is cleared before each call, which matters because 12000 is
  // 0x2EE0 and already has bit 0x0400 set: both calls expect the same number, and a leftover
  // result would otherwise pass for a new one.
  w = 0;
  EXPECT_TRUE(d.rule.GetOperandWord(&w, power, FALSE));
  EXPECT_EQ(w, 12000);
  w = 0;
  EXPECT_TRUE(d.rule.GetOperandWord(&w, power, TRUE));
  EXPECT_EQ(w, 12000 | 0x0400);
}

// Checks that an operand keeps its place by pin, with unwired pins filled in, and that a gate's
// inversions travel inside the operand words.
TEST(ImageRecords, LogicGatesAndBooleanFunction) {
  ImageDoc d;
  CBlockObj* i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
  CBlockObj* i2 = d.Put(BLOCK_TYPE_IN, 101, 1);
  CBlockObj* m1 = d.Put(BLOCK_TYPE_FLAG, 1316, 0);
  CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
  CBlockObj* inv = d.Add(BLOCK_TYPE_AND);
  CBlockObj* boolean = d.Add(BLOCK_TYPE_BOOLEAN);
  CBlockObj* xorGate = d.Add(BLOCK_TYPE_XOR);
  d.Wire(i1, gate, 0);
  d.Wire(i2, gate, 1);
  d.Wire(m1, gate, 3);
  d.Wire(i1, inv, 0);
  // The pin is inverted without any wire, so the expected third operand is the open but inverted
  // word 0xF400, not 0xFFFF.
  inv->m_bPinInvert[2] = TRUE;
  boolean->m_nOptN = 0x8001;
  d.Wire(i2, xorGate, 1, TRUE);
  d.Encode();
  // The third pin is open and holds its place as FF FF, so M1 (0x6000) stays the fourth operand.
  EXPECT_EQ(d.Record(gate), "01 00 00 00 01 00 FF FF 00 60 FF FF");
  EXPECT_EQ(d.Record(inv), "01 00 00 00 FF FF 00 F4 FF FF FF FF");
  // The option 0x8001 follows the four open operands, low byte first, as 01 80.
  EXPECT_EQ(d.Record(boolean), "0B 40 FF FF FF FF FF FF FF FF 01 80 00 00 00 00");
  EXPECT_EQ(d.Record(xorGate), "06 00 FF FF 01 04 FF FF");
  // The gate's list has no slots: its whole record comes from its pins, and encoding leaves the
  // count at 0.
  EXPECT_EQ(gate->m_nSlotCount, 0);
}

// A time word holds the amount in its low bits and the base in its top two: base 0 gives 0xC000, 1
// gives 0x8000, 2 gives 0x4000. The amount is high * 100 + low for base 2 and high * 60 + low for
// the others. These records also carry the block's number less 9000, here 0, 4, 5, 6 and 7.
TEST(ImageRecords, TimersTimeWordsAndHeadFlags) {
  ImageDoc d;
  CBlockObj* i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
  CBlockObj* onDelay = d.Add(BLOCK_TYPE_DPR);  // 9000
  d.Wire(i1, onDelay, 0);
  onDelay->m_nTime1High = 10;
  onDelay->m_nTime1Low = 50;
  onDelay->m_nTime1Base = 2;
  d.Add(BLOCK_TYPE_NOT);                       // 9001
  d.Add(BLOCK_TYPE_NOT);                       // 9002
  CBlockObj* b3 = d.Add(BLOCK_TYPE_COUNTER);   // 9003
  CBlockObj* byRef = d.Add(BLOCK_TYPE_DPR);    // 9004
  byRef->m_nOptH = 1;
  byRef->m_pRefBlock[0] = b3;
  byRef->m_nRef1Base = 1;
  byRef->m_nOptA = 1;  // retentive
  byRef->m_nOptB = 1;  // protected
  CBlockObj* lostRef = d.Add(BLOCK_TYPE_DPR);  // 9005: flag without a block
  lostRef->m_nOptH = 1;
  lostRef->m_nTime1High = 10;
  lostRef->m_nTime1Low = 50;
  CBlockObj* stairs = d.Add(BLOCK_TYPE_SLS);   // 9006
  stairs->m_nTime2High = 3;
  stairs->m_nTime2Low = 0;
  stairs->m_nTime2Base = 1;
  CBlockObj* wiping = d.Add(BLOCK_TYPE_RPR);   // 9007
  wiping->m_nTime1High = 1;
  wiping->m_nTime1Low = 0;
  wiping->m_nTime1Base = 0;
  wiping->m_nTime2High = 2;
  wiping->m_nTime2Low = 30;
  wiping->m_nTime2Base = 1;
  wiping->m_nPulseCount = 3;
  d.Encode();
  // 10 and 50 in base 2 make 10 * 100 + 50 = 1050 = 0x041A, and with 0x4000 the word 0x441A, sent
  // as 1A 44.
  EXPECT_EQ(d.Record(onDelay), "21 40 00 00 1A 44 00 00");
  // The time word is now a reference: index 3 of block 9003 with 0x8000 for the reference's base
  // 1. The second head byte is A0, where a plain timer has 40.
  EXPECT_EQ(d.Record(byRef), "21 A0 FF FF 03 80 04 00");
  // The flag alone does not make a reference: without a block the head stays 40 and the timer's
  // own constant, 1050 in base 2, is sent.
  EXPECT_EQ(d.Record(lostRef), "21 40 FF FF 1A 44 05 00");
  // Parameters 2, 3 (15) and 4 (1), the last two in parameter 2's base.
  EXPECT_EQ(d.Record(stairs), "31 40 FF FF B4 80 0F 80 01 80 06 00");
  // 1 and 0 in base 0 are 60, so 0xC03C; 2 and 30 in base 1 are 150, so 0x8096.
  EXPECT_EQ(d.Record(wiping), "33 40 FF FF FF FF 3C C0 96 80 04 00 07 00 00 00");
}

// The same settings are encoded for both series; the expected bytes show which of them the older
// series' records leave out.
TEST(ImageRecords, CalendarBlocks) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    SCOPED_TRACE(model);
    const bool newer = model == kNewerModel;
    ImageDoc d(model);
    auto* weekly = static_cast<CBlockTime*>(d.Add(BLOCK_TYPE_WT));
    weekly->m_nCamOn[0][0] = 6;
    weekly->m_nCamOn[0][1] = 30;
    weekly->m_bCamOnDisabled[0] = 0;
    weekly->m_bCamOffDisabled[0] = 1;
    weekly->m_nCamDays[0][1] = 1;
    weekly->m_nCamDays[0][3] = 1;
    weekly->m_nCamOff[1][0] = 23;
    weekly->m_bCamOffDisabled[1] = 0;
    weekly->m_nCamDays[2][0] = 1;
    weekly->m_nCamDays[2][6] = 1;
    weekly->m_nOptD = 1;  // pulse output
    CBlockObj* yearly = d.Add(BLOCK_TYPE_YT);
    yearly->m_nTime1Low = 5;
    yearly->m_nTime1High = 3;
    yearly->m_nTime2Low = 20;
    yearly->m_nTime2High = 4;
    yearly->m_nOptG = 2021;
    yearly->m_nOptF = 2030;
    yearly->m_nOptE = 1;  // yearly
    yearly->m_nOptD = 1;  // pulse output
    CBlockObj* monthly = d.Add(BLOCK_TYPE_YT);
    monthly->m_nTime1Low = 5;
    monthly->m_nTime1High = 3;
    monthly->m_nTime2Low = 20;
    monthly->m_nTime2High = 4;
    monthly->m_nOptC = 1;  // monthly
    monthly->m_nOptE = 0;
    monthly->m_nOptD = 0;
    monthly->m_nOptG = 2000;
    monthly->m_nOptF = 2099;
    CBlockObj* astro = d.Add(BLOCK_TYPE_AC);
    astro->m_nTime1High = 0;
    astro->m_nTime2High = 116;
    astro->m_nTime3High = 20;
    astro->m_nTime4High = 30;
    astro->m_nTime1Low = 1;
    astro->m_nTime2Low = 39;
    astro->m_nTime3Low = 54;
    astro->m_nTime4Low = 10;
    astro->m_nTime2Base = 20;
    CBlockObj* watch = d.Add(BLOCK_TYPE_SW);
    d.Encode();
    // Switching times are minutes of the day: 6:30 is 390 = 0x0186 and 23:00 is 1380 = 0x0564. A
    // disabled time is FF FF. On and off times alternate for the three cams, then one byte of day
    // bits per cam follows: days 1 and 3 give 0A, days 0 and 6 give 41. The pulse option reaches
    // only the newer series' record.
    EXPECT_EQ(d.Record(weekly), std::string("24 40 86 01 FF FF FF FF 64 05 FF FF FF FF 0A 00 41 ") +
                                    (newer ? "01" : "00") + " 00 00");
    EXPECT_EQ(yearly->m_wMemSize, newer ? 14 : 8);
    // Low holds the day and High the month, so 05 03 is 5 March. The newer record puts a year
    // after each date, 2021 = 0x07E5 and 2030 = 0x07EE, and adds the option byte 41; the older one
    // sends the dates without these, which accounts for 8 bytes instead of 14.
    EXPECT_EQ(d.Record(yearly), newer ? "2E 40 05 03 E5 07 14 04 EE 07 41 00 01 00" : "2E 40 05 03 14 04 01 00");
    // With the monthly option the month bytes are sent as FF, although months 3 and 4 are set in
    // the fields.
    EXPECT_EQ(d.Record(monthly), newer ? "2E 40 05 FF D0 07 14 FF 33 08 80 00 02 00" : "2E 40 05 FF 14 FF 02 00");
    // Both groups of fields are sent from the fourth down to the first: the High values 30, 20,
    // 116, 0 as 1E 14 74 00, then the Low values 10, 54, 39, 1 as 0A 36 27 01.
    EXPECT_EQ(d.Record(astro), "28 40 1E 14 74 00 0A 36 27 01 08 01 00 00 00 00");
    EXPECT_EQ(d.Record(watch), "48 40 FF FF FF FF FF FF 02 00 00 00 00 00 00 00");
  }
}

// Counts and times take other widths and units in each series, so both expected records are
// spelled out instead of one being derived from the other.
TEST(ImageRecords, CountersAndThresholdTrigger) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    SCOPED_TRACE(model);
    const bool newer = model == kNewerModel;
    ImageDoc d(model);
    for (int i = 0; i < 5; ++i) d.Add(BLOCK_TYPE_NOT);
    CBlockObj* counter = d.Add(BLOCK_TYPE_COUNTER);  // 9005
    counter->m_nTime1High = 100;
    counter->m_nTime2High = 50;
    counter->m_nStartValue = 7;
    CBlockObj* hours = d.Add(BLOCK_TYPE_HCOUNTER);   // 9006
    hours->m_nTime2High = 10;
    hours->m_nTime2Low = 30;
    hours->m_nTime1High = 5;
    hours->m_nTime1Low = 15;
    hours->m_nOptL = 1;
    CBlockObj* trigger = d.Add(BLOCK_TYPE_THTRG);    // 9007
    trigger->m_nTime1High = 1000;
    trigger->m_nTime1Low = 500;
    trigger->m_nTime2High = 1;
    trigger->m_nTime2Low = 0;
    d.Encode();
    // The limits 100 and 50 take four bytes each. The newer series then sends the start value 7;
    // in the older one that place holds the block's index 5 with 0x8000, and the start value is
    // not sent.
    EXPECT_EQ(d.Record(counter), std::string("2B 40 FF FF FF FF FF FF 64 00 00 00 32 00 00 00 ") +
                                     (newer ? "07 00 00 00 00 00 00 00" : "05 80 00 00 00 00 00 00"));
    // The second time goes first. The newer series sends both in minutes: 10 * 60 + 30 = 630 =
    // 0x0276 and 5 * 60 + 15 = 315 = 0x013B. The older one drops the minutes of each: 600 =
    // 0x0258, then plain 5 hours in two bytes, which moves the rest of the record forward.
    EXPECT_EQ(d.Record(hours), newer ? "29 C0 FF FF FF FF FF FF 76 02 00 00 3B 01 00 00 01 00 06 00 00 00 00 00"
                                     : "29 C0 FF FF FF FF FF FF 58 02 00 00 05 00 01 00 06 00 00 00 00 00 00 00");
    EXPECT_EQ(d.Record(trigger), "2C 40 FF FF E8 03 F4 01 64 40 07 00 00 00 00 00");
  }
}

// Gains are sent in hundredths (1.5 as 150) and negative offsets in two's complement (-5 as FB
// FF). Several blocks are built in one program because some records depend on the blocks placed
// before them.
TEST(ImageRecords, AnalogFamily) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    SCOPED_TRACE(model);
    const bool newer = model == kNewerModel;
    ImageDoc d(model);
    auto* comp = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_ACOMP));  // 9000
    comp->m_nThreshold1 = 200;
    comp->m_nThreshold2 = 100;
    comp->m_dGain = 1.5;
    comp->m_nOffset = -5;
    comp->m_nDecimals = 1;
    auto* diff = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_ADTRG));  // 9001
    diff->m_nThreshold1 = 20000;
    diff->m_nThreshold2 = 10000;
    auto* dog = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_AWDOG));   // 9002
    dog->m_nThreshold1 = 40;
    dog->m_nThreshold2 = 30;
    dog->m_dGain = 2.0;
    dog->m_nDecimals = 2;
    auto* math = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_AMATH));  // 9003
    math->m_nTime1High = 10;
    math->m_nTime2High = 20;
    math->m_nTime3High = 30;
    math->m_nTime4High = 40;
    math->m_nTime1Low = 0;
    math->m_nTime2Low = 1;
    math->m_nTime3Low = 2;
    math->m_nTime4Low = 2;
    math->m_nTime1Base = 0;
    math->m_nTime2Base = 1;
    math->m_nOptO = 1;
    // The reference replaces the constant: V2's place must hold index 0 of B0, not the 20 set
    // above.
    math->m_nOptI = 1;  // V2 from B0
    math->m_pRefBlock[1] = comp;
    CBlockObj* filter1 = d.Add(BLOCK_TYPE_AFILTER);                    // 9004
    CBlockObj* filter2 = d.Add(BLOCK_TYPE_AFILTER);                    // 9005
    CBlockObj* average = d.Add(BLOCK_TYPE_AVGVAL);                     // 9006
    CBlockObj* maxmin = d.Add(BLOCK_TYPE_MAXMIN);                      // 9007
    maxmin->m_nTime1High = 3;
    maxmin->m_nOptL = 2;
    auto* ramp = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_ARAMP));  // 9008
    ramp->m_nThreshold1 = 100;
    ramp->m_nThreshold2 = 200;
    ramp->m_nTime3High = 5;
    ramp->m_nDecimals = 1;
    auto* pi = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_PI));       // 9009
    pi->m_nThreshold1 = 500;
    pi->m_nOption2 = 1;
    pi->m_nPiSet = 2;
    auto* pwm = static_cast<CBlockAnalog*>(d.Add(BLOCK_TYPE_PWM));     // 9010
    pwm->m_nTime1High = 1;
    pwm->m_nTime1Low = 50;
    pwm->m_nTime1Base = 2;
    pwm->m_nThreshold2 = 1000;
    d.Encode();
    EXPECT_EQ(d.Record(comp), "36 40 FF FF FF FF C8 00 64 00 96 00 FB FF 01 00 00 80 00 00 00 00 00 00");
    // The second threshold is set as a distance but sent as a sum: 20000 + 10000 = 30000 = 0x7530.
    EXPECT_EQ(d.Record(diff), "3A 40 FF FF 20 4E 30 75 64 00 00 00 00 00 00 00");
    // The older series has no word for the first threshold, 40, so everything after the operands
    // starts one word earlier and the record is filled up with zeros.
    EXPECT_EQ(d.Record(dog), newer ? "39 40 FF FF FF FF 28 00 1E 00 C8 00 00 00 02 00 02 00 00 00"
                                   : "39 40 FF FF FF FF 1E 00 C8 00 00 00 02 00 02 00 00 00 00 00");
    EXPECT_EQ(d.Record(math), "44 50 FF FF 0A 00 00 00 1E 00 28 00 00 01 02 64 00 00 00 00");
    // The two filters differ in one byte, 00 and 01. It counts the filters among themselves and is
    // not the block's index, which would be 4 and 5.
    EXPECT_EQ(d.Record(filter1), "47 40 FF FF 06 00 00 00");
    EXPECT_EQ(d.Record(filter2), "47 40 FF FF 06 01 00 00");
    EXPECT_EQ(d.Record(average), "45 40 FF FF FF FF FF FF 0C 00 01 00 00 00 00 00");
    EXPECT_EQ(d.Record(maxmin), "46 40 FF FF FF FF FF FF 03 00 02 00 00 00 00 00");
    EXPECT_EQ(d.Record(ramp),
              "41 40 FF FF FF FF FF FF 64 00 C8 00 E8 03 05 00 0A 00 64 00 00 00 01 00 00 00 00 00");
    EXPECT_EQ(d.Record(pi), "43 C0 FF FF FF FF FF FF F4 01 00 00 32 00 1E 80 00 00 E8 03 64 00 00 00 2D 00 02 00");
    // The time 1 and 50 in base 2 is 150 with 0x4000, so 0x4096, the same time word that the
    // timers use.
    EXPECT_EQ(d.Record(pwm), "3E 40 FF FF FF FF 96 40 64 00 00 00 00 00 E8 03 04 01 00 00 00 00 00 00");
  }
}

// Covers records whose contents depend on the series or on the other blocks of the program, such
// as the running number of a message.
TEST(ImageRecords, RelaysMessagesMathErrorAndModbus) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    SCOPED_TRACE(model);
    const bool newer = model == kNewerModel;
    ImageDoc d(model);
    CBlockObj* latch = d.Add(BLOCK_TYPE_LR);        // 9000
    CBlockObj* pulse = d.Add(BLOCK_TYPE_PR);        // 9001
    pulse->m_nOptO = 1;
    CBlockObj* shift = d.Add(BLOCK_TYPE_SREG);      // 9002
    shift->m_nOptM = 3;
    shift->m_nOptN = 0x1234;
    CBlockObj* msg1 = d.Add(BLOCK_TYPE_MSGTEXT);    // 9003
    msg1->m_nOptL = 1;
    msg1->m_nPulseCount = 5;
    CBlockObj* msg2 = d.Add(BLOCK_TYPE_MSGTEXT);    // 9004
    msg2->m_nOptL = 0;
    msg2->m_nPulseCount = 2;
    CBlockObj* err = d.Add(BLOCK_TYPE_MATHERR);     // 9005
    err->m_nOptL = 1;
    err->m_nTime1Low = 2;
    auto* read = static_cast<CBlockMR*>(d.Add(BLOCK_TYPE_MR));   // 9006
    read->m_byReq[0] = 1;
    read->m_byReq[2] = 3;
    read->m_wReq[0] = 0x1000;
    read->m_wReq[1] = 2;
    read->m_nReq[1] = 1;  // AQ4
    read->m_wReq[4] = 4;
    read->m_wReq[2] = 568;
    read->m_nReq[0] = 1;
    auto* write = static_cast<CBlockMR*>(d.Add(BLOCK_TYPE_MW));  // 9007
    write->m_byReq[0] = 9;
    write->m_byReq[2] = 5;
    write->m_byReq[3] = 1;  // manual
    write->m_wReq[2] = 1;
    write->m_strCoils[0] = u"1";
    write->m_nReq[0] = 2;
    write->m_nTime1Base = 10;
    d.Encode();
    EXPECT_EQ(d.Record(latch), "25 00 FF FF FF FF 00 00");
    EXPECT_EQ(d.Record(pulse), "23 00 FF FF FF FF FF FF 01 00 01 00");
    // The newer record carries the shift register's value 0x1234; the older one is four bytes
    // shorter and has the block's index 2 in that place.
    EXPECT_EQ(d.Record(shift), newer ? "38 00 FF FF FF FF FF FF 08 00 34 12 00 00 00 00"
                                     : "38 00 FF FF FF FF FF FF 08 00 02 00");
    // The byte 85 is the pulse count 5 with bit 0x80 for the option set on this message; the
    // second message, without it, sends a plain 02. The next byte numbers the messages from zero,
    // 00 and 01, and the last word is the block's index.
    EXPECT_EQ(d.Record(msg1), "34 40 FF FF 85 00 03 00");
    EXPECT_EQ(d.Record(msg2), "34 40 FF FF 02 01 04 00");
    EXPECT_EQ(d.Record(err), "3D 40 FF FF FF FF FF FF 01 FF 03 00 00 00 00 00");
    EXPECT_EQ(d.Record(read), newer ? "3B 00 FF FF FF FF 01 03 00 10 02 00 38 02 FF FF 01 00"
                                    : "3B 00 FF FF FF FF 01 03 00 10 02 00 38 02 00 00 01 00");
    // The coil text "1" becomes 0xFF00, the value Modbus uses for a coil switched on. The newer
    // series appends two words, the first of them the 10 set as base, so its record has 22 bytes
    // instead of 18.
    EXPECT_EQ(d.Record(write), newer ? "3C 00 FF FF FF FF 09 05 00 00 01 00 00 FF 00 00 02 01 0A 00 FF FF"
                                     : "3C 00 FF FF FF FF 09 05 00 00 01 00 00 FF 00 00 02 01");
    EXPECT_EQ(d.rule.GetMessageIndex(msg2), 1);
  }
}

// Blocks are added in a fixed order because references are sent as indexes: changing the order
// changes the expected bytes of the records that refer to B5.
TEST(ImageRecords, WordArithmeticMotionAndCommunication) {
  ImageDoc d;
  for (int i = 0; i < 5; ++i) d.Add(BLOCK_TYPE_NOT);          // 9000-9004
  CBlockObj* b5 = d.Add(BLOCK_TYPE_COUNTER);                  // 9005
  CBlockObj* rol = d.Add(BLOCK_TYPE_ROL);                     // 9006
  CBlockObj* log = d.Add(BLOCK_TYPE_LOG);                     // 9007
  log->m_nTime1Base = 1;
  CBlockObj* sqrt = d.Add(BLOCK_TYPE_SQRT);                   // 9008
  sqrt->m_dAmp = 2.5;
  CBlockObj* sine = d.Add(BLOCK_TYPE_SIN);                    // 9009
  sine->m_dAmp = 1.999;
  CBlockObj* mem = d.Add(BLOCK_TYPE_MEM);                     // 9010
  mem->m_nOptH = 1;
  mem->m_pRefBlock[0] = b5;
  mem->m_nTime1Low = 2;
  CBlockObj* array = d.Add(BLOCK_TYPE_ARRMXIV);               // 9011
  array->m_nTime1High = 1;  // the minimum
  array->m_nTime1Low = 2;  // analog inputs
  array->m_nTime2Low = 3;
  array->m_nTime2High = 1;
  CBlockObj* smc = d.Add(BLOCK_TYPE_SMC);                     // 9012
  smc->m_nTime1High = 1;  // full step
  smc->m_nTime1Low = 1;
  smc->m_nOptI = 1;  // second reference
  smc->m_pRefBlock[1] = b5;
  CBlockObj* ptoe = d.Add(BLOCK_TYPE_PTOE);                   // 9013
  ptoe->m_nTime1Low = 2;
  ptoe->m_nTime2High = 1000;
  ptoe->m_nTime3High = 500;
  CBlockObj* udc = d.Add(BLOCK_TYPE_UDC);                     // 9014
  udc->m_nTime2Base = 1;
  udc->m_nTime1Base = 0;
  udc->m_nTime3High = 1;  // transmit area: analog outputs
  udc->m_nOptF = 2;
  udc->m_nTime4High = 8;
  udc->m_nOptG = 5;
  udc->m_nTime4Low = 6;
  udc->m_nOptE = 1;
  udc->m_nOptC = 1;
  udc->m_nOptL = 0;
  udc->m_nOptD = 1;
  udc->m_nTime1High = 2;
  udc->m_nTime2High = 3;
  udc->m_nTime1Low = 0x0D;
  udc->m_nTime2Low = 0x0A;
  CBlockObj* quad = d.Add(BLOCK_TYPE_QUAD);                   // 9015
  quad->m_nTime2High = 2;
  quad->m_nTime3High = 3;
  quad->m_nTime1Base = 1;
  CBlockObj* encoder = d.Add(BLOCK_TYPE_ENCODER);             // 9016
  encoder->m_nStartValue = -1;
  encoder->m_nTime1High = 1000;
  encoder->m_nTime2High = 0;
  encoder->m_nTime3High = 1;
  auto* wifiIn = static_cast<CBlockWIFI*>(d.Add(BLOCK_TYPE_WIFIIN));    // 9017
  wifiIn->m_nWifi[0] = 0;
  wifiIn->m_nWifi[1] = 3;
  wifiIn->m_nWifi[2] = 1;
  wifiIn->m_nWifi[3] = 7;
  auto* wifiOut = static_cast<CBlockWIFI*>(d.Add(BLOCK_TYPE_WIFIAOUT));  // 9018
  wifiOut->m_nWifi[0] = 2;
  wifiOut->m_nWifi[1] = 3;
  wifiOut->m_nWifi[2] = 4;
  wifiOut->m_nWifi[3] = 5;
  d.Encode();
  EXPECT_EQ(d.Record(rol), "0F 40 FF FF 01 00 00 00");
  EXPECT_EQ(d.Record(log), "49 40 FF FF 01 00 64 00 00 00 00 00");
  // An amplification is sent in hundredths, low byte first: 2.5 becomes 250 = 0x00FA.
  EXPECT_EQ(d.Record(sqrt), "4A 40 FF FF FA 00 00 00 00 00 00 00");
  EXPECT_EQ(d.Record(sine), "54 40 FF FF C8 00 00 00 00 00 00 00");  // 1.999 shows 2.00: 200 hundredths
  // The referenced block is named by its type and index: 2B is the code that begins a counter's
  // record and 05 is the index of block 9005.
  EXPECT_EQ(d.Record(mem), "5A 60 FF FF 07 2B 05 20 00 00 00 00");
  // The area and the element share one word: kind 0x80 for analog inputs with index 3 gives
  // 0x8003.
  EXPECT_EQ(d.Record(array), "19 40 01 00 03 80 01 00 00 00 00 00");
  // The reference is sent as the plain index 5, without the 0x8000 that a timer's reference in
  // base 1 carries.
  EXPECT_EQ(d.Record(smc), "5D 60 FF FF FF FF 01 00 01 00 05 00 00 00 00 00");
  EXPECT_EQ(d.Record(ptoe), "60 40 FF FF FF FF 02 00 E8 03 00 00 F4 01 00 00 00 00");
  // The transmit element 2 in the analog outputs is 0x9002 followed by its length 8; the second
  // area is 0xA005 followed by 6. The single bytes after them are the options E, C, L and D, then
  // 2 and 3, and the end characters 0D 0A.
  EXPECT_EQ(d.Record(udc), "61 40 FF FF 01 00 FF FF 02 90 08 00 05 A0 06 00 01 01 00 01 02 03 0D 0A");
  EXPECT_EQ(d.Record(quad), "5B 40 FF FF FF FF 01 00 02 00 03 00 01 00 64 00 00 00 00 00");
  EXPECT_EQ(d.Record(encoder), "5C 40 FF FF FF FF FF FF E8 03 00 00 00 00 00 00 01 00 00 00 00 00 00 00");
  // The fields are sent as bytes in order, except that the second, 3, goes out one higher as 04.
  EXPECT_EQ(d.Record(wifiIn), "64 40 FF FF 00 04 01 07 00 00 00 00");
  // Here the second byte is expected as 01 although its field is 3; the other three fields, 2, 4
  // and 5, are sent as they stand.
  EXPECT_EQ(d.Record(wifiOut), "67 40 FF FF FF FF 02 01 04 05 00 00");
}
