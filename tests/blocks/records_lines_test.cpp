// Records of wires, comments and the power bus; wire end resolution in both
// diagram kinds; damaged wire and comment records.
#include "blocks/BlockComment.h"
#include "blocks/BlockLogic.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/FenraDoc.h"
#include "records_bytes.h"

namespace {

// Only block numbers are set, not block pointers; those are filled by ResolveEnds, or by a load
// with a document.
std::unique_ptr<CConnectLineObj> MakeWire(int nSrc, int nDst) {
  auto p = std::make_unique<CConnectLineObj>();
  p->m_ptStart = {10, 20};
  p->m_ptEnd = {70, 40};
  p->m_nSrcId = nSrc;
  p->m_nDstId = nDst;
  p->m_nSrcPin = 10;
  p->m_nDstPin = 2;
  p->m_nFlag = 1;
  p->m_nSpare = 7;
  p->m_bEndDrag = 1;
  p->m_nDragEnd = -1;
  p->m_route.Add(POINT{10, 20});
  p->m_route.Add(POINT{40, 20});
  p->m_route.Add(POINT{40, 40});
  p->m_route.Add(POINT{70, 40});
  // One slot of six is used. The others keep -9999, -9999, the mark of an empty slot, which the
  // record stores too.
  p->m_junctions[1] = POINT{40, 20};
  return p;
}

// The wire record for MakeWire(9000, 9001), written out from the table.
Bytes WireRecord(int nRoutePoints = 4) {
  // At most four route points may be asked for, the size of the array below. With four the record
  // has 153 bytes: 21 of header, 48 of ends and numbers, 34 of route and 50 of junctions, each
  // list led by a two-byte count.
  Bytes b;
  b.newClass(0, "CConnectLineObj").pt(10, 20).pt(70, 40).i32(9000).i32(9001).i32(10).i32(2).i32(1).i32(7).i32(1).i32(-1);
  const POINT route[4] = {{10, 20}, {40, 20}, {40, 40}, {70, 40}};
  b.u16(nRoutePoints);
  for (int i = 0; i < nRoutePoints; ++i) b.pt(route[i].x, route[i].y);
  b.u16(6).pt(-9999, -9999).pt(40, 20);
  for (int i = 0; i < 4; ++i) b.pt(-9999, -9999);
  return b;
}

// A document with two gates 9000 and 9001 (and the power bus when ladder).
struct WireDoc {
  explicit WireDoc(int nLanguage) {
    doc.m_nLanguage = nLanguage;
    for (int nId : {9000, 9001}) {
      auto* p = new CBlockLogic(BLOCK_TYPE_AND);
      p->m_nId = nId;
      doc.m_blockList.AddTail(p);
    }
    // pBus stays null in the other diagram kind, so comparing a wire end with it means something
    // only for a ladder.
    if (nLanguage == LANGUAGE_LAD) {
      pBus = new CPowerBusObj;
      doc.m_powerBusList.AddTail(pBus);
    }
  }
  CFenraDoc doc;
  CPowerBusObj* pBus = nullptr;
};

}  // namespace

TEST_F(RecordsTest, WireRecordHoldsEndsPinsFlagsRouteAndJunctions) {
  auto wire = MakeWire(9000, 9001);
  EXPECT_EQ(StoreObject(wire.get()), WireRecord().data());
  auto back = LoadAs<CConnectLineObj>(WireRecord().data());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->m_route.GetSize(), 4);
  EXPECT_EQ(back->m_route[2].x, 40);
  EXPECT_EQ(back->m_route[2].y, 40);
  EXPECT_TRUE(back->IsJunctionSet(1));
  // Slot 0 was read as -9999, -9999 and so counts as unset, although the record does hold an entry
  // for it.
  EXPECT_FALSE(back->IsJunctionSet(0));
  EXPECT_EQ(back->m_nDragEnd, -1);
  EXPECT_EQ(back->m_pSrcBlock, nullptr);  // no document: nothing to resolve against
}

TEST_F(RecordsTest, LoadedWiresFindTheirBlocksInAFunctionBlockDiagram) {
  WireDoc fbd(LANGUAGE_FBD);
  // The document reaches the wire through the archive, and both ends are already resolved when the
  // load returns. The later ResolveEnds call shows that resolving again still succeeds.
  auto back = LoadAs<CConnectLineObj>(WireRecord().data(), &fbd.doc);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_pDocument, &fbd.doc);
  EXPECT_EQ(back->m_pSrcBlock, fbd.doc.FindBlockByNumber(9000));
  EXPECT_EQ(back->m_pDstBlock, fbd.doc.FindBlockByNumber(9001));
  EXPECT_TRUE(back->ResolveEnds(&fbd.doc));

  // An end that names no block leaves the wire damaged.
  auto lost = MakeWire(9000, 9050);
  // This wire was never loaded, so the call does all the resolving itself: one missing end is
  // enough to make it fail here.
  EXPECT_FALSE(lost->ResolveEnds(&fbd.doc));
  EXPECT_EQ(lost->m_pDstBlock, nullptr);
  auto lostStart = MakeWire(4242, 9001);
  EXPECT_FALSE(lostStart->ResolveEnds(&fbd.doc));
  EXPECT_FALSE(lostStart->ResolveEnds(nullptr));
}

