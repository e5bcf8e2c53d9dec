// The window-free editing rules: what the toolbox places and where, the
// sheet's margins, moving the selection with its wires, and deleting with
// every reference cleared and the function blocks renumbered.
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "document/DiagramEdit.h"
#include "messagetext/core/Widget.h"
#include "support/table/Rows.h"

using namespace doctest;

namespace {

// A wire from an output to an input, its pin entries set as wiring sets them.
CConnectLineObj* Wire(CFenraDoc& doc, CBlockObj* pSrc, int nSrcPin, CBlockObj* pDst, int nDstPin) {
  auto* w = new CConnectLineObj;
  w->m_pSrcBlock = pSrc;
  w->m_pDstBlock = pDst;
  w->m_nSrcId = pSrc->m_nId;
  w->m_nDstId = pDst->m_nId;
  w->m_nSrcPin = nSrcPin;
  w->m_nDstPin = nDstPin;
  w->m_ptStart = {pSrc->m_ptPos.x + 30, pSrc->m_ptPos.y + 10};
  w->m_ptEnd = {pDst->m_ptPos.x - 5, pDst->m_ptPos.y + 10};
  const int mid = (w->m_ptStart.x + w->m_ptEnd.x) / 2;
  for (POINT p : {w->m_ptStart, POINT{mid, w->m_ptStart.y}, POINT{mid, w->m_ptEnd.y}, w->m_ptEnd}) w->m_route.Add(p);
  pSrc->m_nSrcId[nSrcPin] = pDst->m_nId;
  pDst->m_nSrcId[nDstPin] = pSrc->m_nId;
  doc.m_lineList.AddTail(w);
  return w;
}

CBlockObj* At(TestDoc& t, int nType, int x, int y) {
  CBlockObj* b = t.Add(nType);
  b->m_ptPos = {x, y};
  SetNewBlockSize(b);
  return b;
}

}  // namespace

