// The base block record: exact bytes of both schemas, the plain block, the
// type/class and schema checks, reference ids and their resolution, and
// damaged records.
#include "blocks/BlockIO.h"
#include "blocks/BlockLogic.h"
#include "blocks/Records.h"
#include "document/FenraDoc.h"
#include "records_bytes.h"

namespace {

// Distinct values in every stored field of the base record.
void FillBase(CBlockObj& b) {
  b.m_ptPos = {11, 12};
  b.m_ptReserved = {13, 14};
  b.m_nWidth = 25;
  b.m_nHeight = 36;
  b.m_nId = 1871;
  b.m_bShowComment = 0x10001;  // only the low 16 bits are stored
  for (int i = 0; i < 20; ++i) b.m_nSrcId[i] = 100 + i;
  b.m_strText = u"tx";
  b.m_nLinkId = 77;
  b.m_strName = u"nm";
  b.m_wMemSize = 12;
  b.m_strComment = u"cm";
  b.m_nContactState = 0x20001;
  b.m_nInputs = 0;
  b.m_nOutputs = 1;
  b.m_nReserved1 = 5;
  b.m_nReserved2 = 6;
  b.m_nOptC = 19;
  b.m_nOptA = 20;
  b.m_nOptB = 21;
  b.m_nTime1Low = 22;
  b.m_nTime1High = 23;
  b.m_nTime1Base = 24;
  b.m_nRef1Base = 25;
  b.m_nOptH = 26;
  b.m_nTime2Low = 271;
  b.m_nTime2High = 272;
  b.m_nTime2Base = 273;
  b.m_nPulseCount = 274;
  b.m_nOptL = 275;
  b.m_nTime3Low = 276;
  b.m_nTime3High = 277;
  b.m_nTime4Low = 278;
  b.m_nTime4High = 279;
  b.m_nOptM = 2710;
  b.m_nOptO = 28;
  b.m_nOptP = 29;
  b.m_nOptQ = 30;
  b.m_nRefId[0] = 555;  // stale: the pointer decides what is stored
  b.m_nOptI = 32;
  b.m_nSlotCount = 3;
  b.m_nOptR = 35;
  b.m_nSimValue = 36;
  b.m_nMinValue = 37;
  b.m_nMaxValue = 38;
  for (int i = 0; i < 20; ++i) b.m_bPinInvert[i] = i % 2;
  for (int i = 0; i < 20; ++i) b.m_nPinKind[i] = i % 4;
  b.m_nRef2Base = 41;
  b.m_nOptD = 42;
  b.m_nOptG = 43;
  b.m_nOptF = 44;
  b.m_nOptE = 45;
  b.m_strParam = u"pa";
  b.m_nStartValue = 47;
  b.m_nOptJ = 48;
  b.m_nOptK = 50;
  b.m_nOptN = 52;
  b.m_dAmp = 5.25;
}

// Items 1-40 of FillBase's block of type nType, written out from the record table.
Bytes BaseItems1To40(int nType) {
  Bytes b;
  b.i32(nType).pt(11, 12).pt(13, 14).i32(25).i32(36).i32(1871).u16(1);
  for (int i = 0; i < 20; ++i) b.i32(100 + i);
  b.str(u"tx").i32(77).str(u"nm").u16(12).str(u"cm").u16(1);
  b.i32(0).i32(1).i32(5).i32(6);
  b.i32(19).i32(20).i32(21).i32(22).i32(23).i32(24).i32(25).i32(26);
  for (int v : {271, 272, 273, 274, 275, 276, 277, 278, 279, 2710}) b.i32(v);
  b.i32(28).i32(29).i32(30).i32(-1).i32(32).i32(-1).i32(3).i32(35).i32(36).i32(37).i32(38);
  for (int i = 0; i < 20; ++i) b.i32(i % 2);
  for (int i = 0; i < 20; ++i) b.i32(i % 4);
  return b;
}

// Items 41-53 with reference 3 pointing at block 9005.
Bytes BaseItems41To53() {
  Bytes b;
  b.i32(41).i32(42).i32(43).i32(44).i32(45).str(u"pa").i32(47).i32(48).i32(9005).i32(50).i32(-1).i32(52).f64(5.25);
  return b;
}

}  // namespace

