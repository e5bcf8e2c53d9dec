// Record tails of the block families, the round trip of every block class,
// and damaged family records.
#include <cstring>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockTime.h"
#include "blocks/PowerBus.h"
#include "records_bytes.h"

namespace {

// Class name header plus a base record whose four strings are empty.
constexpr size_t kBaseWithEmptyStrings = 466 + 4 * 4;

// The 6 bytes are the tag, the schema and the name length, two bytes each; the name follows
// without a terminator. For CBlockWT this gives 6 + 8 = 14.
size_t HeaderSize(const CObject* p) { return 6 + std::strlen(p->GetRuntimeClass()->m_lpszClassName); }

// The stored record ends with exactly the tail given.
void ExpectTail(const CObject* p, const Bytes& tail) {
  const std::vector<BYTE> bytes = StoreObject(p);
  // Valid only while all four base strings are empty, since each then takes 4 bytes. The size must
  // be asserted first: it keeps the step back from the end inside the buffer, and it catches extra
  // bytes in front of the tail. For CBlockWT the sum is 14 + 482 + 156 = 652.
  ASSERT_EQ(bytes.size(), HeaderSize(p) + kBaseWithEmptyStrings + tail.size());
  EXPECT_TRUE(std::equal(tail.data().begin(), tail.data().end(), bytes.end() - static_cast<long>(tail.size())));
}

// Replaces the stored schema of the first class header (always schema 1 here) by 0
// and drops items 41-53 (52 bytes besides the empty text parameter).
std::vector<BYTE> AsSchema0(const CObject* p) {
  std::vector<BYTE> bytes = StoreObject(p);
  // Byte 2 is the low half of the schema word, right after the two-byte tag; the high half is
  // already 0.
  bytes[2] = 0;
  // Items 1-40 take 414 fixed bytes plus three empty strings of 4 bytes, so a block with text in
  // them would be cut at the wrong place.
  const size_t nItem41 = HeaderSize(p) + 414 + 3 * 4;
  // The 52 bytes are what remains of the fixed 466 after 414. The class tail behind them moves up
  // unchanged, so a tail that itself depends on the schema must still be shortened by the caller.
  bytes.erase(bytes.begin() + static_cast<long>(nItem41), bytes.begin() + static_cast<long>(nItem41 + 52 + 4));
  return bytes;
}

}  // namespace

// Every field gets its own value, so two swapped items cannot go unnoticed.
TEST_F(RecordsTest, TimerTailIsTheCamTableOf39Ints) {
  CBlockWT wt(BLOCK_TYPE_WT);
  for (int c = 0; c < 3; ++c) {
    for (int d = 0; d < 7; ++d) wt.m_nCamDays[c][d] = 100 + 10 * c + d;
    wt.m_nCamOn[c][0] = 200 + c;
    wt.m_nCamOn[c][1] = 210 + c;
    wt.m_bCamOnDisabled[c] = 220 + c;
    wt.m_nCamOff[c][0] = 230 + c;
    wt.m_nCamOff[c][1] = 240 + c;
    wt.m_bCamOffDisabled[c] = 250 + c;
  }
  Bytes tail;
  // The table is stored field by field, not cam by cam: 21 days, 6 on-times, 3 on-flags, 6
  // off-times and 3 off-flags, 39 in all.
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 7; ++d) tail.i32(100 + 10 * c + d);
  for (int c = 0; c < 3; ++c) tail.i32(200 + c).i32(210 + c);
  for (int c = 0; c < 3; ++c) tail.i32(220 + c);
  for (int c = 0; c < 3; ++c) tail.i32(230 + c).i32(240 + c);
  for (int c = 0; c < 3; ++c) tail.i32(250 + c);
  ASSERT_EQ(tail.size(), 39 * 4u);
  ExpectTail(&wt, tail);
  // The tail has no schema test: an older record carries it too.
  auto back = LoadAs<CBlockWT>(AsSchema0(&wt));
  ASSERT_TRUE(back);
  // Off-time [2][1] was filled as 240 + 2 = 242, and day [1][6] as 100 + 10 + 6 = 116.
  EXPECT_EQ(back->m_nCamOff[2][1], 242);
  EXPECT_EQ(back->m_nCamDays[1][6], 116);
}