TEST_F(RecordsTest, InALadderDiagramAMissingEndIsThePowerBus) {
  WireDoc lad(LANGUAGE_LAD);
  struct Case {
    int nSrc, nDst;
    bool bSrcBus, bDstBus, bOk;
  };
  const Case cases[] = {
      {POWER_BUS_NUMBER, 9001, true, false, true},  // stored with the bus number
      {4242, 9001, true, false, true},              // missing start
      {9000, 4242, false, true, true},              // missing end
      {4242, 4343, true, false, false},             // both: the end stays empty
  };
  // The gates are 9000 and 9001, so 4242 and 4343 name nothing. The bus can stand in for one end
  // only: for 4242 -> 4343 the start takes it, the end stays null and the result is FALSE.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nSrc) + " -> " + std::to_string(c.nDst));
    auto wire = MakeWire(c.nSrc, c.nDst);
    EXPECT_EQ(wire->ResolveEnds(&lad.doc), c.bOk ? TRUE : FALSE);
    EXPECT_EQ(wire->m_pSrcBlock == lad.pBus, c.bSrcBus);
    EXPECT_EQ(wire->m_pDstBlock == lad.pBus, c.bDstBus);
  }
}

TEST_F(RecordsTest, DamagedWireRecordsAreRefused) {
  ExpectEveryTruncationFails(WireRecord().data());
  // Fewer than two route points.
  for (int n : {0, 1}) {
    Bytes b;
    // The eight zeros keep both pins in range and the junction list is empty, so the route count
    // is the only thing wrong.
    b.newClass(0, "CConnectLineObj").pt(0, 0).pt(0, 0).ints(8, 0).u16(n);
    for (int i = 0; i < n; ++i) b.pt(1, 1);
    b.u16(0);
    EXPECT_EQ(LoadFailure(b.data()), CArchiveException::genericException) << n;
  }
  // A count far beyond the data, in the 32-bit form.
  Bytes huge;
  // 0xFFFF in the short count announces a 32-bit count. This one is rejected as a number, while
  // 4000 below is accepted and then runs out of data, which gives a different cause.
  huge.newClass(0, "CConnectLineObj").pt(0, 0).pt(0, 0).ints(8, 0).u16(0xFFFF).i32(0x7FFFFFFF);
  EXPECT_EQ(LoadFailure(huge.data()), CArchiveException::genericException);
  Bytes manyButShort;
  manyButShort.newClass(0, "CConnectLineObj").pt(0, 0).pt(0, 0).ints(8, 0).u16(4000).pt(1, 1);
  EXPECT_EQ(LoadFailure(manyButShort.data()), CArchiveException::endOfFile);
  // More junction markers than route points and the six slots.
  Bytes junctions;
  // Fourteen ints supply all seven markers, so no data is missing and the refusal comes from the
  // count: 7 exceeds both the 2 route points and the 6 slots.
  junctions.newClass(0, "CConnectLineObj").pt(0, 0).pt(0, 0).ints(8, 0).u16(2).pt(0, 0).pt(5, 0).u16(7).ints(14, 0);
  EXPECT_EQ(LoadFailure(junctions.data()), CArchiveException::genericException);
  // Pin indexes outside 0..19.
  for (int nPin : {20, -1}) {
    auto wire = MakeWire(9000, 9001);
    wire->m_nDstPin = nPin;
    EXPECT_EQ(LoadFailure(StoreObject(wire.get())), CArchiveException::genericException) << nPin;
    // The end pin is made valid again first, so that the second failure can come only from the
    // start pin.
    wire->m_nDstPin = 2;
    wire->m_nSrcPin = nPin;
    EXPECT_EQ(LoadFailure(StoreObject(wire.get())), CArchiveException::genericException) << nPin;
  }
}