TEST_F(RecordsTest, BaseRecordSchema1IsWrittenItemByItem) {
  CBlockLow low(BLOCK_TYPE_LOW);
  FillBase(low);
  CBlockLow ref(BLOCK_TYPE_LOW);
  ref.m_nId = 9005;
  low.m_pRefBlock[2] = &ref;

  Bytes expected;
  expected.newClass(1, "CBlockLow").append(BaseItems1To40(BLOCK_TYPE_LOW)).append(BaseItems41To53());
  EXPECT_EQ(StoreObject(&low), expected.data());
  // The fixed-size items take 466 bytes besides the four strings.
  EXPECT_EQ(expected.size(), 2 + 2 + 2 + 9 + 466 + 4 * 8u);
  // Storing refreshed the ids from the pointers.
  EXPECT_EQ(low.m_nRefId[0], -1);
  EXPECT_EQ(low.m_nRefId[2], 9005);

  auto back = LoadAs<CBlockLow>(expected.data());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_nSchema, 1);
  EXPECT_EQ(back->m_bShowComment, 1);
  EXPECT_EQ(back->m_nContactState, 1);
  EXPECT_EQ(back->m_nOptM, 2710);
  EXPECT_EQ(back->m_nRefId[2], 9005);
  EXPECT_EQ(back->m_pRefBlock[2], nullptr);  // resolved later by the document
  EXPECT_EQ(back->m_strParam, CString(u"pa"));
  EXPECT_EQ(back->m_dAmp, 5.25);
  EXPECT_EQ(back->m_nPinKind[19], 3);
}

TEST_F(RecordsTest, Schema0RecordStopsAfterThePinKindsAndKeepsTheLaterFields) {
  Bytes rec;
  rec.newClass(0, "CBlockLow").append(BaseItems1To40(BLOCK_TYPE_LOW));
  EXPECT_EQ(rec.size(), 2 + 2 + 2 + 9 + 414 + 3 * 8u);
  auto back = LoadAs<CBlockLow>(rec.data());  // must consume the record exactly
  ASSERT_TRUE(back);
  const CBlockLow fresh;
  EXPECT_EQ(back->m_nSchema, 0);
  EXPECT_EQ(back->m_nMaxValue, 38);
  EXPECT_EQ(back->m_nPinKind[5], 1);
  EXPECT_EQ(back->m_nRef2Base, fresh.m_nRef2Base);
  EXPECT_EQ(back->m_nStartValue, fresh.m_nStartValue);
  EXPECT_EQ(back->m_strParam, fresh.m_strParam);
  EXPECT_EQ(back->m_nOptD, fresh.m_nOptD);
  EXPECT_EQ(back->m_nOptN, fresh.m_nOptN);
  EXPECT_EQ(back->m_dAmp, fresh.m_dAmp);
  EXPECT_EQ(back->m_nRefId[2], fresh.m_nRefId[2]);
}

TEST_F(RecordsTest, PlainBlockIsStoredWithSchema0AndTheWholeRecord) {
  CBlockObj* pKey = CreateBlockByType(BLOCK_TYPE_CURSOR_KEY);
  ASSERT_EQ(pKey->GetRuntimeClass(), RUNTIME_CLASS(CBlockObj));
  FillBase(*pKey);
  Bytes expected;
  expected.newClass(0, "CBlockObj").append(BaseItems1To40(BLOCK_TYPE_CURSOR_KEY));
  expected.i32(41).i32(42).i32(43).i32(44).i32(45).str(u"pa").i32(47).i32(48).i32(-1).i32(50).i32(-1).i32(52).f64(5.25);
  EXPECT_EQ(StoreObject(pKey), expected.data());
  auto back = LoadAs<CBlockObj>(expected.data());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_nOptN, 52);
  EXPECT_EQ(back->m_dAmp, 5.25);
  delete pKey;
}

