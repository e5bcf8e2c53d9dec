// The record of every function block type the image holds, in both device
// series. Each case places its block as B3 after three gates (own index 3),
// wires input I3 (operand 0x0002) to pin 0 where the record starts with a pin,
// clears retentivity and protection (flag byte 0x40 where the flags are
// built) and sets the fields the record reads. The expected bytes are written
// from the record layouts and value forms of the image format.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "image/ImageCodes.h"
#include "EveryTypeCases.h"
#include "ImageRoundTrip.h"
#include "ImageTestUtil.h"
#include "support/table/Rows.h"

using namespace imagetest;
using namespace everytype;

namespace {

// Every function block type code the image encodes.
std::set<int> EncodableTypes() {
  std::set<int> types;
  for (int t = 300; t < 900; ++t)
    if (IsEncodableFunctionType(t)) types.insert(t);
  return types;
}

}  // namespace

TEST(ImageEveryType, EveryEncodableTypeHasACase) {
  std::set<int> listed;
  for (const TypeCase& c : kCases) EXPECT_TRUE(listed.insert(c.nType).second) << "twice: " << c.nType;
  std::set<int> expected;
  for (auto [lo, hi] : {std::pair{300, 307}, {400, 413}, {800, 827}, {830, 856}, {860, 879}})
    for (int t = lo; t <= hi; ++t) expected.insert(t);
  EXPECT_EQ(EncodableTypes(), expected);
  EXPECT_EQ(listed, expected);
}

TEST(ImageEveryType, RecordOfEachTypeInBothSeries) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    const bool newer = model == kNewerModel;
    ForEachRow(kCases, [&](const TypeCase& c) {
      SCOPED_TRACE(::testing::Message() << "type " << c.nType << (newer ? " newer" : " older"));
      ImageDoc d(model);
      CBlockObj* refs[3];
      for (CBlockObj*& r : refs) r = d.Add(BLOCK_TYPE_NOT);
      const Pin0Source src = SourceForPin0(c.nType);
      CBlockObj* input = d.Put(src.nType, src.nId, src.nLink);  // I3 or AI3
      CBlockObj* b = d.Add(c.nType);
      ASSERT_EQ(b->m_nId, 9003);
      b->m_nOptA = 0;
      b->m_nOptB = 0;
      if (c.bWirePin0) d.Wire(input, b, 0);
      c.setup(*b, refs);
      ImageResult r = d.rule.EncodeDocument(&d.doc);
      ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
      const std::string expected = RecordWithPin0Source(c, newer && c.newer ? c.newer : c.older);
      const int nLength = static_cast<int>(expected.size() + 1) / 3;
      // Three 4-byte NOT records come first.
      EXPECT_EQ(Hex(d.rule.GetProgram() + 12, nLength), expected);
      // The record ends where its length says: the J fill follows.
      EXPECT_EQ(d.rule.GetProgram()[12 + nLength], 0xFF);
      if (b->m_nType != BLOCK_TYPE_SOFTKEY) { EXPECT_EQ(b->m_wMemSize, nLength); }
    });
  }
}

// The same records read the other way: each hand-written record, after three
// NOT records, decodes into a block of its type that encodes to the same bytes.
TEST(ImageEveryType, EachRecordDecodesToItsBlock) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    const bool newer = model == kNewerModel;
    ForEachRow(kCases, [&](const TypeCase& c) {
      SCOPED_TRACE(::testing::Message() << "type " << c.nType << (newer ? " newer" : " older"));
      const std::string expected = RecordWithPin0Source(c, newer && c.newer ? c.newer : c.older);
      ImageBytes image;
      image.sections.assign(IMAGE_SECTIONS_SIZE, 0xFF);
      BYTE* pM1 = image.sections.data() + FindImageSection("M1")->wOffset;
      pM1[0] = static_cast<BYTE>(model & 0xFF);
      pM1[1] = static_cast<BYTE>(model >> 8);
      image.program = {0x03, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0xFF, 0xFF};
      for (size_t i = 0; i < expected.size(); i += 3)
        image.program.push_back(static_cast<BYTE>(std::stoi(expected.substr(i, 2), nullptr, 16)));
      image.program.resize(128, 0xFF);
      CFenraDoc doc;
      CActiveDocumentScope scope(&doc);
      const ImageResult r = DecodeInto(image, &doc);
      ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
      CBlockObj* b = doc.FindBlockByNumber(9003);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->m_nType, c.nType);
      if (c.bWirePin0 && expected.substr(6, 5) == "02 00") {
        EXPECT_EQ(b->m_nSrcId[0], 102);  // I3, made for the operand
        ASSERT_NE(doc.FindBlockByNumber(102), nullptr);
      }
      CFenraCoreRule again;
      again.SetClock(StampClock);
      ASSERT_TRUE(again.EncodeDocument(&doc).IsOk());
      std::string got = Hex(again.GetProgram() + 12, static_cast<int>(expected.size() + 1) / 3);
      // A reference flag whose block the record does not name (the older
      // series' analog blocks keep their constants) cannot come back: the
      // head's flag byte is compared without it.
      const int* flags[] = {&b->m_nOptH, &b->m_nOptI, &b->m_nOptJ, &b->m_nOptK};
      bool bUnnamedRef = false;
      for (int n = 0; n < 4; ++n) bUnnamedRef |= *flags[n] && b->m_nRefId[n] < 0;
      if (bUnnamedRef) got.replace(3, 2, expected.substr(3, 2));
      EXPECT_EQ(got, expected);
    });
  }
}
