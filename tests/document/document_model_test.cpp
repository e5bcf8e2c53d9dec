/*
 * Exercises the document model in memory: how a new or pasted block gets its number and operand
 * link, when limits refuse it, and how blocks, wires and connector partners are found again. Add
 * lets the document choose the number and gives null on refusal, while Put places a block with the
 * number and link the test names, duplicates included, to build awkward states. Lookups by number
 * go through an index kept beside the block list, so several tests look up, change the list or a
 * number, and look up again. Blocks the document refused or unlinked are deleted by the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DocTestUtil.h"
#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "support/table/Rows.h"

using doctest::TestDoc;

// ---------------------------------------------------------------------------
// Numbering of the I/O-like blocks

TEST(AddBlock, InputsSkipTheUpperHalfOfEachModule) {
  // Sixteen numbers are used out of each stride of 32, so the block at index i gets 100 + (i / 16)
  // * 32 + i % 16. Index 15 gives 115 and index 16 jumps to 132. The link is the number less 100.
  TestDoc t;
  std::vector<CBlockObj*> in;
  for (int i = 0; i < 17; ++i) in.push_back(t.Add(BLOCK_TYPE_IN));
  EXPECT_EQ(in[0]->m_nId, 100);
  EXPECT_EQ(in[0]->m_nLinkId, 0);
  EXPECT_EQ(in[15]->m_nId, 115);
  EXPECT_EQ(in[16]->m_nId, 132);
  EXPECT_EQ(in[16]->m_nLinkId, 32);
  EXPECT_TRUE(t.doc.IsModified());
  EXPECT_EQ(in[0]->m_pDoc, &t.doc);
}

// Outputs use eight numbers out of each stride of 16, counted from 600. The ninth output therefore
// starts the second module at 616, and its link is the offset 16.
TEST(AddBlock, OutputsSkipTheUpperHalfOfEachModule) {
  TestDoc t;
  CBlockObj* last = nullptr;
  for (int i = 0; i < 9; ++i) last = t.Add(BLOCK_TYPE_OUT);
  EXPECT_EQ(last->m_nId, 616);
  EXPECT_EQ(last->m_nLinkId, 16);
}

TEST(AddBlock, TakesTheLowestFreeNumberOfItsType) {
  TestDoc t;
  // Leaves a hole at 1317 between two flags. The search must fill the hole rather than continue
  // after the highest number, and the link follows as 1317 - 1316 = 1.
  t.Put(BLOCK_TYPE_FLAG, 1316);
  t.Put(BLOCK_TYPE_FLAG, 1318);
  t.Put(BLOCK_TYPE_OPENX, 1317);  // another type's number does not count
  CBlockObj* f = t.Add(BLOCK_TYPE_FLAG);
  EXPECT_EQ(f->m_nId, 1317);
  EXPECT_EQ(f->m_nLinkId, 1);
}

TEST(AddBlock, EachTypeStartsItsOwnRange) {
  // The rows share one document, so a range that ran into another would show up as a wrong first
  // number. The inverted output added at the end gets 21001 only because the coil row has already
  // taken 21000.
  struct Case {
    int type;
    int first;
  };
  const Case cases[] = {{BLOCK_TYPE_SHIFT, 1000},     {BLOCK_TYPE_LOW, 1870},        {BLOCK_TYPE_HIGH, 2900},
                        {BLOCK_TYPE_OPENX, 4800},     {BLOCK_TYPE_FLAG, 1316},       {BLOCK_TYPE_ANALOGIN, 4000},
                        {BLOCK_TYPE_ANALOGOUT, 4230}, {BLOCK_TYPE_ANALOGFLAG, 4288}, {BLOCK_TYPE_FKEY, 1300},
                        {BLOCK_TYPE_MAKE, 12000},     {BLOCK_TYPE_BREAK, 15000},     {BLOCK_TYPE_ACONTACT, 18000},
                        {BLOCK_TYPE_RELAYCOIL, 21000}, {BLOCK_TYPE_AOUTLAD, 22000},  {BLOCK_TYPE_MALE, 5000},
                        {BLOCK_TYPE_FEMALE, 7000}};
  TestDoc t;
  ForEachRow(cases, [&](const Case& c) {
    CBlockObj* b = t.Add(c.type);
    ASSERT_NE(b, nullptr) << c.type;
    EXPECT_EQ(b->m_nId, c.first) << c.type;
  });
  // Coils and inverted outputs share one range.
  EXPECT_EQ(t.Add(BLOCK_TYPE_INVOUT)->m_nId, 21001);
}

// The function key range holds five numbers, so the sixth block is refused. The modified flag is
// cleared first because the successful adds set it; a refusal must leave both the flag and the
// list as they were. The refused block still belongs to the caller, hence the delete.
TEST(AddBlock, FullRangeIsRefusedAndNothingIsAppended) {
  TestDoc t;
  for (int i = 0; i < 5; ++i) ASSERT_NE(t.Add(BLOCK_TYPE_FKEY), nullptr);
  CBlockObj* extra = doctest::NewBlock(BLOCK_TYPE_FKEY);
  t.doc.SetModifiedFlag(FALSE);
  EXPECT_FALSE(t.doc.AddBlock(extra));
  EXPECT_EQ(t.doc.m_blockList.GetCount(), 5);
  EXPECT_FALSE(t.doc.IsModified());
  delete extra;

  // The data log has one fixed number, so the second one finds it taken and is refused. A null
  // block is refused as well instead of being dereferenced.
  ASSERT_NE(t.Add(BLOCK_TYPE_DATALOG), nullptr);
  EXPECT_EQ(t.doc.FindBlockByNumber(DATALOG_BLOCK_NUMBER)->m_nType, BLOCK_TYPE_DATALOG);
  EXPECT_EQ(t.Add(BLOCK_TYPE_DATALOG), nullptr);
  EXPECT_FALSE(t.doc.AddBlock(nullptr));
}

// Model 0x1188 offers 16 shift bits, so its 17th is refused. The default model of TestDoc goes on
// to 1016, the 17th number counted from 1000.
TEST(AddBlock, ShiftBitRangeFollowsTheSeries) {
  TestDoc older(LANGUAGE_FBD, 0x1188), newer;
  for (int i = 0; i < 16; ++i) ASSERT_NE(older.Add(BLOCK_TYPE_SHIFT), nullptr);
  EXPECT_EQ(older.Add(BLOCK_TYPE_SHIFT), nullptr);
  for (int i = 0; i < 16; ++i) newer.Add(BLOCK_TYPE_SHIFT);
  EXPECT_EQ(newer.Add(BLOCK_TYPE_SHIFT)->m_nId, 1016);
}

// ---------------------------------------------------------------------------
// Ladder links

TEST(AddBlockLadder, ContactsStartOnTheFirstOperand) {
  // Contacts only read their operand, so several may share one: the new make contact gets link 100
  // although the contact placed before it already uses 100. Only the block numbers have to differ.
  TestDoc t(LANGUAGE_LAD);
  t.Put(BLOCK_TYPE_MAKE, 12000, 100);
  EXPECT_EQ(t.Add(BLOCK_TYPE_MAKE)->m_nLinkId, 100);
  EXPECT_EQ(t.Add(BLOCK_TYPE_BREAK)->m_nLinkId, 100);
  EXPECT_EQ(t.Add(BLOCK_TYPE_ACONTACT)->m_nLinkId, 4000);
  EXPECT_EQ(t.Add(BLOCK_TYPE_IN)->m_nLinkId, 0);  // other classes: the offset
}

// A coil writes its operand, so each new one needs an operand no other coil uses. Outputs 600 to
// 727 serve the first 128 coils, inverted outputs included; the 129th, numbered 21128, moves on to
// the first flag, 1316.
TEST(AddBlockLadder, CoilsTakeOutputsThenFlagsThenOpenConnectors) {
  TestDoc t(LANGUAGE_LAD);
  CBlockObj* first = t.Add(BLOCK_TYPE_RELAYCOIL);
  EXPECT_EQ(first->m_nId, 21000);
  EXPECT_EQ(first->m_nLinkId, 600);
  EXPECT_EQ(t.Add(BLOCK_TYPE_INVOUT)->m_nLinkId, 601);
  for (int i = 2; i < 128; ++i) t.Add(BLOCK_TYPE_RELAYCOIL);
  CBlockObj* flagCoil = t.Add(BLOCK_TYPE_RELAYCOIL);
  EXPECT_EQ(flagCoil->m_nId, 21128);
  EXPECT_EQ(flagCoil->m_nLinkId, 1316);

  // Every operand in use: the link stays as it was.
  TestDoc full(LANGUAGE_LAD);
  // Fills the three operand ranges: 128 outputs, 512 flags and 127 open connectors take numbers
  // 21000 to 21766. The last operand, 4927, goes to a block numbered 0, so one block number stays
  // free while no operand does.
  int n = 0;
  for (int l = 600; l < 728; ++l) full.Put(BLOCK_TYPE_RELAYCOIL, 21000 + n++, l);
  for (int l = 1316; l < 1828; ++l) full.Put(BLOCK_TYPE_RELAYCOIL, 21000 + n++, l);
  for (int l = 4800; l < 4927; ++l) full.Put(BLOCK_TYPE_INVOUT, 21000 + n++, l);
  full.Put(BLOCK_TYPE_INVOUT, 0, 4927);  // a number outside the range leaves 21767 free
  CBlockObj* coil = doctest::NewBlock(BLOCK_TYPE_RELAYCOIL);
  // A marker that lies in none of the three operand ranges, so the check below can tell a link
  // left alone from one newly assigned. Running out of operands does not make the add fail.
  coil->m_nLinkId = 777;
  ASSERT_TRUE(full.doc.AddBlock(coil));
  EXPECT_EQ(coil->m_nId, 21767);
  EXPECT_EQ(coil->m_nLinkId, 777);
}

TEST(AddBlockLadder, AnalogOutputsTakeAnalogOutputsThenAnalogFlags) {
  // The 32 analog outputs get 4230 to 4261. The next element does not continue at 4262 but jumps
  // to the first analog flag, 4288.
  TestDoc t(LANGUAGE_LAD);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(t.Add(BLOCK_TYPE_AOUTLAD)->m_nLinkId, 4230 + i);
  EXPECT_EQ(t.Add(BLOCK_TYPE_AOUTLAD)->m_nLinkId, 4288);
}

// ---------------------------------------------------------------------------
// Function block numbers

TEST(AddBlockFunction, NumberIsTheCountWhileItIsFree) {
  // The first guess is 9000 plus the number of function blocks present, whatever their type: after
  // five AND blocks the OR gets 9005.
  TestDoc t;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Add(BLOCK_TYPE_AND)->m_nId, 9000 + i);
  EXPECT_EQ(t.Add(BLOCK_TYPE_OR)->m_nId, 9005);

  // Delete 9001 and renumber the rest densely, as the deletion does.
  CBlockObj* gone = t.doc.FindBlockByNumber(9001);
  // RemoveBlock only takes the block out of the list, so the test deletes it. Of six blocks five
  // remain and are renumbered 9000 to 9004. The count is then 5 again and 9005, freed by the
  // renumbering, is handed out a second time.
  ASSERT_TRUE(t.doc.RemoveBlock(gone));
  delete gone;
  int n = 9000;
  for (CObject* p : t.doc.m_blockList) t.doc.RenumberBlock(static_cast<CBlockObj*>(p), n++);
  EXPECT_EQ(t.Add(BLOCK_TYPE_NOT)->m_nId, 9005);
  EXPECT_EQ(t.doc.FindBlockByNumber(9005)->m_nType, BLOCK_TYPE_NOT);
}

TEST(AddBlockFunction, TakenCountFallsBackToTheLowestFreeNumber) {
  TestDoc t;
  t.Put(BLOCK_TYPE_AND, 9000);
  // The fallback fills the gap at 9001. With three blocks present the count then names 9003, which
  // is free, so the next block takes it without a search.
  t.Put(BLOCK_TYPE_AND, 9002);  // a gap: the count (2) names a taken number
  CBlockObj* b = t.Add(BLOCK_TYPE_AND);
  EXPECT_EQ(b->m_nId, 9001);
  // Plain blocks without a numbering class (cursor key) are function blocks.
  EXPECT_EQ(t.Add(BLOCK_TYPE_CURSOR_KEY)->m_nId, 9003);
}

TEST(AddBlockFunction, FullRangeIsRefused) {
  // Put fills the whole number range without going through the placement limits, so it is the lack
  // of a free number that makes AddBlock fail. The list must still hold 2000 blocks, and the
  // refused one stays with the test.
  TestDoc t;
  for (int n = FIRST_FUNCTION_BLOCK_NUMBER; n <= LAST_FUNCTION_BLOCK_NUMBER; ++n) t.Put(BLOCK_TYPE_AND, n);
  CBlockObj* extra = doctest::NewBlock(BLOCK_TYPE_AND);
  EXPECT_FALSE(t.doc.AddBlock(extra));
  EXPECT_EQ(t.doc.m_blockList.GetCount(), 2000);
  delete extra;
}

// ---------------------------------------------------------------------------
// Paste

TEST(AddPastedBlock, FreeNumberIsKeptTakenNumberIsReplaced) {
  // Pasting keeps a free number and its link but resets the input option, here from 3 to 0. When
  // the number is taken, the block is numbered like a new one and the link follows the new number:
  // 100 gives link 0.
  TestDoc t;
  CBlockObj* keep = doctest::NewBlock(BLOCK_TYPE_IN);
  keep->m_nId = 105;
  keep->m_nLinkId = 5;
  static_cast<CBlockIn*>(keep)->m_nInputOption = 3;
  ASSERT_TRUE(t.doc.AddPastedBlock(keep));
  EXPECT_EQ(keep->m_nId, 105);
  EXPECT_EQ(keep->m_nLinkId, 5);
  EXPECT_EQ(static_cast<CBlockIn*>(keep)->m_nInputOption, 0);

  CBlockObj* clash = doctest::NewBlock(BLOCK_TYPE_IN);
  clash->m_nId = 105;
  clash->m_nLinkId = 5;
  ASSERT_TRUE(t.doc.AddPastedBlock(clash));
  EXPECT_EQ(clash->m_nId, 100);
  EXPECT_EQ(clash->m_nLinkId, 0);
}

TEST(AddPastedBlock, LadderContactsKeepTheirOperand) {
  TestDoc t(LANGUAGE_LAD);
  // The clash is on the block number only, so the contact moves to 12001 and keeps operand 1320.
  // Giving it the first operand, as for a newly added contact, would change what the pasted
  // program reads.
  t.Put(BLOCK_TYPE_MAKE, 12000, 100);
  CBlockObj* pasted = doctest::NewBlock(BLOCK_TYPE_MAKE);
  pasted->m_nId = 12000;
  pasted->m_nLinkId = 1320;
  ASSERT_TRUE(t.doc.AddPastedBlock(pasted));
  EXPECT_EQ(pasted->m_nId, 12001);
  EXPECT_EQ(pasted->m_nLinkId, 1320);

  // Unlike the contact, the coil clashes on both counts. It needs a new number, 21001, and also a
  // new operand, 601, since 600 already has a writer.
  t.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600);
  CBlockObj* coil = doctest::NewBlock(BLOCK_TYPE_RELAYCOIL);
  coil->m_nId = 21000;
  coil->m_nLinkId = 600;
  ASSERT_TRUE(t.doc.AddPastedBlock(coil));
  EXPECT_EQ(coil->m_nId, 21001);
  EXPECT_EQ(coil->m_nLinkId, 601);
}

// A pasted coil or analog output element whose number is free but whose
// operand another element writes takes a free operand (the device keeps one
// writer of an operand); a ladder element numbered outside its type's
// numbers takes one of them; the others keep number and operand.
TEST(AddPastedBlock, LadderWritersTakeAFreeOperandAndElementsANumberOfTheirType) {
  // A writer that clashes is numbered afresh as a whole: the free number 21005 becomes 21001, the
  // lowest free one, and the operand becomes 602, the first unwritten output, even when the clash
  // was on a flag. A coil numbered outside its range loses its operand too, although 610 is free.
  // Contacts are not writers, so the break contact keeps operand 101 and the make contact may read
  // an operand numbered like a coil.
  const struct {
    const char* name;
    int nType, nId, nLink;
    int nWantId, nWantLink;
  } kRows[] = {
      {"coil on a written output", BLOCK_TYPE_RELAYCOIL, 21005, 600, 21001, 602},
      {"inverted output on a written flag", BLOCK_TYPE_INVOUT, 21005, 1316, 21001, 602},
      {"coil on a free output", BLOCK_TYPE_RELAYCOIL, 21005, 610, 21005, 610},
      {"analog output on a written one", BLOCK_TYPE_AOUTLAD, 22005, 4230, 22001, 4232},
      {"analog output on a free one", BLOCK_TYPE_AOUTLAD, 22005, 4240, 22005, 4240},
      {"coil numbered outside", BLOCK_TYPE_RELAYCOIL, -503316471, 610, 21001, 602},
      {"break contact numbered as a make", BLOCK_TYPE_BREAK, 12007, 101, 15000, 101},
      {"make contact on a written output", BLOCK_TYPE_MAKE, 12007, 21000, 12007, 21000},
  };
  // The program's writers: Q0, Q1, M0, AQ0, AQ1.
  const struct {
    // The gap at 21001 among the coil numbers and at 22001 among the analog ones is deliberate: it
    // tells the lowest free number from the next one after the highest. The first free operands
    // are 602 and 4232.
    int nType, nId, nLink;
  } kWriters[] = {{BLOCK_TYPE_RELAYCOIL, 21000, 600}, {BLOCK_TYPE_INVOUT, 21002, 601},
                  {BLOCK_TYPE_RELAYCOIL, 21003, 1316}, {BLOCK_TYPE_AOUTLAD, 22000, 4230},
                  {BLOCK_TYPE_AOUTLAD, 22002, 4231}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    // Each row gets a new document, because a block pasted by one row would occupy a number and an
    // operand that the next row expects to be free.
    TestDoc t(LANGUAGE_LAD);
    for (const auto& w : kWriters) t.Put(w.nType, w.nId, w.nLink);
    CBlockObj* pasted = doctest::NewBlock(row.nType);
    pasted->m_nId = row.nId;
    pasted->m_nLinkId = row.nLink;
    ASSERT_TRUE(t.doc.AddPastedBlock(pasted));
    EXPECT_EQ(pasted->m_nId, row.nWantId);
    EXPECT_EQ(pasted->m_nLinkId, row.nWantLink);
  }
}

TEST(AddPastedBlock, OtherBlocksAreFunctionBlocks) {
  TestDoc t;
  // A cursor key goes through function block numbering on paste too. Number 9000 is taken and the
  // count of one function block names 9001, which is free.
  t.Put(BLOCK_TYPE_AND, 9000);
  CBlockObj* pasted = doctest::NewBlock(BLOCK_TYPE_CURSOR_KEY);
  pasted->m_nId = 9000;
  ASSERT_TRUE(t.doc.AddPastedBlock(pasted));
  EXPECT_EQ(pasted->m_nId, 9001);
  EXPECT_FALSE(t.doc.AddPastedBlock(nullptr));
}

// ---------------------------------------------------------------------------
// Limits

TEST(CanAddBlocks, EveryTypeStopsAtItsLimit) {
  // The limit can depend on the model word: shift bits stop at 16 on 0x1188 and at 64 on 0x5188,
  // and shift registers at 1 and 4.
  struct Case {
    int type;
    int limit;
    WORD model;
  };
  const Case cases[] = {
      {BLOCK_TYPE_IN, 128, 0x5188},        {BLOCK_TYPE_SHIFT, 16, 0x1188},      {BLOCK_TYPE_SHIFT, 64, 0x5188},
      {BLOCK_TYPE_LOW, 1000, 0x5188},      {BLOCK_TYPE_HIGH, 1000, 0x5188},     {BLOCK_TYPE_OUT, 64, 0x5188},
      {BLOCK_TYPE_OPENX, 128, 0x5188},     {BLOCK_TYPE_FLAG, 512, 0x5188},      {BLOCK_TYPE_ANALOGIN, 64, 0x5188},
      {BLOCK_TYPE_ANALOGOUT, 32, 0x5188},  {BLOCK_TYPE_ANALOGFLAG, 512, 0x5188}, {BLOCK_TYPE_FKEY, 5, 0x5188},
      {BLOCK_TYPE_MAKE, 2560, 0x5188},     {BLOCK_TYPE_BREAK, 2560, 0x5188},    {BLOCK_TYPE_ACONTACT, 2560, 0x5188},
      {BLOCK_TYPE_RELAYCOIL, 768, 0x5188}, {BLOCK_TYPE_AOUTLAD, 544, 0x5188},   {BLOCK_TYPE_MSGTEXT, 16, 0x5188},
      {BLOCK_TYPE_SREG, 1, 0x1188},        {BLOCK_TYPE_SREG, 4, 0x5188},        {BLOCK_TYPE_AFILTER, 8, 0x5188},
      {BLOCK_TYPE_MALE, 1900, 0x5188},     {BLOCK_TYPE_FEMALE, 1900, 0x5188},   {BLOCK_TYPE_DATALOG, 1, 0x5188},
  };
  for (const Case& c : cases) {
    TestDoc t(LANGUAGE_FBD, c.model);
    // The blocks are all numbered 0, so only their count can decide. With one place left the
    // answer is yes and with none it is no, which pins the limit from both sides.
    for (int i = 0; i < c.limit - 1; ++i) t.Put(c.type, 0);
    EXPECT_TRUE(t.doc.CanAddBlocks(c.type, nullptr)) << c.type;
    t.Put(c.type, 0);
    EXPECT_FALSE(t.doc.CanAddBlocks(c.type, nullptr)) << c.type;
  }
}

TEST(CanAddBlocks, SubclassesCountAsTheirOwnType) {
  TestDoc t;
  // The High blocks reach their own limit of 1000. Were they also counted as Low through
  // inheritance, the Low check below would fail. The make and break contacts repeat this with
  // their limit of 2560.
  for (int i = 0; i < 1000; ++i) t.Put(BLOCK_TYPE_HIGH, 0);
  EXPECT_TRUE(t.doc.CanAddBlocks(BLOCK_TYPE_LOW, nullptr));  // High is a Low, but not counted as one
  for (int i = 0; i < 2560; ++i) t.Put(BLOCK_TYPE_BREAK, 0);
  EXPECT_TRUE(t.doc.CanAddBlocks(BLOCK_TYPE_MAKE, nullptr));
  // Coils and inverted outputs share one limit.
  for (int i = 0; i < 767; ++i) t.Put(BLOCK_TYPE_INVOUT, 0);
  // With 767 inverted outputs one place of the 768 is left, and the coil takes it. Asking for the
  // other type afterwards shows that both draw on the same total.
  EXPECT_TRUE(t.doc.CanAddBlocks(BLOCK_TYPE_RELAYCOIL, nullptr));
  t.Put(BLOCK_TYPE_RELAYCOIL, 0);
  EXPECT_FALSE(t.doc.CanAddBlocks(BLOCK_TYPE_INVOUT, nullptr));
}

TEST(CanAddBlocks, TallyOfNewBlocks) {
  TestDoc t;
  // The tally adds blocks about to be placed to those in the document. With the input limit of
  // 128, 123 + 5 just fits, while 124 + 5 = 129 does not.
  for (int i = 0; i < 123; ++i) t.Put(BLOCK_TYPE_IN, 0);
  BlockTypeTally tally;
  tally.nType = BLOCK_TYPE_IN;
  tally.nNewBlocks = 5;
  EXPECT_TRUE(t.doc.CanAddBlocks(BLOCK_TYPE_IN, &tally));
  t.Put(BLOCK_TYPE_IN, 0);
  EXPECT_FALSE(t.doc.CanAddBlocks(BLOCK_TYPE_IN, &tally));
}

TEST(CanAddBlocks, TypesWithoutALimitAreRefused) {
  TestDoc t;
  // A type code with no limit of its own is refused rather than taken as unlimited, so a new block
  // type needs a limit before it can be placed through this check.
  for (int type : {300, 400, 601, 811, 951, 0, -1}) EXPECT_FALSE(t.doc.CanAddBlocks(type, nullptr)) << type;
}

TEST(CanAddBlocks, TallyCountsCoilAndAnalogOutputLinks) {
  TestDoc t(LANGUAGE_LAD);
  // The links sit on the edges between the tally's ranges: 600 and 1315 count in the first, 1316
  // and 4799 in the second, 4800 in the third. These ranges run on past the operands handed out to
  // coils, whose outputs end at 727. Link 100 lies below them and is not counted, though the block
  // still counts as a coil.
  t.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600);
  t.Put(BLOCK_TYPE_RELAYCOIL, 21001, 1315);
  t.Put(BLOCK_TYPE_INVOUT, 21002, 1316);
  t.Put(BLOCK_TYPE_RELAYCOIL, 21003, 4799);
  t.Put(BLOCK_TYPE_RELAYCOIL, 21004, 4800);
  t.Put(BLOCK_TYPE_RELAYCOIL, 21005, 100);  // no operand range
  BlockTypeTally coils;
  coils.nType = BLOCK_TYPE_RELAYCOIL;
  ASSERT_TRUE(t.doc.CanAddBlocks(BLOCK_TYPE_RELAYCOIL, &coils));
  EXPECT_EQ(coils.nLinks[0], 2);
  EXPECT_EQ(coils.nLinks[1], 2);
  EXPECT_EQ(coils.nLinks[2], 1);

  t.Put(BLOCK_TYPE_AOUTLAD, 22000, 4230);
  t.Put(BLOCK_TYPE_AOUTLAD, 22001, 4287);
  t.Put(BLOCK_TYPE_AOUTLAD, 22002, 4288);
  BlockTypeTally analog;
  analog.nType = BLOCK_TYPE_AOUTLAD;
  // Analog outputs fill only the first two counters, split between 4287 and 4288. The preset 42
  // shows that the third one is neither cleared nor added to.
  analog.nLinks[2] = 42;
  ASSERT_TRUE(t.doc.CanAddBlocks(BLOCK_TYPE_AOUTLAD, &analog));
  EXPECT_EQ(analog.nLinks[0], 2);
  EXPECT_EQ(analog.nLinks[1], 1);
  EXPECT_EQ(analog.nLinks[2], 42);
}

TEST(CheckPlacementLimits, FunctionBlockCountAndMemory) {
  TestDoc t;
  // At most 1024 function blocks may be placed, well below the 2000 numbers available. With 1023
  // present one more fits; the block numbered 10023 makes it 1024 and the next is refused. Inputs
  // do not count towards this total.
  for (int i = 0; i < 1023; ++i) t.Put(BLOCK_TYPE_NOT, 9000 + i);
  EXPECT_EQ(t.doc.CheckPlacementLimits(BLOCK_TYPE_AND, 12), PLACEMENT_OK);
  t.Put(BLOCK_TYPE_NOT, 10023);
  EXPECT_EQ(t.doc.CheckPlacementLimits(BLOCK_TYPE_AND, 12), PLACEMENT_TOO_MANY_BLOCKS);
  EXPECT_EQ(t.doc.CheckPlacementLimits(BLOCK_TYPE_IN, 0), PLACEMENT_OK);  // inputs still fit

  TestDoc m;
  // The memory limit includes the block being placed: 24555 + 20 = 24575 fits and 24556 + 20 =
  // 24576 does not. A block that needs no memory still fits afterwards.
  m.Put(BLOCK_TYPE_AND, 9000)->m_wMemSize = 24555;
  EXPECT_EQ(m.doc.CheckPlacementLimits(BLOCK_TYPE_WT, 20), PLACEMENT_OK);  // 24575 fits
  m.Put(BLOCK_TYPE_AND, 9001)->m_wMemSize = 1;
  EXPECT_EQ(m.doc.CheckPlacementLimits(BLOCK_TYPE_WT, 20), PLACEMENT_NO_MEMORY);
  EXPECT_EQ(m.doc.CheckPlacementLimits(BLOCK_TYPE_ROL, 0), PLACEMENT_OK);

  TestDoc s(LANGUAGE_FBD, 0x1188);
  // Neither the block count nor memory is near its limit here, so the answer must come from the
  // limit of the type: one shift register on this model, and five function keys.
  s.Put(BLOCK_TYPE_SREG, 9000);
  EXPECT_EQ(s.doc.CheckPlacementLimits(BLOCK_TYPE_SREG, 12), PLACEMENT_TYPE_LIMIT);
  for (int i = 0; i < 5; ++i) s.Put(BLOCK_TYPE_FKEY, 1300 + i);
  EXPECT_EQ(s.doc.CheckPlacementLimits(BLOCK_TYPE_FKEY, 0), PLACEMENT_TYPE_LIMIT);
}

// ---------------------------------------------------------------------------
// Counters

TEST(Counters, CountTheirBlocks) {
  TestDoc t;
  EXPECT_EQ(t.doc.CountNumberedBlocks(), 0);
  EXPECT_EQ(t.doc.GetUsedProgramMemory(), 0);
  CBlockObj* named = t.Put(BLOCK_TYPE_AND, 9000);
  // The counters draw their lines differently. Only 9000 and 10999 lie in the function number
  // range, so two are numbered. Memory goes by kind instead: it includes the AND at 11000 but not
  // the 100 of the connector. The named input is left out of the named count.
  named->m_strName = u"pump";
  named->m_wMemSize = 12;
  // Read as a signed 16-bit value, 0xFFFF would count as -1 and lower the total instead of adding
  // 65535.
  t.Put(BLOCK_TYPE_AND, 10999)->m_wMemSize = 0xFFFF;  // memory counts unsigned
  t.Put(BLOCK_TYPE_IN, 100)->m_strName = u"named input";
  t.Put(BLOCK_TYPE_MALE, 5000)->m_wMemSize = 100;      // not a function block
  t.Put(BLOCK_TYPE_FEMALE, 7000);
  t.Put(BLOCK_TYPE_AND, 11000)->m_wMemSize = 12;
  EXPECT_EQ(t.doc.CountNumberedBlocks(), 2);
  EXPECT_EQ(t.doc.CountBlocksExceptConnectors(), 4);
  EXPECT_EQ(t.doc.CountNamedBlocks(), 1);
  EXPECT_EQ(t.doc.GetUsedProgramMemory(), 12 + 0xFFFF + 12);
}

TEST(Counters, ReferenceBlocksBySeries) {
  TestDoc newer;
  newer.Put(BLOCK_TYPE_AND, 9000);                            // logic: never
  // On the newer series the lowest bit of m_byCaps decides for a counter: 0x01 has it and 0x0E has
  // the three bits above it but not this one.
  newer.Put(BLOCK_TYPE_COUNTER, 9001)->m_byCaps = 0x01;       // a value reference
  newer.Put(BLOCK_TYPE_COUNTER, 9002)->m_byCaps = 0x0E;       // no value reference
  newer.Put(BLOCK_TYPE_ABS, 9003);
  newer.Put(BLOCK_TYPE_IN, 100);                              // not a function block
  // The argument names a block to leave out of the count, and -1 leaves out none. Without block
  // 9001 only the ABS block remains.
  EXPECT_EQ(newer.doc.CountReferenceBlocks(-1), 2);
  EXPECT_EQ(newer.doc.CountReferenceBlocks(9001), 1);

  TestDoc older(LANGUAGE_FBD, 0x2188);
  // On the older series four of these six types count. The number is 9000 plus the type code, so
  // leaving out 9803 removes the block of type 803 and the count drops to 3.
  for (int type : {800, 803, 804, 805, 806, 866}) older.Put(type, 9000 + type);
  EXPECT_EQ(older.doc.CountReferenceBlocks(-1), 4);
  EXPECT_EQ(older.doc.CountReferenceBlocks(9803), 3);
}

TEST(GetBlockCategory, ByTypeCode) {
  struct Case {
    int type;
    int category;
  };
  // The codes sit on both sides of the category edges, for example 413 and 414, or 599 and 600.
  // Category 2 covers two separate ranges, 300 to 413 and 800 to 899, so a single range check
  // cannot replace it.
  const Case cases[] = {{299, 0}, {300, 2}, {413, 2}, {414, 0}, {599, 0}, {600, 1}, {705, 1}, {799, 1},
                        {800, 2}, {899, 2}, {900, 3}, {901, 3}, {902, 0}, {911, 4}, {951, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(CFenraDoc::GetBlockCategory(c.type), c.category) << c.type;
}

TEST(UpdateBlockMemorySizes, FollowsTheModelWord) {
  struct Case {
    WORD model;
    WORD yt, sreg, mw;
  };
  // The model word counts as a whole: 0x5187 gets the smaller sizes, and 0x6100 gets the larger
  // ones although its low byte is below 0x88. The AND block shows that other types keep the size
  // they had.
  for (const Case& c : {Case{0x5188, 14, 16, 22}, Case{0x5187, 8, 12, 18}, Case{0x6100, 14, 16, 22}}) {
    TestDoc t(LANGUAGE_FBD, c.model);
    CBlockObj* yt = t.Put(BLOCK_TYPE_YT, 9000);
    CBlockObj* sreg = t.Put(BLOCK_TYPE_SREG, 9001);
    CBlockObj* mw = t.Put(BLOCK_TYPE_MW, 9002);
    CBlockObj* other = t.Put(BLOCK_TYPE_AND, 9003);
    other->m_wMemSize = 12;
    t.doc.UpdateBlockMemorySizes();
    EXPECT_EQ(yt->m_wMemSize, c.yt);
    EXPECT_EQ(sreg->m_wMemSize, c.sreg);
    EXPECT_EQ(mw->m_wMemSize, c.mw);
    EXPECT_EQ(other->m_wMemSize, 12);
  }
}

// ---------------------------------------------------------------------------
// Lookups

TEST(FindBlockByNumber, FirstMatchInListOrder) {
  TestDoc t;
  // Two blocks share number 9000 on purpose. The index must answer with the one earlier in the
  // list, so its order among equal numbers matters.
  CBlockObj* a = t.Put(BLOCK_TYPE_AND, 9000);
  CBlockObj* b = t.Put(BLOCK_TYPE_OR, 9000);
  t.Put(BLOCK_TYPE_IN, 100);
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), a);
  EXPECT_EQ(t.doc.FindBlockByNumber(100)->m_nType, BLOCK_TYPE_IN);
  EXPECT_EQ(t.doc.FindBlockByNumber(101), nullptr);
  EXPECT_EQ(t.doc.FindBlockByNumber(-1), nullptr);

  // Removing the first of two leaves the second.
  ASSERT_TRUE(t.doc.RemoveBlock(a));
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), b);
  EXPECT_FALSE(t.doc.RemoveBlock(a));
  delete a;

  // A reordered list (the simulation order) changes the first match.
  CBlockObj* c = t.Put(BLOCK_TYPE_NOT, 9000);
  t.doc.m_blockList.RemoveAt(t.doc.m_blockList.Find(c));
  t.doc.m_blockList.AddHead(c);
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), c);
}

TEST(FindBlockByNumber, FollowsRenumbering) {
  TestDoc t;
  CBlockObj* a = t.Add(BLOCK_TYPE_AND);
  CBlockObj* b = t.Add(BLOCK_TYPE_AND);
  // This lookup comes before the renumbering so that the index already holds 9001. Otherwise the
  // checks below could pass with an index built only afterwards.
  ASSERT_EQ(t.doc.FindBlockByNumber(9001), b);
  t.doc.RenumberBlock(b, 9500);
  EXPECT_EQ(t.doc.FindBlockByNumber(9001), nullptr);
  EXPECT_EQ(t.doc.FindBlockByNumber(9500), b);

  // Written directly: announced through InvalidateNumberIndex.
  a->m_nId = 9700;
  t.doc.InvalidateNumberIndex();
  EXPECT_EQ(t.doc.FindBlockByNumber(9700), a);
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), nullptr);

  // Even unannounced, a stale entry is never answered.
  b->m_nId = 9000;
  // Only the wrong answer is ruled out: b now carries 9000 and must not be returned for 9500.
  // Finding it under its new number is not checked, since the change was not announced.
  EXPECT_NE(t.doc.FindBlockByNumber(9500), b);
}

// The lookup answers from a table by number while the numbers lie close
// together and from the sorted index otherwise; both must give the first
// block of the list, also after blocks are appended inside and outside the
// numbers in use.
TEST(FindBlockByNumber, SameAnswerForCloseAndScatteredNumbers) {
  struct Layout {
    const char* name;
    std::vector<int> numbers;
  };
  // Both layouts hold duplicates, so they also check which of two equal numbers wins. The close
  // one spans 9000 to 9005, the scattered one 100 to 22000.
  const Layout layouts[] = {
      {"close", {9003, 9000, 9001, 9001, 9002, 9005, 9000}},
      {"scattered", {22000, 100, 9000, 100, 15000, 9001, 4230}},
  };
  ForEachRow(layouts, [&](const Layout& layout) {
    SCOPED_TRACE(layout.name);
    TestDoc t;
    for (int n : layout.numbers) t.Put(BLOCK_TYPE_AND, n);
    // The reference answer: a plain walk through the list that uses no index, so it cannot share a
    // mistake with the lookup under test.
    auto firstInList = [&](int n) -> CBlockObj* {
      for (CObject* p : t.doc.m_blockList)
        if (static_cast<CBlockObj*>(p)->m_nId == n) return static_cast<CBlockObj*>(p);
      return nullptr;
    };
    auto expectSame = [&](const char* when) {
      // Probes the numbers in use, their neighbours and the ones added later. Because it runs
      // before each change, the lookup has already been used when the next block is appended or
      // renumbered.
      for (int n : {-1, 0, 99, 100, 101, 4230, 8999, 9000, 9001, 9002, 9003, 9004, 9005, 9006, 9010, 15000, 22000,
                    22001})
        EXPECT_EQ(t.doc.FindBlockByNumber(n), firstInList(n)) << when << ", number " << n;
    };
    expectSame("as read");
    // Appends: a free number inside the range, then numbers below and far above it.
    for (int n : {9004, 101, 22001}) {
      // Pasting is used because it keeps a free number, where a plain add would choose its own.
      // The assertion on the number guards this, as the case would otherwise test something else.
      CBlockObj* b = doctest::NewBlock(BLOCK_TYPE_IN);
      b->m_nId = n;
      ASSERT_TRUE(t.doc.AddPastedBlock(b));
      ASSERT_EQ(b->m_nId, n);
      expectSame("after an append");
    }
    // In the close layout a second block numbered 9000 now has to come forward as the first match.
    // In the scattered one 9000 must no longer be found.
    t.doc.RenumberBlock(firstInList(9000), 9010);
    expectSame("after renumbering");
  });
}

TEST(FindBlockByNumber, LadderPowerBusComesFirst) {
  TestDoc lad(LANGUAGE_LAD);
  EXPECT_EQ(lad.doc.FindBlockByNumber(-1), nullptr);  // no bus drawn yet
  // An ordinary block may carry -1 as well and is found until a bus exists. From then on the bus
  // wins in a ladder document, while a function block document does not answer -1 with its bus.
  CBlockObj* listed = lad.Put(BLOCK_TYPE_AND, -1);
  EXPECT_EQ(lad.doc.FindBlockByNumber(-1), listed);
  CPowerBusObj* bus = lad.AddPowerBus();
  EXPECT_EQ(lad.doc.FindBlockByNumber(-1), bus);
  EXPECT_EQ(lad.doc.GetPowerBus(), bus);

  TestDoc fbd;
  fbd.AddPowerBus();
  EXPECT_EQ(fbd.doc.FindBlockByNumber(-1), nullptr);
}

TEST(FindBlockByNumber, ListChangedThroughTheBaseClassIsNoticed) {
  TestDoc t;
  CBlockObj* a = t.Add(BLOCK_TYPE_AND);
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), a);
  CObList& plain = t.doc.m_blockList;  // as a caller holding a CObList would
  // RemoveAll only unlinks, so the block is still valid and can be appended again below, which
  // also returns it to the document.
  plain.RemoveAll();
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), nullptr);
  plain.AddTail(a);
  EXPECT_EQ(t.doc.FindBlockByNumber(9000), a);
}

TEST(FindLinkedBlock, MatchesLinkAndType) {
  TestDoc t(LANGUAGE_LAD);
  // The contact and the coil share link 100 and the contact comes first in the list, so matching
  // on the link alone would return the wrong block.
  t.Put(BLOCK_TYPE_MAKE, 12000, 100);
  CBlockObj* coil = t.Put(BLOCK_TYPE_RELAYCOIL, 21000, 100);
  EXPECT_EQ(t.doc.FindLinkedBlock(100, BLOCK_TYPE_RELAYCOIL), coil);
  EXPECT_EQ(t.doc.FindLinkedBlock(101, BLOCK_TYPE_RELAYCOIL), nullptr);
}

TEST(BlockAtPoint, EdgesFollowRectangleRules) {
  TestDoc t;
  CBlockObj* b = t.Put(BLOCK_TYPE_AND, 9000);
  // Left and top edges belong to the block, right and bottom do not: x runs from 100 to 124 and y
  // from 50 to 89. With pins the block reaches 9 further on either side, so x runs from 91 to 133.
  b->m_ptPos = {100, 50};
  b->m_nWidth = 25;
  b->m_nHeight = 40;
  EXPECT_EQ(t.doc.BlockAtPoint({100, 50}), b);
  EXPECT_EQ(t.doc.BlockAtPoint({124, 89}), b);
  EXPECT_EQ(t.doc.BlockAtPoint({125, 60}), nullptr);
  EXPECT_EQ(t.doc.BlockAtPoint({110, 90}), nullptr);
  EXPECT_EQ(t.doc.BlockAtPointWithPins({133, 60}), b);
  EXPECT_EQ(t.doc.BlockAtPointWithPins({134, 60}), nullptr);
  EXPECT_EQ(t.doc.BlockAtPointWithPins({91, 60}), b);
  EXPECT_EQ(t.doc.BlockAtPointWithPins({90, 60}), nullptr);
}

TEST(CommentAtPoint, InsideTheBox) {
  TestDoc t;
  EXPECT_EQ(t.doc.CommentAtPoint({0, 0}), nullptr);
  auto* c = new CBlockComment;
  // The box ends before 10 + 50 = 60, so 59 is inside and 60 is not. Adding a null comment leaves
  // the list unchanged.
  c->m_ptPos = {10, 10};
  c->m_size = {50, 20};
  t.doc.AddComment(c);
  t.doc.AddComment(nullptr);
  EXPECT_EQ(t.doc.m_commentList.GetCount(), 1);
  EXPECT_EQ(t.doc.CommentAtPoint({59, 29}), c);
  EXPECT_EQ(t.doc.CommentAtPoint({60, 29}), nullptr);
}

// Wires between blocks for the wire lookups.
struct WireFixture : ::testing::Test {
  // Stores the wire in the document, which deletes it with its other contents. A test that unlinks
  // a wire has to delete it itself.
  CConnectLineObj* Wire(CBlockObj* src, int srcPin, CBlockObj* dst, int dstPin) {
    auto* w = new CConnectLineObj;
    w->m_pSrcBlock = src;
    w->m_nSrcPin = srcPin;
    w->m_pDstBlock = dst;
    w->m_nDstPin = dstPin;
    t.doc.AddLine(w);
    return w;
  }
  // Must stay declared before the blocks: members are initialised in declaration order, and the
  // three below are created through this document.
  TestDoc t;
  CBlockObj* a = t.Put(BLOCK_TYPE_AND, 9000);
  CBlockObj* b = t.Put(BLOCK_TYPE_OR, 9001);
  CBlockObj* c = t.Put(BLOCK_TYPE_NOT, 9002);
};

TEST_F(WireFixture, DuplicateLineInEitherDirection) {
  CConnectLineObj* existing = Wire(a, 10, b, 0);
  // Dragging the end of a wire from a's output onto b's input 0 again.
  CConnectLineObj drag;
  // Describes a wire being dragged by its end, so the source pin is the fixed side and the block
  // and pin passed to the call are the candidate target. It lives on the stack and is not added to
  // the document.
  drag.m_pSrcBlock = a;
  drag.m_nSrcPin = 10;
  drag.m_nDragEnd = 1;
  EXPECT_TRUE(t.doc.HasDuplicateLine(&drag, b, 0));
  EXPECT_FALSE(t.doc.HasDuplicateLine(&drag, b, 1));
  // The wire was drawn from the input: found in the other direction too.
  existing->m_pSrcBlock = b;
  existing->m_nSrcPin = 0;
  existing->m_pDstBlock = a;
  existing->m_nDstPin = 10;
  EXPECT_TRUE(t.doc.HasDuplicateLine(&drag, b, 0));
  // Dragging the start side: the end pin stays.
  CConnectLineObj start;
  start.m_pDstBlock = b;
  start.m_nDstPin = 0;
  start.m_nDragEnd = -1;
  EXPECT_TRUE(t.doc.HasDuplicateLine(&start, a, 10));
  EXPECT_FALSE(t.doc.HasDuplicateLine(&start, c, 10));
}

// A connector's wire is found at either of its ends, and its far end is the
// block the pair stands for, whichever end the wire was drawn from.
TEST_F(WireFixture, ConnectorLineIsFoundWhicheverEndItWasDrawnFrom) {
  CBlockObj* male = t.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* female = t.Put(BLOCK_TYPE_FEMALE, 7000);
  CConnectLineObj* fromFemale = Wire(female, 10, c, 0);
  CConnectLineObj* toMale = Wire(a, 10, male, 0);
  // An ordinary wire that involves no connector. It gives b a wire, so the null answer for b below
  // comes from its type and not from a lack of wires.
  Wire(a, 10, b, 0);
  EXPECT_EQ(t.doc.FindConnectorLine(male), toMale);
  EXPECT_EQ(t.doc.FindConnectorLine(female), fromFemale);
  EXPECT_EQ(t.doc.FindConnectorLine(b), nullptr);  // not a connector
  EXPECT_EQ(t.doc.FindConnectorLine(nullptr), nullptr);
  EXPECT_EQ(FarEndFromConnector(*toMale, male).pBlock, a);
  EXPECT_EQ(FarEndFromConnector(*fromFemale, female).pBlock, c);
  EXPECT_EQ(FarEndFromConnector(*fromFemale, female).nPin, 0);
  // The same wires stored from their other ends.
  std::swap(toMale->m_pSrcBlock, toMale->m_pDstBlock);
  std::swap(toMale->m_nSrcPin, toMale->m_nDstPin);
  std::swap(fromFemale->m_pSrcBlock, fromFemale->m_pDstBlock);
  std::swap(fromFemale->m_nSrcPin, fromFemale->m_nDstPin);
  EXPECT_EQ(t.doc.FindConnectorLine(male), toMale);
  EXPECT_EQ(t.doc.FindConnectorLine(female), fromFemale);
  EXPECT_EQ(FarEndFromConnector(*toMale, male).pBlock, a);
  EXPECT_EQ(FarEndFromConnector(*toMale, male).nPin, 10);
  EXPECT_EQ(FarEndFromConnector(*fromFemale, female).pBlock, c);
}

TEST(ConnectorPartner, EndsOfAPairFindEachOther) {
  TestDoc t;
  CBlockObj* male = t.Put(BLOCK_TYPE_MALE, 5003);
  CBlockObj* female = t.Put(BLOCK_TYPE_FEMALE, 7003);
  CBlockObj* lonely = t.Put(BLOCK_TYPE_MALE, 5004);  // its female was never placed
  CBlockObj* flag = t.Put(BLOCK_TYPE_FLAG, 1316);
  t.Put(BLOCK_TYPE_FLAG, 3316);  // numbered as if it were the flag's partner
  // The partner number is 2000 away: 5003 and 7003 name each other. It is computed from the number
  // alone, so the lonely connector still yields 7004 and only the search for the block comes back
  // empty. For a block that is not a connector it is 0.
  EXPECT_EQ(ConnectorPartnerNumber(male), 7003);
  EXPECT_EQ(ConnectorPartnerNumber(female), 5003);
  EXPECT_EQ(ConnectorPartnerNumber(lonely), 7004);
  EXPECT_EQ(ConnectorPartnerNumber(flag), 0);
  EXPECT_EQ(t.doc.FindConnectorPartner(male), female);
  EXPECT_EQ(t.doc.FindConnectorPartner(female), male);
  EXPECT_EQ(t.doc.FindConnectorPartner(lonely), nullptr);
  EXPECT_EQ(t.doc.FindConnectorPartner(flag), nullptr);
  EXPECT_EQ(t.doc.FindConnectorPartner(nullptr), nullptr);
}

TEST_F(WireFixture, RemoveLineOnlyUnlinks) {
  CConnectLineObj* w = Wire(a, 10, b, 0);
  // The flag is cleared before each call because adding the wire may have set it. Removing a wire
  // that is present marks the document as modified; removing it again does not. The wire outlives
  // both calls, so the test deletes it.
  t.doc.SetModifiedFlag(FALSE);
  t.doc.RemoveLine(w);
  EXPECT_TRUE(t.doc.m_lineList.IsEmpty());
  EXPECT_TRUE(t.doc.IsModified());
  t.doc.SetModifiedFlag(FALSE);
  t.doc.RemoveLine(w);  // absent: nothing
  EXPECT_FALSE(t.doc.IsModified());
  delete w;
}

// ---------------------------------------------------------------------------
// Construction and contents

TEST(CFenraDocLifecycle, ConstructorDefaults) {
  // The constructor takes the model from this global. It is put back right after construction,
  // before any check, so later tests see the value they expect.
  const WORD saved = g_wHardwareCode;
  g_wHardwareCode = 0x2188;
  CFenraDoc doc;
  g_wHardwareCode = saved;
  EXPECT_EQ(doc.m_hardware.m_wModel, 0x2188);
  EXPECT_EQ(doc.m_hardware.m_wMinFirmware, 0xB100);
  EXPECT_EQ(doc.m_hardware.m_strSeries, u"Not QLX Series");
  EXPECT_FALSE(doc.IsNewerSeries());
  EXPECT_EQ(doc.m_nLanguage, LANGUAGE_FBD);
  for (int v : doc.m_nPageLayout) EXPECT_EQ(v, 1);
  EXPECT_EQ(doc.m_signature[0], 'U');
  EXPECT_EQ(doc.m_signature[2], 'U');
  EXPECT_EQ(doc.m_signature[3], 0xAA);
  EXPECT_EQ(doc.m_signature[99], 0xAA);
  EXPECT_EQ(doc.m_aqRangeTypes.GetSize(), 32);
  EXPECT_EQ(doc.m_aqStopValues.GetSize(), 32);
  EXPECT_EQ(doc.m_comPorts[2], ComPortSettings());
  EXPECT_EQ(doc.m_nSyncTime, 5000);
  EXPECT_EQ(doc.m_nTempLow, -20);
  EXPECT_EQ(doc.m_nScopeTime, 5);
  EXPECT_EQ(doc.m_rcDiagram.right, doc.m_sizePage.cx);
  // Filling in the defaults must not count as an edit, or a new, untouched document would appear
  // changed.
  EXPECT_FALSE(doc.IsModified());
}

TEST(CFenraDocLifecycle, DeleteContentsEmptiesTheOwnedLists) {
  TestDoc t(LANGUAGE_LAD);
  t.Add(BLOCK_TYPE_MAKE);
  t.doc.AddLine(new CConnectLineObj);
  t.doc.AddComment(new CBlockComment);
  t.AddPowerBus();
  t.doc.m_ladNames.SetAt(100, u"start");
  t.doc.DeleteContents();
  EXPECT_TRUE(t.doc.m_blockList.IsEmpty());
  EXPECT_TRUE(t.doc.m_lineList.IsEmpty());
  EXPECT_TRUE(t.doc.m_commentList.IsEmpty());
  EXPECT_TRUE(t.doc.m_powerBusList.IsEmpty());
  EXPECT_EQ(t.doc.m_ladNames.GetCount(), 1);  // the ladder names stay with the document
  // The index has to be dropped along with the blocks; a leftover entry would lead to a deleted
  // block.
  EXPECT_EQ(t.doc.FindBlockByNumber(12000), nullptr);
}

TEST(GetPinPoint, OnlyPinsTheBlockHas) {
  TestDoc t;
  CBlockObj* b = t.Add(BLOCK_TYPE_XOR);  // inputs 0 and 1, output 10
  b->m_ptPos = {100, 100};
  // Starts with values that are unlikely to match a real pin rectangle, so the comparison below
  // fails if the call reports success without writing the result.
  RECT rc = {1, 1, 1, 1};
  ASSERT_TRUE(t.doc.GetPinPoint(&rc, b, 0));
  CRect want;
  b->GetPinRect(&want, 0, 5);
  EXPECT_TRUE(want.EqualRect(&rc));
  EXPECT_TRUE(t.doc.GetPinPoint(&rc, b, 10));
  // Pins 2 and 11 are the first ones past the inputs and the output of this block. A pin number in
  // the usual range is therefore not enough; the block must have that pin.
  for (int pin : {2, 11, -1, 20}) EXPECT_FALSE(t.doc.GetPinPoint(&rc, b, pin)) << pin;
  EXPECT_FALSE(t.doc.GetPinPoint(&rc, nullptr, 0));
}