TEST_F(RecordsTest, AnalogTailHasAFamilyPartAndASchema1Part) {
  CBlockPI pi(BLOCK_TYPE_PI);
  pi.m_nSensor = 1;
  pi.m_nRangeMin = -2;
  pi.m_nRangeMax = 3;
  pi.m_dGain = 0.125;
  pi.m_nOffset = 5;
  pi.m_nThreshold1 = 6;
  pi.m_nThreshold2 = 7;
  pi.m_nDecimals = 8;
  pi.m_nUnit = 1;
  pi.m_nResolution = 0;
  pi.m_nPiSet = 11;
  pi.m_dKC = 2.5;
  pi.m_nTiCheck = 0;
  pi.m_nTiMinutes = 14;
  pi.m_nTiSeconds = 15;
  pi.m_nOption2 = 16;
  Bytes tail;
  tail.i32(1).i32(-2).i32(3).f64(0.125).i32(5).i32(6).i32(7).i32(8).i32(1).i32(0);
  tail.i32(11).f64(2.5).i32(0).i32(14).i32(15).i32(16);
  ExpectTail(&pi, tail);

  // An older record lacks the schema-1 part: the controller settings keep their defaults.
  std::vector<BYTE> older = AsSchema0(&pi);
  // AsSchema0 shortens the base record only, so the later part of the tail is cut here: m_nPiSet
  // (4), m_dKC (8) and four ints (16). The 44 bytes of the family part stay.
  older.resize(older.size() - (4 + 8 + 16));
  auto back = LoadAs<CBlockPI>(older);
  ASSERT_TRUE(back);
  const CBlockPI fresh;
  EXPECT_EQ(back->m_nThreshold2, 7);
  EXPECT_EQ(back->m_dGain, 0.125);
  EXPECT_EQ(back->m_nPiSet, fresh.m_nPiSet);
  EXPECT_EQ(back->m_dKC, fresh.m_dKC);
  EXPECT_EQ(back->m_nTiSeconds, fresh.m_nTiSeconds);
}

TEST_F(RecordsTest, DataLogStoresItsItemsWithoutACount) {
  CBlockDataLog log(BLOCK_TYPE_DATALOG);
  log.m_aItems.SetSize(2);
  log.m_aItems[0] = DataLogItem{u"B3", u"Cv", 9003, 1, nullptr};
  log.m_aItems[1] = DataLogItem{u"AI1", u"", 4001, 0, nullptr};
  // The item count travels in this base field, not in the tail. It has to match the array size
  // before storing, or the reader looks for the wrong number of items.
  log.m_nTime1High = 2;
  Bytes tail;
  tail.str(u"B3").str(u"Cv").i32(9003).i32(1).str(u"AI1").str(u"").i32(4001).i32(0);
  ExpectTail(&log, tail);
  auto back = LoadAs<CBlockDataLog>(StoreObject(&log));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->m_aItems.GetSize(), 2);
  EXPECT_EQ(back->m_aItems[1].m_strItemText, CString(u"AI1"));
  EXPECT_EQ(back->m_aItems[0].m_nBlockId, 9003);
  // The pointer is not part of the record; only the block number comes back, and the link has to
  // be made afterwards.
  EXPECT_EQ(back->m_aItems[0].m_pBlock, nullptr);
}

TEST_F(RecordsTest, DataLogItemCountOutsideTheListIsRefused) {
  CBlockDataLog log(BLOCK_TYPE_DATALOG);
  for (int nCount : {33, -1, 0x7FFFFFFF}) {
    // These values fail the range check on the count itself, before any item is missed; hence
    // genericException and not endOfFile.
    log.m_nTime1High = nCount;  // no items in the array: the stored count lies
    EXPECT_EQ(LoadFailure(StoreObject(&log)), CArchiveException::genericException) << nCount;
  }
  // A count the data does not hold ends early.
  log.m_nTime1High = 32;
  // 32 is the largest count accepted, so reading goes on to the first item and finds no data.
  EXPECT_EQ(LoadFailure(StoreObject(&log)), CArchiveException::endOfFile);
}

TEST_F(RecordsTest, MessageTextSchema1StoresCellPairsAndSettings) {
  CBlockMSGTEXT msg(BLOCK_TYPE_MSGTEXT);
  msg.m_strCell[1][2] = u"a";
  msg.m_strCell2[4][24] = u"zz";
  for (int i = 0; i < 14; ++i) msg.m_nSetting[i] = 70 + i;
  Bytes tail;
  for (int k = 0; k < 125; ++k) {
    // The 125 pairs run row by row through 5 rows of 25 columns: k = 27 is cell [1][2], which
    // holds "a", and k = 124 is cell [4][24].
    const int r = k / 25, c = k % 25;
    // The constructor puts "W" in row 0 and column 0 and leaves the other cells empty, so those
    // texts are expected wherever the test set nothing.
    const std::u16string header = (r == 0 || c == 0) ? u"W" : u"";
    tail.str(r == 1 && c == 2 ? u"a" : header);
    tail.str(r == 4 && c == 24 ? u"zz" : header);
  }
  for (int i = 0; i < 14; ++i) tail.i32(70 + i);
  ExpectTail(&msg, tail);
  auto back = LoadAs<CBlockMSGTEXT>(StoreObject(&msg));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_strCell[1][2], CString(u"a"));
  EXPECT_EQ(back->m_strCell2[4][24], CString(u"zz"));
  EXPECT_EQ(back->m_nSetting[13], 83);
}

