// Segment display, word-to-bit, UDC and CRC blocks in simulation.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "blocks/BlockLadder.h"
#include "comm/ModBus.h"
#include "eval_fixture.h"

using evaltest::EvalDoc;

namespace {

// A step of the segment block: trg drives pin 0 and x feeds pin 1. With x empty the test skips the
// feed, so pin 1 keeps no source at all, which is not the same set-up as feeding it 0 even though
// both show 0x3F.
struct SegCase {
  const char* note;
  int trg;
  std::optional<int> x;  // none: Ax unwired
  double expected;
};

// Only the low nibble picks the pattern: 26 is 0x1A and shows the same A as 10, and -1 ends in 0xF
// and shows F.
const SegCase kSegCases[] = {
    {"digit A", 1, 10, 0x77},
    {"only the low four bits count", 1, 26, 0x77},
    {"trigger off", 0, 10, 0},
    {"-1 shows F", 1, -1, 0x71},
    {"9 without its bottom segment", 1, 9, 0x67},
    {"0", 1, 0, 0x3F},
    {"unwired input shows 0", 1, {}, 0x3F},
    {"8", 1, 8, 0x7F},
};

}  // namespace

TEST(EvalMisc, SegmentDisplay) {
  for (const SegCase& c : kSegCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_SEG);
    EvalDoc::Wire(p, 0, d.Digital(c.trg));
    if (c.x) d.Feed(p, 1, *c.x);
    // A leftover value that no row expects, so a step that failed to write m_dValue would show up,
    // also in the row with the trigger off.
    p->m_dValue = 5;
    EXPECT_TRUE(d.Step(p));
    EXPECT_EQ(p->m_dValue, c.expected);
    EXPECT_EQ(p->m_nOutput, 0);
    EXPECT_EQ(p->m_bPinChanged[0], 0);
  }
}

// The pattern is an ordinary word to the next block: 0x77 masked with 0x0F gives 0x07. The display
// must be stepped first, because stepping the mask block does no more than read the value its
// source holds by then.
TEST(EvalMisc, SegmentValueFeedsWordInputs) {
  EvalDoc d;
  CBlockObj* seg = d.Add(BLOCK_TYPE_SEG);
  EvalDoc::Wire(seg, 0, d.Digital(1));
  d.Feed(seg, 1, 10);
  CBlockObj* andm = d.Add(BLOCK_TYPE_ANDM);
  EvalDoc::Wire(andm, 0, seg);
  andm->m_nTime1High = 0x0F;
  d.Step(seg);
  d.Step(andm);
  EXPECT_EQ(evaltest::BoxText(seg), u"0x77");
  EXPECT_EQ(andm->m_dValue, 0x07);
}

namespace {

// w feeds pin 0 and nBit is the constant bit number; a ref takes the place of nBit.
struct BitCase {
  const char* note;
  int w;
  int nBit;
  std::optional<double> ref;
  int expected;
};

// The bit number is truncated, then held to 0..15 rather than wrapped: 99 wrapped by 16 would pick
// bit 3 of 0x8000 and give 0, while the limit picks bit 15 and gives 1.
const BitCase kBitCases[] = {
    {"bit 15 of 0x8000", -32768, 15, {}, 1},
    {"bit 14 of 0x8000", -32768, 14, {}, 0},
    {"bit 0", 5, 0, {}, 1},
    {"bit 1", 5, 1, {}, 0},
    {"bit 15 of -1", -1, 15, {}, 1},
    {"referenced bit 2.9 counts 2", 4, 0, 2.9, 1},
    {"referenced bit 40 counts 15", -32768, 0, 40.0, 1},
    {"referenced bit -2 counts 0", 1, 15, -2.0, 1},
    {"bit 99 from a file counts 15", -32768, 99, {}, 1},
    {"bit -7 from a file counts 0", 1, -7, {}, 1},
    {"bit 31 from a file counts 15", 0x4000, 31, {}, 0},
};

}  // namespace

