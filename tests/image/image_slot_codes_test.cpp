// A record slot entry holds its type's code and no other. A slot that holds
// another slot's code (valid as that code is) would put another parameter in
// its place of the record and be sent as if nothing were wrong: a program
// file with such a slot opens with the slot put back (its image is the sound
// program's), and where nobody put it back the encoder refuses the block by
// name, so that nothing is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "SavedProgram.h"
#include "support/table/Rows.h"

using namespace savedprogram;

namespace {

bool IsGate(int nType) { return nType >= BLOCK_TYPE_AND && nType <= BLOCK_TYPE_NOT; }

}  // namespace

// Two programs at fault: a PI controller whose set point slot holds
// 53 (the set point went out as -1) and an on-delay of 03:00 s whose time
// slot holds 58, a pulse count's code (the time word went out as 0x0001,
// 00:01 h). Saved so and opened again, each has its slot back and its image
// is the sound program's.
TEST(SlotCodes, AFileWhoseSlotHoldsAnotherSlotsCodeOpensWithTheSlotRestored) {
  struct Case {
    int nType;
    int nEntry;
    int nHeld;
  };
  for (const Case& k : {Case{BLOCK_TYPE_PI, 3, SLOT_RESERVED}, Case{BLOCK_TYPE_DPR, 1, 58}}) {
    SCOPED_TRACE(::testing::Message() << "type " << k.nType);
    ImageDoc sound;
    CBlockObj* b = Build(sound, CaseOf(k.nType));
    if (k.nType == BLOCK_TYPE_DPR) b->m_nTime1High = 3, b->m_nTime1Low = 0, b->m_nTime1Base = 2;
    ASSERT_EQ(GetTypeSlotCode(k.nType, k.nEntry), b->m_nSrcId[k.nEntry]);
    const ImageBytes expected = ImageOfFile(sound.doc);
    ASSERT_FALSE(expected.program.empty());
    if (k.nType == BLOCK_TYPE_DPR) {
      // Three 4-byte NOT records, the on-delay's code word and trigger: the time word.
      EXPECT_EQ(Hex(expected.program.data() + 12 + 4, 2), "2C 41");
    }

    b->m_nSrcId[k.nEntry] = k.nHeld;  // the file edited by hand
    CFenraDoc opened;
    Open(opened, Saved(sound.doc));
    const CBlockObj* r = opened.FindBlockByNumber(9003);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nSrcId[k.nEntry], GetTypeSlotCode(k.nType, k.nEntry));
    CString error;
    const ImageBytes got = EncodeImage(&opened, &error);
    ASSERT_FALSE(got.program.empty()) << error.ToUtf8();
    EXPECT_TRUE(got == expected) << Differences(got, expected);
  }
}

// Every slot entry of every function block type, in both series, holding in
// the file each of a few other codes valid for the entry: the program opens
// with the entry's own code and its image is the sound program's.
TEST(SlotCodes, EverySlotOfEveryTypeHoldingAnotherCodeIsRestoredOnOpening) {
  int nChecked = 0;
  for (WORD model : {kOlderModel, kNewerModel}) {
    ForEachRow(kCases, [&](const TypeCase& c) {
      for (int j = 0; j < BLOCK_PIN_COUNT; ++j) {
        const int nCode = GetTypeSlotCode(c.nType, j);
        if (nCode == 0) continue;
        for (const int nOther : {SLOT_RESERVED, SLOT_PARAM, 58, 74}) {
          if (nOther == nCode) continue;
          SCOPED_TRACE(::testing::Message() << "type " << c.nType << " entry " << j << " holding " << nOther
                                            << (model == kNewerModel ? " newer" : " older"));
          ImageDoc sound(model);
          CBlockObj* b = Build(sound, c);
          const ImageBytes expected = ImageOfFile(sound.doc);
          ASSERT_FALSE(expected.program.empty());
          ASSERT_TRUE(IsRecordSlotCode(nOther, j < b->m_nInputs));
          b->m_nSrcId[j] = nOther;
          CFenraDoc opened;
          Open(opened, Saved(sound.doc));
          const CBlockObj* r = opened.FindBlockByNumber(9003);
          ASSERT_NE(r, nullptr);
          // A logic gate's list is left as read: its record is its operands alone.
          if (!IsGate(c.nType)) {
            EXPECT_EQ(r->m_nSrcId[j], nCode);
          }
          CString error;
          const ImageBytes got = EncodeImage(&opened, &error);
          ASSERT_FALSE(got.program.empty()) << error.ToUtf8();
          EXPECT_TRUE(got == expected) << Differences(got, expected);
          ++nChecked;
        }
      }
    });
  }
  EXPECT_GT(nChecked, 1000);
}

// A file whose parameter pin names a block: without a wire there the pin is
// its slot again and the program downloads as drawn; a wire drawn to it goes
// into a pin that takes none, and opening refuses the file naming the wire.
TEST(SlotCodes, AFileWhoseParameterPinNamesABlockOpensAsItsWiresSay) {
  for (const bool bWired : {false, true}) {
    SCOPED_TRACE(bWired ? "wired" : "no wire");
    ImageDoc d;
    CBlockObj* in = d.Put(BLOCK_TYPE_IN, 100, 0);
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* b = d.Add(BLOCK_TYPE_DPR);
    if (bWired) d.Wire(in, b, 1);
    else b->m_nSrcId[1] = 100;
    const std::vector<BYTE> file = Saved(d.doc);
    CFenraDoc opened;
    CString error;
    {
      CActiveDocumentScope scope(&opened);
      EXPECT_NE(ReadDocumentBytes(opened, file.data(), file.size(), &error), bWired);
    }
    if (bWired) {
      EXPECT_NE(error.Find(u"the wire from I000 to B1 ends at input 2 of B1, which takes no wire"), -1)
          << error.ToUtf8();
      continue;
    }
    ASSERT_NE(opened.FindBlockByNumber(9001), nullptr);
    EXPECT_EQ(opened.FindBlockByNumber(9001)->m_nSrcId[1], SLOT_PARAM);
    EXPECT_FALSE(EncodeImage(&opened, &error).program.empty()) << error.ToUtf8();
  }
}
