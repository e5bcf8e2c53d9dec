// Documents the image cannot hold are refused with a reason, and nothing is
// written past a section; the encoding state belongs to each image.
#include <gtest/gtest.h>

#include <climits>

#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "ImageTestUtil.h"
#include "support/table/Rows.h"

using namespace imagetest;

namespace {

ImageResult EncodeExpectingRefusal(ImageDoc& d, ImageError nError) {
  ImageResult r = d.rule.EncodeDocument(&d.doc);
  EXPECT_EQ(r.nError, nError) << r.strMessage.ToUtf8();
  EXPECT_FALSE(r.strMessage.IsEmpty());
  return r;
}

}  // namespace

TEST(ImageRefusal, FunctionBlocksMustBeNumberedWithoutGapsOrRepeats) {
  {
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* b = d.Add(BLOCK_TYPE_AND);
    d.doc.RenumberBlock(b, 9002);
    ImageResult r = EncodeExpectingRefusal(d, ImageError::BlockNumbering);
    EXPECT_NE(r.strMessage.Find(u"B1 is missing"), -1) << r.strMessage.ToUtf8();
  }
  {
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* b = d.Add(BLOCK_TYPE_AND);
    d.doc.RenumberBlock(b, 9000);
    ImageResult r = EncodeExpectingRefusal(d, ImageError::BlockNumbering);
    EXPECT_NE(r.strMessage.Find(u"B0 is used twice"), -1) << r.strMessage.ToUtf8();
  }
  {
    ImageDoc d;  // no block 9000 at all
    CBlockObj* b = d.Add(BLOCK_TYPE_OR);
    d.doc.RenumberBlock(b, 9001);
    EncodeExpectingRefusal(d, ImageError::BlockNumbering);
  }
  {
    // Handed over one by one, a block out of turn is refused as well.
    ImageDoc d;
    CBlockObj* b0 = d.Add(BLOCK_TYPE_AND);
    CBlockObj* b1 = d.Add(BLOCK_TYPE_AND);
    d.Allocate();
    EXPECT_EQ(d.rule.EncodeBlock(b1, &d.doc), 0);
    EXPECT_EQ(d.rule.GetResult().nError, ImageError::BlockNumbering);
    d.Allocate();
    EXPECT_EQ(d.rule.EncodeBlock(b0, &d.doc), 1);
    EXPECT_EQ(d.rule.EncodeBlock(b1, &d.doc), 1);
  }
}

TEST(ImageRefusal, StateBelongsToEachImage) {
  ImageDoc d;
  d.Add(BLOCK_TYPE_AFILTER);
  d.Add(BLOCK_TYPE_AND);
  CBlockObj* last = d.Add(BLOCK_TYPE_AFILTER);
  d.doc.m_blockList.GetHead();
  d.Encode();
  const std::string first = Hex(d.rule.GetProgram(), 128);
  const std::string sections = Hex(d.rule.GetSections(), IMAGE_SECTIONS_SIZE);
  // The same codec again, and a second codec: the same bytes, records at the
  // same offsets and the filters numbered from 0 again.
  d.Encode();
  EXPECT_EQ(Hex(d.rule.GetProgram(), 128), first);
  EXPECT_EQ(Hex(d.rule.GetSections(), IMAGE_SECTIONS_SIZE), sections);
  CFenraCoreRule other;
  other.SetClock(StampClock);
  ASSERT_TRUE(other.EncodeDocument(&d.doc).IsOk());
  EXPECT_EQ(Hex(other.GetProgram(), 128), first);
  EXPECT_EQ(d.Record(last), "47 40 FF FF 06 01 00 00");
}

TEST(ImageRefusal, NamesBeyondSectionsAAndB) {
  {
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* b = d.Add(BLOCK_TYPE_OR);
    b->m_strName = u"ABCDEFGHI";
    EncodeExpectingRefusal(d, ImageError::NameTooLong);
  }
  {
    ImageDoc d(kOlderModel);
    CBlockObj* a = d.Add(BLOCK_TYPE_AND);
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* c = d.Add(BLOCK_TYPE_AND);
    a->m_strName = u"AB";
    c->m_strName = u"a b.(1)";
    d.Encode();
    EXPECT_EQ(d.rule.m_nNamedBlocks, 2);
    EXPECT_EQ(d.Section("A", 0, 6), "00 00 02 00 FF FF");
    EXPECT_EQ(d.Section("B", 0, 16), "41 42 5B 5B 5B 5B 5B 5B 61 5B 62 5C 5F 31 60 5B");
  }
  {
    ImageDoc d;
    CBlockObj* a = d.Add(BLOCK_TYPE_AND);
    a->m_strName = u"AB";
    d.Encode();
    EXPECT_EQ(d.Section("B", 0, 8), "41 42 20 20 20 20 20 20");
  }
  {
    ImageDoc d;
    for (int i = 0; i < 257; ++i) {
      CBlockObj* b = d.Add(BLOCK_TYPE_NOT);
      b->m_strName = CString::Formatted(u"N%d", i);
    }
    ImageResult r = EncodeExpectingRefusal(d, ImageError::TooManyNamedBlocks);
    EXPECT_EQ(r.nBlockId, 9256);
    EXPECT_EQ(d.Section("A", 510, 2), "FF 00");  // entry 255 names B255; nothing after A
  }
}