TEST_F(RecordsTest, InputAndLogicTailsFollowTheBaseRecord) {
  struct Case {
    CBlockObj* pBlock;
    const char* szClass;
    int nTail;
  };
  auto* pIn = new CBlockIn(BLOCK_TYPE_IN);
  pIn->m_nInputOption = 0x1234567;
  auto* pGate = new CBlockLogic(BLOCK_TYPE_NOR);
  pGate->m_nEvalMode = -7;
  for (const Case& c : {Case{pIn, "CBlockIn", 0x1234567}, Case{pGate, "CBlockLogic", -7}}) {
    SCOPED_TRACE(c.szClass);
    FillBase(*c.pBlock);
    c.pBlock->m_nType = c.pBlock == pIn ? BLOCK_TYPE_IN : BLOCK_TYPE_NOR;
    Bytes expected;
    expected.newClass(1, c.szClass).append(BaseItems1To40(c.pBlock->m_nType));
    expected.i32(41).i32(42).i32(43).i32(44).i32(45).str(u"pa").i32(47).i32(48).i32(-1).i32(50).i32(-1).i32(52).f64(
        5.25);
    expected.i32(c.nTail);
    EXPECT_EQ(StoreObject(c.pBlock), expected.data());
    // The tail also follows an older record.
    Bytes older;
    older.newClass(0, c.szClass).append(BaseItems1To40(c.pBlock->m_nType)).i32(c.nTail);
    std::unique_ptr<CObject> back = LoadObject(older.data());
    if (auto* p = dynamic_cast<CBlockIn*>(back.get())) EXPECT_EQ(p->m_nInputOption, c.nTail);
    else if (auto* g = dynamic_cast<CBlockLogic*>(back.get())) EXPECT_EQ(g->m_nEvalMode, c.nTail);
    else ADD_FAILURE() << "wrong class read";
    delete c.pBlock;
  }
}

TEST_F(RecordsTest, ForeignSchemaAndMismatchedTypeAreRefused) {
  Bytes schema2;
  schema2.newClass(2, "CBlockLow").append(BaseItems1To40(BLOCK_TYPE_LOW)).append(BaseItems41To53());
  EXPECT_EQ(LoadFailure(schema2.data()), CArchiveException::badSchema);

  // A record of the low constant whose type code is that of an AND gate.
  Bytes wrongType;
  wrongType.newClass(1, "CBlockLow").append(BaseItems1To40(BLOCK_TYPE_AND)).append(BaseItems41To53());
  EXPECT_EQ(LoadFailure(wrongType.data()), CArchiveException::badClass);
  // A family base is never stored as such.
  Bytes familyBase;
  familyBase.newClass(0, "CBlockTime").append(BaseItems1To40(BLOCK_TYPE_DPR));
  EXPECT_NE(LoadFailure(familyBase.data()), -1);
}

TEST_F(RecordsTest, AbsurdPinCountsAndKindsAreRefusedAndAnySlotCountIsRead) {
  CBlockLow low(BLOCK_TYPE_LOW);
  FillBase(low);
  const std::vector<BYTE> good = StoreObject(&low);
  ASSERT_NE(LoadObject(good), nullptr);
  const size_t kHeader = 2 + 2 + 2 + 9;
  // Offsets of items inside the record (the strings "tx", "nm", "cm" are 8 bytes each).
  const size_t kInputs = kHeader + 4 + 8 + 8 + 12 + 2 + 80 + 8 + 4 + 8 + 2 + 8 + 2;
  const size_t kSlotCount = kInputs + 16 + 32 + 40 + 12 + 12;
  const size_t kPinKinds = kSlotCount + 4 * 5 + 80;
  struct Case {
    const char* szWhat;
    size_t nOffset;
    int nValue;
  };
  const Case cases[] = {
      {"inputs 11", kInputs, 11},           {"inputs -1", kInputs, -1},
      {"outputs 11", kInputs + 4, 11},      {"outputs huge", kInputs + 4, 0x7FFFFFFF},
      {"pin kind 4", kPinKinds + 4 * 7, 4}, {"pin kind -1", kPinKinds, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    std::vector<BYTE> bad = good;
    std::memcpy(&bad[c.nOffset], &c.nValue, 4);
    EXPECT_EQ(LoadFailure(bad), CArchiveException::genericException);
  }
  // A slot count is the type's, put back by the readers of programs and
  // clipboard data: the record reads whatever it says.
  for (int nValue : {21, -1, -5}) {
    SCOPED_TRACE(nValue);
    std::vector<BYTE> odd = good;
    std::memcpy(&odd[kSlotCount], &nValue, 4);
    const std::unique_ptr<CObject> p = LoadObject(odd);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<CBlockObj*>(p.get())->m_nSlotCount, nValue);
  }
  // The unchanged values at those offsets load.
  int nInputs, nSlots;
  std::memcpy(&nInputs, &good[kInputs], 4);
  std::memcpy(&nSlots, &good[kSlotCount], 4);
  EXPECT_EQ(nInputs, 0);
  EXPECT_EQ(nSlots, 3);
}