TEST(EvalMisc, WordToBit) {
  for (const BitCase& c : kBitCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_WORD2BIT);
    d.Feed(p, 0, c.w);
    p->m_nTime1High = c.nBit;
    // In the referenced rows the constant nBit picks a bit that is 0, so a result of 1 can only
    // come from the reference.
    if (c.ref) d.Refer(p, 0, *c.ref);
    EXPECT_EQ(d.Step(p), 1);
    EXPECT_EQ(p->m_nOutput, c.expected);
  }
}

// The return value tells whether the word or the bit number changed, not whether the output did.
// The output therefore has to be written on each step: after a cleared output the operands are
// still the same, Step returns 0, and bit 3 of 8 must nevertheless show again.
TEST(EvalMisc, WordToBitChangeStateAndOutputAfterARestart) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_WORD2BIT);
  CBlockObj* src = d.Feed(p, 0, 0);
  p->m_nTime1High = 3;
  EXPECT_EQ(d.Step(p), 1);  // first step, though the word is 0
  EXPECT_EQ(p->m_nOutput, 0);
  src->m_dValue = 8;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_nOutput, 1);
  p->m_nOutput = 0;  // a new run clears the outputs
  EXPECT_EQ(d.Step(p), 0);
  EXPECT_EQ(p->m_nOutput, 1) << "the bit is shown at once";
  // The bit number counts as an operand: the word stays 8, but bit 2 of it is 0.
  p->m_nTime1High = 2;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_nOutput, 0);
}

TEST(EvalMisc, WordToBitDrivesLinkedContactsInALadder) {
  EvalDoc d(LANGUAGE_LAD);
  CBlockObj* p = d.Add(BLOCK_TYPE_WORD2BIT);
  d.Feed(p, 0, 1);
  // Built by hand because it needs the contact class and a link: m_nLinkId holds the number of the
  // word-to-bit block. As in Put, the number index must be invalidated after the list is changed
  // directly.
  auto* contact = new CBlockBreak(BLOCK_TYPE_BREAK);
  contact->m_nId = 21000;
  contact->m_nLinkId = p->m_nId;
  contact->m_nPinValue[0] = 1;
  contact->m_nContactState = 1;
  contact->m_pDoc = &d.doc;
  d.doc.m_blockList.AddTail(contact);
  d.doc.InvalidateNumberIndex();
  // Only the word-to-bit block is stepped, so the contact's change from 1 to 0 has to come from
  // that step.
  d.Step(p);
  EXPECT_EQ(p->m_nOutput, 1);
  EXPECT_EQ(contact->m_nContactState, 0);
}

TEST(EvalMisc, UdcFollowsItsEnableInput) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_UDC);
  CBlockObj* en = d.Digital(0);
  EvalDoc::Wire(p, 0, en);
  // Covers a held 1 as well as both edges, since the output follows the level of the input and not
  // its change.
  for (int v : {1, 1, 0, 1, 0}) {
    en->m_nOutput = v;
    EXPECT_TRUE(d.Step(p));
    EXPECT_EQ(p->m_nOutput, v);
    EXPECT_EQ(p->m_bPinChanged[0], 0);
  }
}