TEST(ImageRefusal, SectionsThatDoNotFit) {
  {
    ImageDoc d;
    d.doc.m_strProgramName = u"ABCDEFGHIJKLMNOPQ";  // 17 characters
    EncodeExpectingRefusal(d, ImageError::ProgramNameTooLong);
    EXPECT_EQ(d.Section("PR", 0, 2), "FF FF");  // what follows K is untouched
  }
  {
    ImageDoc d;
    d.doc.m_aqRangeTypes.SetSize(33);
    EncodeExpectingRefusal(d, ImageError::AnalogOutputTable);
    EXPECT_EQ(d.Section("FV", 0, 2), "FF FF");
  }
  {
    ImageDoc d;
    d.doc.m_aqStopValues.SetSize(40);
    EncodeExpectingRefusal(d, ImageError::AnalogOutputTable);
  }
  {
    ImageDoc d;
    auto* log = static_cast<CBlockDataLog*>(d.Add(BLOCK_TYPE_DATALOG));
    log->m_aItems.SetSize(189);
    EncodeExpectingRefusal(d, ImageError::DataLogTooLarge);
    EXPECT_TRUE(d.All("DL", 0, 768, 0xFF));
    log->m_aItems.SetSize(188);
    d.Encode(true);  // the data log's page holds at most 32 items, and so does the upload
    EXPECT_EQ(d.Section("DL", 764, 4), "00 FF 00 00");
  }
  {
    ImageDoc d;
    d.Put(BLOCK_TYPE_OUT, 600 + 200, 200);  // index beyond section E
    EncodeExpectingRefusal(d, ImageError::ElementIndex);
    EXPECT_EQ(d.Section("F", 0, 2), "FF FF");
  }
  for (int nIndex : {0x41000000, INT_MAX, -1}) {
    ImageDoc d;
    d.Put(BLOCK_TYPE_OUT, 600, nIndex);  // an index whose word offset no int holds
    EncodeExpectingRefusal(d, ImageError::ElementIndex);
  }
  {
    ImageDoc d;
    CBlockObj* in = d.Put(BLOCK_TYPE_IN, 100 + 300, 300);
    static_cast<CBlockIn*>(in)->m_nInputOption = 1;
    EncodeExpectingRefusal(d, ImageError::ElementIndex);
  }
  {
    // An operand holds ten bits of index: an input numbered beyond them.
    ImageDoc d;
    CBlockObj* in = d.Put(BLOCK_TYPE_IN, 100 + 1024, 1024);
    CBlockObj* gate = d.Add(BLOCK_TYPE_NOT);
    d.Wire(in, gate, 0);
    ImageResult r = EncodeExpectingRefusal(d, ImageError::ElementIndex);
    EXPECT_EQ(r.nBlockId, 1124);
    EXPECT_EQ(Hex(d.rule.GetProgram(), 4), "03 00 FF FF");  // the operand is not written
  }
  {
    ImageDoc d;
    CBlockObj* arr = d.Add(BLOCK_TYPE_ARRMXIV);
    arr->m_nTime1Low = 1;   // analog outputs
    arr->m_nTime2Low = 32;  // AQ33 does not exist
    EncodeExpectingRefusal(d, ImageError::ElementIndex);
  }
}