TEST_F(RecordsTest, BlockRecordTruncatedAnywhereRaisesAnArchiveException) {
  CBlockLow low(BLOCK_TYPE_LOW);
  FillBase(low);
  ExpectEveryTruncationFails(StoreObject(&low));
}

TEST_F(RecordsTest, ShiftRegisterIndexesOutsideTheRegistersAreRefused) {
  for (auto [nReg, nBit, bOk] : {std::tuple{3, 15, true}, std::tuple{4, 0, false}, std::tuple{-1, 0, false},
                                 std::tuple{0, 16, false}}) {
    CBlockSREG sreg(BLOCK_TYPE_SREG);
    sreg.m_nOptN = nReg;
    sreg.m_nOptM = nBit;
    EXPECT_EQ(LoadFailure(StoreObject(&sreg)), bOk ? -1 : CArchiveException::genericException) << nReg << " " << nBit;
  }
}

TEST_F(RecordsTest, ReferencesResolveToFunctionBlocksOnlyAndLostOnesClearTheirFlag) {
  CFenraDoc doc;
  auto* pTarget = new CBlockLogic(BLOCK_TYPE_AND);
  pTarget->m_nId = 9001;
  doc.m_blockList.AddTail(pTarget);
  auto* pInput = new CBlockIn(BLOCK_TYPE_IN);
  pInput->m_nId = 100;
  doc.m_blockList.AddTail(pInput);

  CBlockLogic user(BLOCK_TYPE_AND);
  const int ids[4] = {9001, 100, 9999, -1};
  for (int i = 0; i < 4; ++i) user.m_nRefId[i] = ids[i];
  user.m_nOptH = user.m_nOptI = user.m_nOptJ = user.m_nOptK = 1;
  user.ResolveReferences(&doc);
  EXPECT_EQ(user.m_pRefBlock[0], pTarget);
  EXPECT_EQ(user.m_nOptH, 1);
  EXPECT_EQ(user.m_pRefBlock[1], nullptr);  // below 9000: not a reference
  EXPECT_EQ(user.m_nOptI, 0);
  EXPECT_EQ(user.m_pRefBlock[2], nullptr);  // names no block
  EXPECT_EQ(user.m_nOptJ, 0);
  EXPECT_EQ(user.m_nOptK, 0);

  // Only the references asked for are touched.
  CBlockLogic older(BLOCK_TYPE_AND);
  older.m_nRefId[0] = 9001;
  older.m_nRefId[1] = 9001;
  older.m_nOptI = 1;
  older.ResolveReferences(&doc, 1);
  EXPECT_EQ(older.m_pRefBlock[0], pTarget);
  EXPECT_EQ(older.m_pRefBlock[1], nullptr);
  EXPECT_EQ(older.m_nOptI, 1);
}

// A run of fields is read from the archive's buffer when it is all there, and
// through the file when it crosses the buffer's end (the 5- and 16-byte
// buffers below); a run cut short by the end of the data is refused.
TEST(RecordRuns, SameFieldsWhateverTheBufferHolds) {
  Bytes bytes;
  bytes.u8(0x5A);  // one byte before the runs: no run starts on a buffer boundary
  for (int i = 0; i < 12; ++i) bytes.i32(i * 0x01010101 - 7);
  for (int nBuffer : {4096, 16, 5}) {
    CMemFile file(bytes.data().data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, nBuffer);
    BYTE lead = 0;
    ar >> lead;
    POINT pt = {};
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, k = 0, l = 0;
    ReadIntRun(ar, pt.x, pt.y, a, b, c);
    ReadIntRun(ar, d, e, f, g, h, k, l);
    EXPECT_EQ(lead, 0x5A);
    const int want[12] = {pt.x, pt.y, a, b, c, d, e, f, g, h, k, l};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(want[i], i * 0x01010101 - 7) << "buffer " << nBuffer << ", field " << i;
  }
  for (int nBuffer : {4096, 5}) {
    CMemFile file(bytes.data().data(), static_cast<UINT>(bytes.size() - 1));
    CArchive ar(&file, CArchive::load, nBuffer);
    int v[12] = {};
    ReadIntRun(ar, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    try {
      ReadIntRun(ar, v[11], v[0]);  // four bytes are left for two fields
      ADD_FAILURE() << "buffer " << nBuffer << ": a cut run was read";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
  }
}