TEST(ToolboxPlacement, MemoryTableOfTheToolboxDiffersFromTheBlocksWhereItSays) {
  struct Case {
    int nType;
    BOOL bNewer;
    int nBytes;
  } cases[] = {{307, TRUE, 4},   {300, TRUE, 12},  {410, TRUE, 20},  {834, TRUE, 0},  {837, TRUE, 0},
               {856, TRUE, 16},  {879, TRUE, 0},   {411, FALSE, 8},  {411, TRUE, 14}, {812, FALSE, 12},
               {812, TRUE, 16},  {814, FALSE, 18}, {814, TRUE, 22},  {817, TRUE, 28}, {600, TRUE, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetToolboxBlockMemory(c.nType, c.bNewer), c.nBytes) << c.nType;
}

TEST(ToolboxPlacement, LimitsOfCountMemoryAndType) {
  TestDoc t;
  for (int i = 0; i < MAX_FUNCTION_BLOCKS; ++i) t.Put(BLOCK_TYPE_NOT, FIRST_FUNCTION_BLOCK_NUMBER + i);
  EXPECT_EQ(CheckToolboxPlacement(t.doc, BLOCK_TYPE_AND), PLACEMENT_TOO_MANY_BLOCKS);
  EXPECT_EQ(GetPlacementNoticeId(BLOCK_TYPE_AND, PLACEMENT_TOO_MANY_BLOCKS), 336u);
  // Inputs and outputs are still accepted.
  EXPECT_EQ(CheckToolboxPlacement(t.doc, BLOCK_TYPE_IN), PLACEMENT_OK);

  // Memory: a weekly timer (20 bytes) fits while the sum stays at or below 0x5FFF.
  TestDoc m;
  CBlockObj* pFill = m.Put(BLOCK_TYPE_AND, 9000);
  pFill->m_wMemSize = 0x5FFF - 20;
  EXPECT_EQ(CheckToolboxPlacement(m.doc, BLOCK_TYPE_WT), PLACEMENT_OK);
  pFill->m_wMemSize = 0x5FFF - 19;
  EXPECT_EQ(CheckToolboxPlacement(m.doc, BLOCK_TYPE_WT), PLACEMENT_NO_MEMORY);
  EXPECT_EQ(GetPlacementNoticeId(BLOCK_TYPE_WT, PLACEMENT_NO_MEMORY), 612u);
  pFill->m_wMemSize = 0x5FFF;
  EXPECT_EQ(CheckToolboxPlacement(m.doc, BLOCK_TYPE_ROL), PLACEMENT_OK);  // 0 bytes in the toolbox table

  // Per type: the seventeenth message text.
  TestDoc x;
  for (int i = 0; i < 16; ++i) x.Put(BLOCK_TYPE_MSGTEXT, 9000 + i);
  EXPECT_EQ(CheckToolboxPlacement(x.doc, BLOCK_TYPE_MSGTEXT), PLACEMENT_TYPE_LIMIT);
  EXPECT_EQ(GetPlacementNoticeId(BLOCK_TYPE_MSGTEXT, PLACEMENT_TYPE_LIMIT), 592u);
  EXPECT_EQ(GetPlacementNoticeId(BLOCK_TYPE_RELAYCOIL, PLACEMENT_TYPE_LIMIT), 600u);
}

TEST(ToolboxPlacement, BlockSizePositionAndSeriesMemory) {
  TestDoc older(LANGUAGE_FBD, 0x2101);
  TestDoc newer;
  std::unique_ptr<CBlockObj> yOld(MakeToolboxBlock(older.doc, BLOCK_TYPE_YT, {100, 50}, nullptr));
  std::unique_ptr<CBlockObj> yNew(MakeToolboxBlock(newer.doc, BLOCK_TYPE_YT, {100, 50}, nullptr));
  EXPECT_EQ(yOld->m_wMemSize, 8);
  EXPECT_EQ(yNew->m_wMemSize, 14);
  EXPECT_EQ(yNew->m_ptPos.x, 88);
  EXPECT_EQ(yNew->m_ptPos.y, 50);
  EXPECT_EQ(yNew->m_ptReserved.x, 88);
  std::unique_ptr<CBlockObj> gate(MakeToolboxBlock(newer.doc, BLOCK_TYPE_AND, {100, 50}, nullptr));
  EXPECT_EQ(gate->m_nWidth, 25);
  EXPECT_EQ(gate->m_nHeight, 40);  // four inputs
  std::unique_ptr<CBlockObj> in(MakeToolboxBlock(newer.doc, BLOCK_TYPE_IN, {100, 50}, nullptr));
  EXPECT_EQ(in->m_nHeight, 36);
  EXPECT_EQ(MakeToolboxBlock(newer.doc, BLOCK_TYPE_SOFTKEY, {100, 50}, nullptr), nullptr);

  // Ladder: nothing on or left of the power bus (its right edge at 32).
  TestDoc lad(LANGUAGE_LAD);
  CPowerBusObj* bus = lad.AddPowerBus();
  bus->m_ptPos = {28, 0};
  bus->m_nWidth = 4;
  std::unique_ptr<CBlockObj> c1(MakeToolboxBlock(lad.doc, BLOCK_TYPE_MAKE, {30, 80}, nullptr));
  std::unique_ptr<CBlockObj> c2(MakeToolboxBlock(lad.doc, BLOCK_TYPE_MAKE, {60, 80}, nullptr));
  EXPECT_EQ(c1->m_ptPos.x, 39);
  EXPECT_EQ(c2->m_ptPos.x, 48);

  // Message texts take the lowest free slot.
  BOOL slots[MESSAGE_TEXT_SLOTS] = {TRUE, TRUE, TRUE, FALSE};
  std::unique_ptr<CBlockObj> text(MakeToolboxBlock(newer.doc, BLOCK_TYPE_MSGTEXT, {100, 50}, slots));
  EXPECT_EQ(text->m_nPulseCount, 3);
  EXPECT_TRUE(slots[3]);
}

TEST(ToolboxPlacement, PointsNearTheEdgeArePulledInsideOutsideRefused) {
  TestDoc t;
  t.doc.m_rcDiagram = {0, 0, 1024, 768};
  struct Case {
    POINT in;
    BOOL bOk;
    POINT out;
  } cases[] = {{{10, 100}, TRUE, {25, 100}},   {{500, 300}, TRUE, {500, 300}}, {{1010, 760}, TRUE, {999, 718}},
               {{1024, 100}, FALSE, {}},       {{-1, 100}, FALSE, {}},        {{0, 0}, TRUE, {25, 25}}};
  ForEachRow(cases, [&](const Case& c) {
    POINT p = c.in;
    ASSERT_EQ(ClampPointToDiagram(t.doc, &p, nullptr), c.bOk) << c.in.x << "," << c.in.y;
    if (c.bOk) EXPECT_TRUE(p.x == c.out.x && p.y == c.out.y) << p.x << "," << p.y;
  });
  // A comment's margins come from its size.
  const SIZE size = {60, 20};
  POINT p = {1000, 5};
  ASSERT_TRUE(ClampPointToDiagram(t.doc, &p, &size));
  EXPECT_EQ(p.x, 964);
  EXPECT_EQ(p.y, 20);
}

TEST(EditMove, WiresBetweenMovedBlocksMoveWholeOthersAreRerouted) {
  TestDoc t;
  CBlockObj* a = At(t, BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b = At(t, BLOCK_TYPE_OR, 200, 100);
  CBlockObj* c = At(t, BLOCK_TYPE_NOT, 300, 200);
  CConnectLineObj* ab = Wire(t.doc, a, 10, b, 0);
  CConnectLineObj* bc = Wire(t.doc, b, 10, c, 0);
  std::vector<POINT> before(ab->m_route.GetData(), ab->m_route.GetData() + ab->m_route.GetSize());
  const POINT cEnd = bc->m_ptEnd;
  a->m_bSelected = b->m_bSelected = 1;
  MoveSelectedBlocks(t.doc, 10, 0);
  EXPECT_EQ(a->m_ptPos.x, 110);
  EXPECT_EQ(b->m_ptPos.x, 210);
  ASSERT_EQ(ab->m_route.GetSize(), static_cast<int>(before.size()));
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ab->m_route[static_cast<int>(i)].x, before[i].x + 10);
  EXPECT_TRUE(ab->m_bVisited && bc->m_bVisited);
  // The wire to the block that stays keeps its far end and moves its near one.
  EXPECT_EQ(bc->m_ptEnd.x, cEnd.x);
  EXPECT_EQ(bc->m_ptStart.x, b->m_ptPos.x + 30);
  EXPECT_EQ(c->m_ptPos.x, 300);
}

TEST(EditMove, MarginsAndRestoreOutsideTheSheet) {
  TestDoc t;
  t.doc.m_rcDiagram = {0, 0, 1024, 768};
  CBlockObj* a = At(t, BLOCK_TYPE_AND, 6, 100);
  a->m_bSelected = 1;
  EXPECT_FALSE(IsSelectionInMargins(t.doc));
  a->m_ptPos.x = 5;  // left edge at most 5
  EXPECT_TRUE(IsSelectionInMargins(t.doc));

  a->m_ptPos = {100, 100};
  StoreMoveOrigins(t.doc);
  a->m_ptPos = {1010, 100};  // half outside
  EXPECT_TRUE(RestoreMoveOutsideSheet(t.doc));
  EXPECT_EQ(a->m_ptPos.x, 100);
  a->m_ptPos = {900, 100};
  EXPECT_FALSE(RestoreMoveOutsideSheet(t.doc));
}

TEST(EditDelete, FunctionBlocksRenumberDenselyAndEveryReferenceFollows) {
  TestDoc t;
  CBlockObj* i1 = At(t, BLOCK_TYPE_IN, 20, 20);
  CBlockObj* b0 = At(t, BLOCK_TYPE_AND, 100, 20);
  CBlockObj* b1 = At(t, BLOCK_TYPE_COUNTER, 200, 20);
  CBlockObj* b2 = At(t, BLOCK_TYPE_OR, 300, 20);
  CBlockObj* b3 = At(t, BLOCK_TYPE_ACOMP, 400, 20);
  CBlockObj* q1 = At(t, BLOCK_TYPE_OUT, 500, 20);
  auto* log = static_cast<CBlockDataLog*>(At(t, BLOCK_TYPE_DATALOG, 600, 20));
  ASSERT_EQ(b3->m_nId, 9003);
  Wire(t.doc, i1, 10, b0, 0);
  Wire(t.doc, b0, 10, b1, 0);
  CConnectLineObj* w23 = Wire(t.doc, b2, 10, b3, 0);
  CConnectLineObj* w3q = Wire(t.doc, b3, 10, q1, 0);
  // The comparator takes both thresholds from blocks: ref 1 the OR, ref 2 the counter.
  auto* cmp = static_cast<CBlockAnalog*>(b3);
  cmp->m_pRefBlock[0] = b2;
  cmp->m_pRefBlock[1] = b1;
  cmp->m_nOptH = cmp->m_nOptI = 1;
  cmp->m_nThreshold2 = 77;
  DataLogItem item;
  item.m_pBlock = b3;
  item.m_nBlockId = b3->m_nId;
  item.m_strItemText = u"B3";
  log->m_aItems.Add(item);
  DataLogItem gone;
  gone.m_pBlock = b1;
  gone.m_nBlockId = b1->m_nId;
  log->m_aItems.Add(gone);
  log->m_nTime1High = 2;

  b1->m_bSelected = 1;
  t.doc.SetModifiedFlag(FALSE);
  const DeleteOutcome out = DeleteSelectedObjects(t.doc, nullptr);
  EXPECT_EQ(out.nBlocks, 1);
  EXPECT_EQ(out.nLines, 1);
  EXPECT_TRUE(out.bFunctionBlocks);
  EXPECT_TRUE(t.doc.IsModified());

  EXPECT_EQ(b0->m_nId, 9000);
  EXPECT_EQ(b2->m_nId, 9001);
  EXPECT_EQ(b3->m_nId, 9002);
  // Every block is found by its new number; the old last number is free.
  for (CBlockObj* b : {i1, b0, b2, b3, q1}) EXPECT_EQ(t.doc.FindBlockByNumber(b->m_nId), b) << b->m_nId;
  EXPECT_EQ(t.doc.FindBlockByNumber(9003), nullptr);
  // Wires and pin entries follow the new numbers; the freed output is unconnected.
  EXPECT_EQ(w23->m_nSrcId, 9001);
  EXPECT_EQ(w23->m_nDstId, 9002);
  EXPECT_EQ(w3q->m_nSrcId, 9002);
  EXPECT_EQ(b3->m_nSrcId[0], 9001);
  EXPECT_EQ(q1->m_nSrcId[0], 9002);
  EXPECT_EQ(b0->m_nSrcId[10], 0);
  // The reference to the deleted counter is cleared with its threshold; the other follows.
  EXPECT_EQ(cmp->m_pRefBlock[1], nullptr);
  EXPECT_EQ(cmp->m_nThreshold2, 0);
  EXPECT_EQ(cmp->m_nOptI, 0);
  EXPECT_EQ(cmp->m_pRefBlock[0], b2);
  EXPECT_EQ(cmp->m_nRefId[0], 9001);
  // The data log forgets the counter and relabels the comparator.
  ASSERT_EQ(log->m_aItems.GetSize(), 1);
  EXPECT_EQ(log->m_nTime1High, 1);
  EXPECT_EQ(log->m_aItems[0].m_nBlockId, 9002);
  EXPECT_TRUE(log->m_aItems[0].m_strItemText.Left(2) == u"B2");
}

// Several blocks deleted together: each reference and widget goes as it would
// if they were deleted one by one, and what stays follows the new numbers.
TEST(EditDelete, SeveralBlocksAtOnceClearEveryReferenceAndWidget) {
  TestDoc t(LANGUAGE_FBD, 0x5288);
  ASSERT_TRUE(t.doc.IsNewerSeries());
  CBlockObj* in1 = At(t, BLOCK_TYPE_IN, 20, 20);
  CBlockObj* in2 = At(t, BLOCK_TYPE_IN, 20, 120);
  CBlockObj* b0 = At(t, BLOCK_TYPE_AND, 100, 20);
  CBlockObj* b1 = At(t, BLOCK_TYPE_COUNTER, 200, 20);
  CBlockObj* b2 = At(t, BLOCK_TYPE_OR, 300, 20);
  auto* cmp = static_cast<CBlockAnalog*>(At(t, BLOCK_TYPE_ACOMP, 400, 20));
  BOOL slots[MESSAGE_TEXT_SLOTS] = {};
  auto* text = static_cast<CBlockMSGTEXT*>(MakeToolboxBlock(t.doc, BLOCK_TYPE_MSGTEXT, {100, 200}, slots));
  ASSERT_TRUE(t.doc.AddBlock(text));
  // The comparator takes both thresholds from blocks that go.
  cmp->m_pRefBlock[0] = b1;
  cmp->m_pRefBlock[1] = b2;
  cmp->m_nOptH = cmp->m_nOptI = 1;
  cmp->m_nThreshold1 = 11;
  cmp->m_nThreshold2 = 22;
  auto widget = [&](CBlockObj* pBlock) {
    auto* w = new CWidget(0, 0, 4, 1, RGB(0, 0, 0));
    w->m_pBlock = pBlock;
    w->m_nBlockId = pBlock->m_nId;
    text->m_aWidgets[0].Add(w);
    return w;
  };
  for (CBlockObj* b : {b1, in1, b2}) widget(b);
  CWidget* keepIn = widget(in2);
  CWidget* keepCmp = widget(cmp);
  for (CBlockObj* b : {b1, b2, in1}) b->m_bSelected = 1;
  const DeleteOutcome out = DeleteSelectedObjects(t.doc, slots);
  EXPECT_EQ(out.nBlocks, 3);
  EXPECT_EQ(t.doc.m_blockList.GetCount(), 4);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(cmp->m_pRefBlock[k], nullptr) << k;
  EXPECT_EQ(cmp->m_nThreshold1, 0);
  EXPECT_EQ(cmp->m_nThreshold2, 0);
  EXPECT_EQ(cmp->m_nOptH, 0);
  EXPECT_EQ(cmp->m_nOptI, 0);
  // Only the widgets of the blocks that stay are left, with their new numbers.
  ASSERT_EQ(text->m_aWidgets[0].GetSize(), 2);
  EXPECT_EQ(text->m_aWidgets[0][0], keepIn);
  EXPECT_EQ(text->m_aWidgets[0][1], keepCmp);
  EXPECT_EQ(keepCmp->m_nBlockId, cmp->m_nId);
  EXPECT_EQ(cmp->m_nId, 9001);
  for (CBlockObj* b : {in2, b0, static_cast<CBlockObj*>(cmp), static_cast<CBlockObj*>(text)})
    EXPECT_EQ(t.doc.FindBlockByNumber(b->m_nId), b);
}

TEST(EditDelete, WiresAtSharedPinsKeepTheSourceEntryAndNothingSelectedChangesNothing) {
  TestDoc t;
  CBlockObj* a = At(t, BLOCK_TYPE_AND, 100, 20);
  CBlockObj* b = At(t, BLOCK_TYPE_OR, 200, 20);
  CBlockObj* c = At(t, BLOCK_TYPE_OR, 200, 120);
  CConnectLineObj* ab = Wire(t.doc, a, 10, b, 0);
  CConnectLineObj* ac = Wire(t.doc, a, 10, c, 1);
  t.doc.SetModifiedFlag(FALSE);
  DeleteOutcome none = DeleteSelectedObjects(t.doc, nullptr);
  EXPECT_EQ(none.nBlocks + none.nLines + none.nComments, 0);
  EXPECT_FALSE(t.doc.IsModified());

  ab->m_bSelected = 1;
  DeleteOutcome out = DeleteSelectedObjects(t.doc, nullptr);
  EXPECT_EQ(out.nLines, 1);
  ASSERT_EQ(out.revalidate.size(), 1u);
  EXPECT_EQ(out.revalidate[0], ac);
  EXPECT_EQ(b->m_nSrcId[0], SRC_UNCONNECTED);
  EXPECT_NE(a->m_nSrcId[10], 0);  // the output still feeds c
  EXPECT_EQ(c->m_nSrcId[1], a->m_nId);
}

TEST(EditDelete, LadderCoilTakesItsContactsAndConnectorTakesItsPair) {
  TestDoc lad(LANGUAGE_LAD);
  lad.AddPowerBus();
  CBlockObj* coil = lad.Add(BLOCK_TYPE_RELAYCOIL);
  CBlockObj* make = lad.Add(BLOCK_TYPE_MAKE);
  make->m_nLinkId = coil->m_nId;
  CBlockObj* other = lad.Add(BLOCK_TYPE_MAKE);
  other->m_nLinkId = 100;
  coil->m_bSelected = 1;
  DeleteSelectedObjects(lad.doc, nullptr);
  ASSERT_EQ(lad.doc.m_blockList.GetCount(), 1);
  EXPECT_EQ(lad.doc.m_blockList.GetHead(), other);

  TestDoc fbd;
  CBlockObj* src = At(fbd, BLOCK_TYPE_AND, 20, 20);
  CBlockObj* dst = At(fbd, BLOCK_TYPE_OR, 300, 20);
  CBlockObj* male = fbd.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* female = fbd.Put(BLOCK_TYPE_FEMALE, 7000);
  Wire(fbd.doc, src, 10, male, 0);
  Wire(fbd.doc, dst, 0, female, 10);
  male->m_bSelected = 1;
  DeleteOutcome out = DeleteSelectedObjects(fbd.doc, nullptr);
  EXPECT_EQ(out.nBlocks, 2);
  EXPECT_EQ(out.nLines, 2);
  EXPECT_EQ(fbd.doc.m_lineList.GetCount(), 0);
  EXPECT_EQ(fbd.doc.m_blockList.GetCount(), 2);
  EXPECT_EQ(dst->m_nSrcId[0], SRC_UNCONNECTED);
}

// Either wire of a connector pair takes the pair with it, whichever way each
// wire was drawn (from a connector's pin or to it) and whether the wire
// itself or the block at its far end is deleted.
TEST(EditDelete, EitherWireOfAConnectorPairTakesThePairDrawnEitherWay) {
  for (const bool bMaleWireFromConnector : {false, true}) {
    for (const bool bFemaleWireFromConnector : {false, true}) {
      for (const int nDeleted : {0, 1}) {       // the sending or the receiving connector's wire
        for (const bool bFarBlock : {false, true}) {  // the wire, or the block at its far end
          SCOPED_TRACE(testing::Message() << "male's wire from the connector " << bMaleWireFromConnector
                                          << ", female's " << bFemaleWireFromConnector << ", deleted wire "
                                          << nDeleted << ", far block " << bFarBlock);
          TestDoc t;
          CBlockObj* src = At(t, BLOCK_TYPE_AND, 20, 20);
          CBlockObj* dst = At(t, BLOCK_TYPE_OR, 300, 200);
          CBlockObj* male = t.Put(BLOCK_TYPE_MALE, 5000);
          CBlockObj* female = t.Put(BLOCK_TYPE_FEMALE, 7000);
          CConnectLineObj* toMale =
              bMaleWireFromConnector ? Wire(t.doc, male, 0, src, 10) : Wire(t.doc, src, 10, male, 0);
          CConnectLineObj* fromFemale =
              bFemaleWireFromConnector ? Wire(t.doc, female, 10, dst, 0) : Wire(t.doc, dst, 0, female, 10);
          if (bFarBlock) (nDeleted == 0 ? src : dst)->m_bSelected = 1;
          else (nDeleted == 0 ? toMale : fromFemale)->m_bSelected = 1;
          const DeleteOutcome out = DeleteSelectedObjects(t.doc, nullptr);
          EXPECT_EQ(out.nLines, 2);
          EXPECT_EQ(t.doc.m_lineList.GetCount(), 0);
          EXPECT_EQ(out.nBlocks, bFarBlock ? 3 : 2);
          EXPECT_EQ(t.doc.FindBlockByNumber(5000), nullptr);
          EXPECT_EQ(t.doc.FindBlockByNumber(7000), nullptr);
          // The block that stays keeps no entry of the pair.
          if (!bFarBlock || nDeleted == 1) {
            EXPECT_EQ(src->m_nSrcId[10], 0);
          }
          if (!bFarBlock || nDeleted == 0) {
            EXPECT_EQ(dst->m_nSrcId[0], SRC_UNCONNECTED);
          }
        }
      }
    }
  }
}

TEST(EditDelete, MessageTextSlotIsFreedAndCommentsGo) {
  TestDoc t;
  BOOL slots[MESSAGE_TEXT_SLOTS] = {};
  CBlockObj* text = MakeToolboxBlock(t.doc, BLOCK_TYPE_MSGTEXT, {100, 100}, slots);
  ASSERT_TRUE(t.doc.AddBlock(text));
  ASSERT_TRUE(slots[0]);
  auto* note = new CBlockComment;
  note->m_bSelected = 1;
  t.doc.m_commentList.AddTail(note);
  text->m_bSelected = 1;
  DeleteOutcome out = DeleteSelectedObjects(t.doc, slots);
  EXPECT_FALSE(slots[0]);
  EXPECT_EQ(out.nComments, 1);
  EXPECT_TRUE(t.doc.m_commentList.IsEmpty());
}

// Numbering keeps numbers unique: a function block takes count + 9000 unless
// that number is in use (a file numbered with gaps), and a full range refuses.
TEST(EditNumbering, NewFunctionBlockNeverDuplicatesANumber) {
  TestDoc t;
  t.Put(BLOCK_TYPE_AND, 9001);  // a gap at 9000
  CBlockObj* b = t.Add(BLOCK_TYPE_OR);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_nId, 9000);
  CBlockObj* c = t.Add(BLOCK_TYPE_OR);
  EXPECT_EQ(c->m_nId, 9002);
  TestDoc keys;
  for (int i = 0; i < 5; ++i) ASSERT_NE(keys.Add(BLOCK_TYPE_FKEY), nullptr);
  std::unique_ptr<CBlockObj> sixth(NewBlock(BLOCK_TYPE_FKEY));
  EXPECT_FALSE(keys.doc.AddBlock(sixth.get()));
  EXPECT_EQ(keys.doc.m_blockList.GetCount(), 5);
}