TEST(ImageRefusal, MessageTextsBeyondTheirArea) {
  // Older series: 32 texts of 64 bytes fill section C. Newer series: the
  // area's byte count is a 16-bit number, so 51 texts of 1280 bytes at most.
  for (const auto& [model, nFit] : {std::pair{kOlderModel, 32}, {kNewerModel, 51}}) {
    ImageDoc d(model);
    for (int i = 0; i < nFit; ++i) d.Put(BLOCK_TYPE_MSGTEXT, 9000 + i);
    d.Encode();
    if (model == kNewerModel) {
      d.rule.FinishForDownload();
      EXPECT_EQ(Hex(d.rule.GetSection("LC") + LC_MSGTEXT_WORDS, 2), "80 7F");  // 51 x 640
    }
    d.Put(BLOCK_TYPE_MSGTEXT, 9000 + nFit);
    ImageResult r = EncodeExpectingRefusal(d, ImageError::TooManyMessages);
    EXPECT_NE(r.strMessage.Find(CString::Formatted(u"at most %d", nFit)), -1) << r.strMessage.ToUtf8();
  }
  // Handed over one by one, a text beyond the area that was allocated.
  ImageDoc d;
  CBlockObj* first = d.Add(BLOCK_TYPE_MSGTEXT);
  CBlockObj* second = d.Add(BLOCK_TYPE_MSGTEXT);
  d.Allocate(1);
  EXPECT_EQ(d.rule.EncodeBlock(first, &d.doc), 1);
  EXPECT_EQ(d.rule.EncodeBlock(second, &d.doc), 0);
  EXPECT_EQ(d.rule.GetResult().nError, ImageError::TooManyMessages);
}

TEST(ImageRefusal, ProgramMemoryBeyondTheCodeSection) {
  ImageDoc d;
  // 1024 blocks of 24 bytes: 24576 bytes, exactly the largest J.
  for (int i = 0; i < 1024; ++i) d.Add(BLOCK_TYPE_COUNTER);
  d.Encode();
  EXPECT_EQ(d.rule.GetProgramSize(), IMAGE_PROGRAM_MAX);
  EXPECT_EQ(Hex(d.rule.GetProgram() + IMAGE_PROGRAM_MAX - 24, 2), "2B 40");
  // A block record that grows past it is refused, not written: the last
  // counter made a PI controller (28 bytes).
  CBlockObj* last = static_cast<CBlockObj*>(d.doc.m_blockList.GetTail());
  ASSERT_TRUE(d.doc.RemoveBlock(last));
  delete last;
  d.Add(BLOCK_TYPE_PI);
  EncodeExpectingRefusal(d, ImageError::ProgramTooLarge);
}

TEST(ImageRefusal, MoreFunctionBlocksThanRecords) {
  ImageDoc d;
  for (int i = 0; i < 1025; ++i) d.Put(BLOCK_TYPE_NOT, 9000 + i);
  EncodeExpectingRefusal(d, ImageError::TooManyBlocks);
}

// The record of a block is its type's length, whatever memory size the block
// holds: a counter that says 12 or 0 bytes still sends its 24-byte record,
// and the next record follows it.
TEST(ImageRefusal, RecordLengthsAreTheTypesWhateverTheBlockHolds) {
  for (const WORD wHeld : {WORD{12}, WORD{0}, WORD{40}}) {
    SCOPED_TRACE(wHeld);
    ImageDoc d;
    d.Add(BLOCK_TYPE_COUNTER)->m_wMemSize = wHeld;
    d.Add(BLOCK_TYPE_NOT);
    ASSERT_TRUE(d.rule.EncodeDocument(&d.doc).IsOk());
    EXPECT_EQ(Hex(d.rule.GetProgram(), 2), "2B 40");
    EXPECT_EQ(Hex(d.rule.GetProgram() + 24, 2), "03 00");  // the NOT gate
  }
}

// An analog comparator's type on a block that lacks the analog settings.
TEST(ImageRefusal, RecordsWithoutTheirSettings) {
  ImageDoc d;
  auto* b = new CBlockObj(BLOCK_TYPE_ACOMP, 2);
  b->m_nId = 9000;
  b->m_wMemSize = 20;
  b->m_pDoc = &d.doc;
  d.doc.m_blockList.AddTail(b);
  d.doc.InvalidateNumberIndex();
  ImageResult r = EncodeExpectingRefusal(d, ImageError::MissingBlockClass);
  EXPECT_EQ(r.strMessage, CString(u"B0 (type 803) lacks the settings of its block type."));
}

TEST(ImageRefusal, ElementsWithoutAnEncoder) {
  ImageDoc d;
  CBlockObj* ai = d.Put(BLOCK_TYPE_ANALOGIN, 4000);
  d.Allocate();
  EXPECT_EQ(d.rule.EncodeBlock(ai, &d.doc), -1);
  EXPECT_EQ(d.rule.GetResult().nError, ImageError::NotEncodable);
  CBlockObj* odd = d.Put(414, 9000);
  d.Allocate();
  EXPECT_EQ(d.rule.EncodeBlock(odd, &d.doc), -1);
}