TEST_F(RecordsTest, CommentRecordAndItsOlderFaceName) {
  CBlockComment c;
  c.m_ptPos = {1, 2};
  c.m_ptReserved = {3, 4};
  c.m_size = {50, 40};
  c.m_strText = u"a\r\nb";
  c.m_nLines = 2;
  c.m_clrText = 0x0000FF;
  c.m_lf.lfWeight = 700;
  c.m_lf.lfItalic = 1;
  c.m_lf.lfCharSet = 134;
  Bytes rec;
  rec.newClass(1, "CBlockComment").pt(1, 2).pt(3, 4).pt(50, 40).str(u"a\r\nb").i32(2).i32(0xFF);
  // The font follows as five ints, eight bytes and 32 UTF-16 units, 92 bytes in all. The height of
  // 12 and the face name are the constructor's, as the test sets neither.
  rec.i32(12).i32(0).i32(0).i32(0).i32(700);
  rec.u8(1).u8(0).u8(0).u8(134).u8(0).u8(0).u8(0).u8(0);
  for (char16_t ch : std::u16string(u"Arial")) rec.u16(ch);
  for (int i = 5; i < 32; ++i) rec.u16(0);
  EXPECT_EQ(StoreObject(&c), rec.data());

  // Schema 0: the face name as 32 bytes.
  Bytes older;
  older.newClass(0, "CBlockComment").pt(1, 2).pt(3, 4).pt(50, 40).str(u"x").i32(1).i32(0);
  older.ints(5, 0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
  for (char ch : std::string("Arial")) older.u8(ch);
  for (int i = 5; i < 32; ++i) older.u8(0);
  auto back = LoadAs<CBlockComment>(older.data());
  ASSERT_TRUE(back);
  EXPECT_EQ(CString(back->m_lf.lfFaceName), CString(u"Arial"));
  // A Chinese face name of an older file: two bytes per character.
  std::vector<BYTE> chinese = older.data();
  const BYTE kSongTi[] = {0xCB, 0xCE, 0xCC, 0xE5, 0};  // "宋体" in the code page of older files
  // The face name is the last field, so it starts 32 bytes before the end. The four bytes and the
  // zero cover "Arial" exactly, and the rest is already zero.
  std::memcpy(&chinese[chinese.size() - 32], kSongTi, sizeof(kSongTi));
  back = LoadAs<CBlockComment>(chinese);
  ASSERT_TRUE(back);
  EXPECT_EQ(CString(back->m_lf.lfFaceName), CString(u"\u5B8B\u4F53"));

  Bytes schema2 = older;
  std::vector<BYTE> bad = schema2.data();
  // Low byte of the schema word, behind the two-byte tag; 0 and 1 are the schemas read above.
  bad[2] = 2;
  EXPECT_EQ(LoadFailure(bad), CArchiveException::badSchema);
  ExpectEveryTruncationFails(rec.data());
}

TEST_F(RecordsTest, CommentFaceNameWithoutTerminatorIsCutToFit) {
  CBlockComment c;
  // All 32 units are filled, so the stored name has no end mark. The reader must put a zero in the
  // last one, leaving 31 characters; otherwise making a string of it would run past the array.
  for (WCHAR& ch : c.m_lf.lfFaceName) ch = u'F';
  auto back = LoadAs<CBlockComment>(StoreObject(&c));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_lf.lfFaceName[LF_FACESIZE - 1], 0);
  EXPECT_EQ(CString(back->m_lf.lfFaceName).GetLength(), LF_FACESIZE - 1);
}

TEST_F(RecordsTest, PowerBusIsStoredAsABlockOfType951) {
  CPowerBusObj bus;
  bus.m_nHeight = 480;
  const std::vector<BYTE> bytes = StoreObject(&bus);
  Bytes head;
  head.newClass(1, "CPowerBusObj").i32(BLOCK_TYPE_POWERBUS).pt(POWER_BUS_X, POWER_BUS_Y);
  // Asserted first because the comparison below reads as many bytes as the expected head has.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_TRUE(std::equal(head.data().begin(), head.data().end(), bytes.begin()));
  auto back = LoadAs<CPowerBusObj>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_nId, POWER_BUS_NUMBER);
  EXPECT_EQ(back->m_nHeight, 480);
  EXPECT_EQ(back->m_nOutput, 1);
}

// Mutating single bytes of a wire and a block record either loads or raises
// an archive exception; nothing else.
TEST_F(RecordsTest, MutatedRecordsNeverEscapeAsAnythingButArchiveExceptions) {
  CBlockLogic gate(BLOCK_TYPE_AND);
  const std::vector<std::vector<BYTE>> records = {WireRecord().data(), StoreObject(&gate)};
  for (const std::vector<BYTE>& good : records) {
    for (size_t i = 0; i < good.size(); ++i) {
      // Both ends of the signed and the unsigned byte range, put in turn at each position, hit
      // tags, counts, lengths and values alike.
      for (BYTE v : {BYTE{0x00}, BYTE{0x7F}, BYTE{0x80}, BYTE{0xFF}}) {
        std::vector<BYTE> bad = good;
        bad[i] = v;
        try {
          // The end check is off because a changed count or length may give a shorter record that
          // still loads and leaves bytes over.
          LoadObject(bad, nullptr, false);
        } catch (const CArchiveException&) {
        }
      }
    }
  }
}