TEST_F(RecordsTest, MessageTextSchema0HoldsThirteenFirstSetCellsPerLine) {
  CBlockMSGTEXT msg(BLOCK_TYPE_MSGTEXT);
  // Header and base record of an older message text, then 5 x 13 strings.
  std::vector<BYTE> older = AsSchema0(&msg);
  // Everything after item 40 goes, including the cell pairs and settings that the current class
  // wrote, to make room for the older layout.
  older.resize(HeaderSize(&msg) + 414 + 3 * 4);
  Bytes cells;
  // Each text names its own place, row in capitals and column in small letters: row 4, column 12
  // is "Em". A wrong stride would show at once.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 13; ++c) cells.str(std::u16string(1, static_cast<char16_t>(u'A' + r)) + char16_t(u'a' + c));
  older.insert(older.end(), cells.data().begin(), cells.data().end());
  auto back = LoadAs<CBlockMSGTEXT>(older);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_strCell[0][0], CString(u"Aa"));
  EXPECT_EQ(back->m_strCell[4][12], CString(u"Em"));
  EXPECT_EQ(back->m_strCell[0][13], CString(u"W"));  // beyond column 12: the constructor's
  // The older layout has no second set, so this cell also keeps the constructor's text.
  EXPECT_EQ(back->m_strCell2[0][0], CString(u"W"));
}

TEST_F(RecordsTest, ModbusTailMixesBytesWordsIntsAndTexts) {
  CBlockMW mw(BLOCK_TYPE_MW);
  mw.m_byReq[0] = 247;
  mw.m_byReq[1] = 3;
  mw.m_byReq[2] = 16;
  mw.m_byReq[3] = 1;
  mw.m_nReq[0] = 2;
  mw.m_nReq[1] = 9;
  const WORD w[5] = {0xFFFF, 2, 0x1234, 0x5678, 40001 & 0xFFFF};
  for (int i = 0; i < 5; ++i) mw.m_wReq[i] = w[i];
  mw.m_strCoils[0] = u"FF";
  mw.m_strCoils[1] = u"1";
  // Fields are stored in a mixed order and without padding: m_byReq[3] sits between the two ints,
  // and the fifth word comes after the second int.
  Bytes tail;
  tail.u8(247).u8(3).u8(16).u16(0xFFFF).u16(2).u16(0x1234).u16(0x5678).i32(2).u8(1).i32(9).u16(40001);
  tail.str(u"FF").str(u"1");
  ExpectTail(&mw, tail);

  // Both fields are set again in each pass, so a bad value from one pair does not carry over to
  // the next.
  for (auto [nCommand, nPort] : {std::pair{4, 0}, std::pair{0, 3}, std::pair{0, -2}}) {
    mw.m_byReq[1] = static_cast<BYTE>(nCommand);
    mw.m_nReq[0] = nPort;
    EXPECT_EQ(LoadFailure(StoreObject(&mw)), CArchiveException::genericException) << nCommand << " " << nPort;
  }
}

TEST_F(RecordsTest, WifiTailIsFourInts) {
  CBlockWIFIAI wifi(BLOCK_TYPE_WIFIAI);
  // Four different negative values check the order and the full signed width together.
  for (int i = 0; i < 4; ++i) wifi.m_nWifi[i] = -1 - i;
  Bytes tail;
  tail.i32(-1).i32(-2).i32(-3).i32(-4);
  ExpectTail(&wifi, tail);
}

TEST_F(RecordsTest, ClassesWithoutATailStoreTheBaseRecordOnly) {
  for (int nType : {BLOCK_TYPE_COUNTER, BLOCK_TYPE_MALE, BLOCK_TYPE_MAKE, BLOCK_TYPE_ENCODER, BLOCK_TYPE_BCD,
                    BLOCK_TYPE_SQRT, BLOCK_TYPE_UDC, BLOCK_TYPE_OUT, BLOCK_TYPE_POWERBUS}) {
    std::unique_ptr<CBlockObj> p(CreateBlockByType(nType));
    // ExpectTail counts four empty strings, so a name left by the factory would make the record
    // longer than expected.
    p->m_strName.Empty();
    ExpectTail(p.get(), Bytes());
  }
}