namespace {

// The analog flags of a diagram (number, value) in list order, the CRC
// block's parameters and the words expected in the buffer (none: no data).
struct CrcCase {
  const char* note;
  std::vector<std::pair<int, int>> flags;
  int en;
  int nArea;
  // Counted from flag 4288, so start 510 means flag 4798.
  int nStart;
  int nCount;
  std::vector<int> words;  // ignored when en is 0
};

// The area has 512 flags, 4288 to 4799. Flags that exist are packed to the front in list order,
// not placed by number: with start 0 and count 3, flag 4290 alone gives 7, 0, 0. A start of -100
// still yields five words, all zero, because no block has the numbers 4188 to 4192.
const CrcCase kCrcCases[] = {
    {"enable off gives 0", {{4288, 1}}, 0, 0, 0, 1, {}},
    {"one flag", {{4288, 0x1234}}, 1, 0, 0, 1, {0x1234}},
    {"count cut at the end of the area", {{4797, 1}, {4798, 0x0102}, {4799, 0x0304}}, 1, 0, 510, 5, {0x0102, 0x0304}},
    {"words in block-list order", {{4289, 0xBBBB}, {4288, 0xAAAA}}, 1, 0, 0, 2, {0xBBBB, 0xAAAA}},
    {"missing flags leave zero words at the end", {{4290, 7}}, 1, 0, 0, 3, {7, 0, 0}},
    {"only the low 16 bits of a value", {{4288, 0x12345}}, 1, 0, 0, 1, {0x2345}},
    {"flags outside the range are skipped", {{4288, 9}, {4291, 5}}, 1, 0, 1, 3, {5, 0, 0}},
    {"count 0", {{4288, 9}}, 1, 0, 0, 0, {}},
    {"other data area, start 0", {{4288, 9}}, 1, 2, 0, 4, {}},
    // Parameters a file can carry.
    {"negative count", {{4288, 9}}, 1, 0, 0, -5, {}},
    {"start beyond the area", {{4288, 9}}, 1, 0, 600, 4, {}},
    {"other data area, start above 0", {{4288, 9}}, 1, 1, 3, 4, {}},
    {"count above the area", {{4288, 9}}, 1, 0, 0, 100000, [] { std::vector<int> v(512, 0); v[0] = 9; return v; }()},
    {"negative start", {{4288, 9}}, 1, 0, -100, 5, {0, 0, 0, 0, 0}},
};

// Each word goes in low byte first, so 0x1234 becomes 0x34, 0x12. An empty list gives the Modbus
// start value 0xFFFF.
WORD ExpectedCrc(const std::vector<int>& words) {
  std::vector<BYTE> bytes;
  for (int w : words) {
    bytes.push_back(static_cast<BYTE>(w & 0xFF));
    bytes.push_back(static_cast<BYTE>((w >> 8) & 0xFF));
  }
  return CModBus::Crc16(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

TEST(EvalMisc, CrcOverAnalogFlags) {
  for (const CrcCase& c : kCrcCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_CRC16);
    // Put appends to the list, so the order of c.flags is the list order that the packing rows
    // rely on.
    for (const auto& [nId, nValue] : c.flags) d.Put(BLOCK_TYPE_ANALOGFLAG, nId, nValue);
    EvalDoc::Wire(p, 0, d.Digital(c.en));
    p->m_nTime1Low = c.nArea;
    p->m_nTime2Low = c.nStart;
    p->m_nTime2High = c.nCount;
    p->m_dValue = 77;
    EXPECT_TRUE(d.Step(p));
    // A disabled block holds 0, which keeps it apart from an enabled block without data, which
    // holds 0xFFFF.
    const double expected = c.en ? ExpectedCrc(c.words) : 0;
    EXPECT_EQ(p->m_dValue, expected);
  }
}

TEST(EvalMisc, CrcOfNoDataIsFFFF) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_CRC16);
  EvalDoc::Wire(p, 0, d.Digital(1));
  p->m_nTime2High = 0;
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 0xFFFF);
  EXPECT_EQ(evaltest::BoxText(p), u"0xFFFF");
}

// Area, start and count are left as constructed, and one word is expected, so this also relies on
// a new block covering just flag 4288.
TEST(EvalMisc, CrcValueFollowsTheFlags) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_CRC16);
  CBlockObj* flag = d.Put(BLOCK_TYPE_ANALOGFLAG, 4288, 1);
  CBlockObj* en = d.Digital(1);
  EvalDoc::Wire(p, 0, en);
  d.Step(p);
  EXPECT_EQ(p->m_dValue, ExpectedCrc({1}));
  flag->m_nAnalogValue = 2;
  d.Step(p);
  EXPECT_EQ(p->m_dValue, ExpectedCrc({2}));
  // Without this, the two checks above could pass on a value that was never recomputed.
  EXPECT_NE(ExpectedCrc({1}), ExpectedCrc({2}));
  en->m_nOutput = 0;
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 0);
}