TEST(ImageRefusal, ClearImage) {
  CFenraCoreRule rule;
  rule.AllocImage(IMAGE_ALLOC_CLEAR, 0);
  EXPECT_EQ(rule.GetProgramSize(), CLEAR_IMAGE_SIZE);
  for (int i = 0; i < CLEAR_IMAGE_SIZE; ++i) ASSERT_EQ(rule.GetClearImage()[i], 0xFF) << i;
}

// A parameter slot of a block's record that its list no longer names (an
// open pin on a parameter pin, nothing where the record has a code, another
// slot's code, valid as it is) would keep the fill, or put another parameter
// in its place, in silence: the block is refused and named. A wire on a pin
// and an open pin are no loss.
TEST(ImageRefusal, ABlockThatLostAParameterSlotIsRefusedByName) {
  struct Case {
    int nType;
    int nEntry;  // the entry lost
    int nHeld;   // what it holds instead
  };
  const Case kCases[] = {
      {BLOCK_TYPE_DPR, 1, SRC_UNCONNECTED},   // the time of an on-delay
      {BLOCK_TYPE_DPR, 2, SRC_UNCONNECTED},   // its own index
      {BLOCK_TYPE_WT, 0, SRC_UNCONNECTED},    // a cam pin of the weekly timer
      {BLOCK_TYPE_WT, 9, SRC_UNCONNECTED},    // its pulse and own index
      {BLOCK_TYPE_COUNTER, 4, 0},             // the off threshold
      {BLOCK_TYPE_PI, 12, 0},                 // past the output entry
      {BLOCK_TYPE_WIFIIN, 2, 0},              // a WiFi block's own walk
      {BLOCK_TYPE_DPR, 1, 100},               // a wire on the parameter pin
      // Another slot's code: where no reader put the slot back (a block made
      // or changed in memory, a pasted one).
      {BLOCK_TYPE_PI, 3, SLOT_RESERVED},      // the set point
      {BLOCK_TYPE_PI, 11, 74},                // the direction, past the output entry
      {BLOCK_TYPE_DPR, 1, 58},                // the time holds a pulse count's code
      {BLOCK_TYPE_DPR, 2, SLOT_PARAM},        // the own index holds a time's code
      {BLOCK_TYPE_ARAMP, 11, SLOT_RESERVED},
      {BLOCK_TYPE_UDC, 12, 61},
      {BLOCK_TYPE_WT, 6, SLOT_PARAM},         // a day byte
      {BLOCK_TYPE_WIFIIN, 6, SLOT_RESERVED},  // in a WiFi block's own walk
  };
  ForEachRow(kCases, [&](const Case& c) {
    SCOPED_TRACE(::testing::Message() << "type " << c.nType << " entry " << c.nEntry);
    ImageDoc d(c.nType == BLOCK_TYPE_WIFIIN ? 0x5288 : kNewerModel);
    d.Put(BLOCK_TYPE_IN, 100, 0);
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* b = d.Add(c.nType);
    ASSERT_NE(GetTypeSlotCode(c.nType, c.nEntry), 0);
    b->m_nSrcId[c.nEntry] = c.nHeld;
    const ImageResult r = EncodeExpectingRefusal(d, ImageError::LostSlot);
    EXPECT_EQ(r.nBlockId, 9001);
    EXPECT_NE(r.strMessage.Find(u"B1 has lost the places of its settings"), -1) << r.strMessage.ToUtf8();
  });
  // Pins wired or open are what a record expects.
  ImageDoc d;
  CBlockObj* in = d.Put(BLOCK_TYPE_IN, 100, 0);
  CBlockObj* off = d.Add(BLOCK_TYPE_DDR);
  d.Wire(in, off, 0);
  EXPECT_TRUE(d.rule.EncodeDocument(&d.doc).IsOk());
}

// A soft key's record is its function code alone: a wire into one of its
// inputs would be drawn and never sent, so the key is refused by name; an
// unwired soft key is sent.
TEST(ImageRefusal, ASoftKeyWithAWireIntoItIsRefusedByName) {
  for (const bool bWired : {false, true}) {
    SCOPED_TRACE(bWired);
    ImageDoc d;
    CBlockObj* key = d.Add(BLOCK_TYPE_SOFTKEY);
    if (bWired) d.Wire(d.Put(BLOCK_TYPE_IN, 100), key, 1);
    const ImageResult r = d.rule.EncodeDocument(&d.doc);
    if (!bWired) {
      EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
      continue;
    }
    EXPECT_EQ(r.nError, ImageError::NotEncodable);
    EXPECT_EQ(r.strMessage.ToUtf8(), "B0 (type 811) cannot be transferred to the device.");
  }
}