// Every class that a type code is built as survives a store and a load with
// its stored fields.
TEST_F(RecordsTest, EveryBlockClassRoundTrips) {
  int nClasses = 0;
  for (int nType = 0; nType < 1000; ++nType) {
    // Codes without a class are skipped. The two named codes are let in explicitly because the
    // class lookup alone would not select them.
    if (!GetBlockClassOfType(nType) && nType != BLOCK_TYPE_CURSOR_KEY && nType != BLOCK_TYPE_SOFTKEY) continue;
    SCOPED_TRACE(nType);
    ++nClasses;
    std::unique_ptr<CBlockObj> p(CreateBlockByType(nType));
    ASSERT_TRUE(p);
    p->m_nId = 9000 + nType;
    p->m_ptPos = {nType, -nType};
    p->m_strName = u"N";
    p->m_strParam = u"P";
    // A shift register whose m_nOptN lies outside 0..3 is refused on load, so the type code cannot
    // serve as its test value.
    p->m_nOptN = nType == BLOCK_TYPE_SREG ? 2 : nType;
    p->m_dAmp = nType / 8.0;
    p->m_nSrcId[3] = 9999;
    // From here on each family gets a mark in its own tail, so the comparison of bytes covers more
    // than the base record.
    if (auto* t = dynamic_cast<CBlockTime*>(p.get())) t->m_nCamOff[1][1] = 59;
    if (auto* a = dynamic_cast<CBlockAnalog*>(p.get())) a->m_dKC = 7.75;
    if (auto* l = dynamic_cast<CBlockDataLog*>(p.get())) {
      l->m_aItems.SetSize(1);
      l->m_aItems[0].m_strParamText = u"x";
      // Must equal the array size set above, because the reader takes the item count from this
      // field.
      l->m_nTime1High = 1;
    }
    if (auto* m = dynamic_cast<CBlockMSGTEXT*>(p.get())) m->m_strCell2[2][2] = u"c";
    if (auto* r = dynamic_cast<CBlockMR*>(p.get())) r->m_strCoils[1] = u"A5";
    if (auto* w = dynamic_cast<CBlockWIFI*>(p.get())) w->m_nWifi[3] = 9001;
    if (auto* i = dynamic_cast<CBlockIn*>(p.get())) i->m_nInputOption = 3;
    if (auto* g = dynamic_cast<CBlockLogic*>(p.get())) g->m_nEvalMode = 0;

    const std::vector<BYTE> bytes = StoreObject(p.get());
    std::unique_ptr<CObject> pObj = LoadObject(bytes);
    auto* q = dynamic_cast<CBlockObj*>(pObj.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetRuntimeClass(), p->GetRuntimeClass());
    // The cursor key is expected to report 1 as well, although its class header is written with
    // schema 0: its record is still the whole one.
    EXPECT_EQ(q->m_nSchema, 1);
    // Storing it again gives the same bytes: nothing stored was lost.
    EXPECT_EQ(StoreObject(q), bytes);
    EXPECT_EQ(q->m_nType, nType);
    EXPECT_EQ(q->m_nSrcId[3], 9999);
    EXPECT_EQ(q->m_byCaps, p->m_byCaps);  // not stored: the archive constructor's own
  }
  // Guards against an empty pass: if the lookup found no classes, the loop would check nothing and
  // succeed. The counter counts type codes, not distinct classes.
  EXPECT_GT(nClasses, 100);
}

TEST_F(RecordsTest, FamilyRecordsTruncatedAnywhereRaiseAnArchiveException) {
  CBlockDataLog log(BLOCK_TYPE_DATALOG);
  log.m_aItems.SetSize(1);
  log.m_aItems[0] = DataLogItem{u"B1", u"Cv", 9001, 0, nullptr};
  // The count matches the one item, so the cuts also fall inside the item's texts and numbers.
  log.m_nTime1High = 1;
  CBlockAMUX mux(BLOCK_TYPE_AMUX);
  CBlockMR mr(BLOCK_TYPE_MR);
  // The three pointers have different types, so the list type must be spelled out; it cannot be
  // deduced.
  for (const CObject* p : std::initializer_list<const CObject*>{&log, &mux, &mr}) {
    SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
    ExpectEveryTruncationFails(StoreObject(p));
  }
}
