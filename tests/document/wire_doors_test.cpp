// A wire is read one way at the file door: its ends are the blocks and pins
// its numbers name, and the view draws its route between those pins, so that
// what the drawing shows feeding each input is the source the input's entry
// sends. Saved wire records with one int changed open drawn as they are sent,
// or are refused naming the wire.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "docfile_util.h"
#include "document/ClipboardRecords.h"
#include "document/RecordFit.h"
#include "document/WireDoors.h"
#include "document/WireRoutes.h"
#include "platform/core/CoreText.h"
#include "support/table/Rows.h"

namespace {

using doctest::TestDoc;

// The fields of a wire record, in their order in the file.
enum Field { START_X, START_Y, END_X, END_Y, SRC_ID, DST_ID, SRC_PIN, DST_PIN };

// A block placed at (x, y), and a wire from a pin of one block to a pin of
// another (by number), in the order the file holds them.
struct Placed {
  int nType, nId, nLink, x, y;
};
struct Wired {
  int nFrom, nFromPin, nTo, nToPin;
};
struct Fixture {
  std::vector<Placed> blocks;
  std::vector<Wired> wires;
};

// I000 -> Q000 and I001 -> Q001.
const Fixture kTwoInputsTwoOutputs = {{{BLOCK_TYPE_IN, 100, 0, 60, 60},
                                       {BLOCK_TYPE_IN, 101, 1, 60, 200},
                                       {BLOCK_TYPE_OUT, 600, 0, 400, 60},
                                       {BLOCK_TYPE_OUT, 601, 1, 400, 200}},
                                      {{100, 10, 600, 0}, {101, 10, 601, 0}}};
// B0 -> Q000 and B1 -> Q001 (wires 0 and 1), I000 -> B0 and I001 -> B1, B0 and B1 NOT gates.
const Fixture kTwoGates = {{{BLOCK_TYPE_IN, 100, 0, 60, 60},
                            {BLOCK_TYPE_IN, 101, 1, 60, 200},
                            {BLOCK_TYPE_NOT, 9000, 0, 220, 60},
                            {BLOCK_TYPE_NOT, 9001, 0, 220, 200},
                            {BLOCK_TYPE_OUT, 600, 0, 400, 60},
                            {BLOCK_TYPE_OUT, 601, 1, 400, 200}},
                           {{9000, 10, 600, 0}, {9001, 10, 601, 0}, {100, 10, 9000, 0}, {101, 10, 9001, 0}}};
// I000..I003 -> the four inputs of AND B0 -> Q000.
const Fixture kFourIntoOne = {{{BLOCK_TYPE_IN, 100, 0, 60, 40},
                               {BLOCK_TYPE_IN, 101, 1, 60, 120},
                               {BLOCK_TYPE_IN, 102, 2, 60, 200},
                               {BLOCK_TYPE_IN, 103, 3, 60, 280},
                               {BLOCK_TYPE_AND, 9000, 0, 240, 150},
                               {BLOCK_TYPE_OUT, 600, 0, 400, 150}},
                              {{100, 10, 9000, 0}, {101, 10, 9000, 1}, {102, 10, 9000, 2}, {103, 10, 9000, 3},
                               {9000, 10, 600, 0}}};
// I000 -> on-delay B0 (wire 0, its trigger) -> Q000.
const Fixture kOnDelay = {
    {{BLOCK_TYPE_IN, 100, 0, 60, 60}, {BLOCK_TYPE_DPR, 9000, 0, 220, 60}, {BLOCK_TYPE_OUT, 600, 0, 400, 60}},
    {{100, 10, 9000, 0}, {9000, 10, 600, 0}}};
// I000 -> a sending connector; its receiving partner -> Q000. The sending
// connector's wire (wire 0) is stored from the connector's input to I000's output.
const Fixture kConnectorPairStoredFromItsInput = {{{BLOCK_TYPE_IN, 100, 0, 60, 60},
                                                   {BLOCK_TYPE_MALE, 5000, 0, 200, 60},
                                                   {BLOCK_TYPE_FEMALE, 7000, 0, 260, 200},
                                                   {BLOCK_TYPE_OUT, 600, 0, 400, 200}},
                                                  {{5000, 0, 100, 10}, {7000, 10, 600, 0}}};

// A program as the editor leaves it: blocks placed apart, each wire drawn
// from a pin's point to the other's and routed as the editor routes it.
struct Program {
  explicit Program(const Fixture& f) {
    for (const Placed& b : f.blocks) {
      CBlockObj* p = t.Put(b.nType, b.nId, b.nLink);
      p->m_ptPos = {b.x, b.y};
      if (b.nType == BLOCK_TYPE_MALE || b.nType == BLOCK_TYPE_FEMALE) p->m_nWidth = 15, p->m_nHeight = 10;
    }
    for (const Wired& w : f.wires)
      Wire(t.doc.FindBlockByNumber(w.nFrom), w.nFromPin, t.doc.FindBlockByNumber(w.nTo), w.nToPin);
  }
  void Wire(CBlockObj* from, int nFromPin, CBlockObj* to, int nToPin) {
    auto* w = new CConnectLineObj;
    w->m_pSrcBlock = from, w->m_nSrcId = from->m_nId, w->m_nSrcPin = nFromPin;
    w->m_pDstBlock = to, w->m_nDstId = to->m_nId, w->m_nDstPin = nToPin;
    POINT a{}, b{};
    EXPECT_TRUE(WirePinPoint(t.doc, from, nFromPin, 0, &a));
    EXPECT_TRUE(WirePinPoint(t.doc, to, nToPin, 0, &b));
    const int mid = (a.x + b.x) / 2;
    w->m_ptStart = a, w->m_ptEnd = b;
    for (POINT p : {a, POINT{mid, a.y}, POINT{mid, b.y}, b}) w->m_route.Add(p);
    t.doc.MoveLineEnd(w, a.x, a.y, TRUE, nFromPin < BLOCK_FIRST_OUTPUT ? PIN_DIR_INPUT : PIN_DIR_OUTPUT);
    t.doc.MoveLineEnd(w, b.x, b.y, FALSE, nToPin < BLOCK_FIRST_OUTPUT ? PIN_DIR_INPUT : PIN_DIR_OUTPUT);
    w->m_junctions.vec().assign(static_cast<size_t>(w->m_route.GetSize()),
                                POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED});
    t.doc.AddLine(w);
    to->m_nSrcId[nToPin] = from->m_nId;
    from->m_nSrcId[nFromPin] = to->m_nId;
  }
  std::vector<BYTE> Saved() { return docfile::SaveBytes(t.doc); }
  TestDoc t;
};

// The offset in the file of the record of wire w: its first eight ints.
size_t RecordOffset(const std::vector<BYTE>& file, const CConnectLineObj& w) {
  const int fields[] = {w.m_ptStart.x, w.m_ptStart.y, w.m_ptEnd.x, w.m_ptEnd.y,
                        w.m_nSrcId,    w.m_nDstId,    w.m_nSrcPin, w.m_nDstPin};
  std::vector<BYTE> pattern(sizeof fields);
  std::memcpy(pattern.data(), fields, sizeof fields);
  const auto it = std::search(file.begin(), file.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, file.end());
  return static_cast<size_t>(it - file.begin());
}

void SetInt(std::vector<BYTE>& file, size_t nOffset, int v) { std::memcpy(&file[nOffset], &v, sizeof v); }

CConnectLineObj* LineAt(CFenraDoc& doc, int n) {
  return static_cast<CConnectLineObj*>(doc.m_lineList.GetAt(doc.m_lineList.FindIndex(n)));
}

// What the drawing shows: for each input pin where a route ends, the block at
// whose output pin the route's other end lies, found by the points alone.
std::map<std::pair<int, int>, int> DrawnFeeds(CFenraDoc& doc) {
  std::map<std::pair<long, long>, std::pair<int, int>> pins;  // point -> (block number, pin)
  for (CObject* o : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    for (int n = 0; n < BLOCK_PIN_COUNT; ++n) {
      POINT pt{};
      if (WirePinPoint(doc, b, n, 0, &pt)) pins[{pt.x, pt.y}] = {b->m_nId, n};
    }
  }
  std::map<std::pair<int, int>, int> feeds;
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<CConnectLineObj*>(o);
    const POINT a = w->m_route[0], z = w->m_route[w->m_route.GetSize() - 1];
    const auto at = [&](POINT p) {
      const auto it = pins.find({p.x, p.y});
      return it == pins.end() ? std::pair{0, -1} : it->second;
    };
    std::pair<int, int> from = at(a), to = at(z);
    if (from.second < BLOCK_FIRST_OUTPUT) std::swap(from, to);
    EXPECT_GE(from.second, BLOCK_FIRST_OUTPUT) << "a route end lies at no output pin";
    EXPECT_GE(to.second, 0) << "a route end lies at no input pin";
    feeds[to] = from.first;
  }
  return feeds;
}

// Every wire runs from the pin its start names to the pin its end names, in
// steps across or down.
void ExpectRoutesBetweenTheirPins(CFenraDoc& doc) {
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<CConnectLineObj*>(o);
    POINT a{}, z{};
    ASSERT_TRUE(WirePinPoint(doc, doc.FindBlockByNumber(w->m_nSrcId), w->m_nSrcPin, 0, &a));
    ASSERT_TRUE(WirePinPoint(doc, doc.FindBlockByNumber(w->m_nDstId), w->m_nDstPin, 0, &z));
    const int n = w->m_route.GetSize();
    ASSERT_GE(n, 2);
    EXPECT_TRUE(w->m_route[0].x == a.x && w->m_route[0].y == a.y && w->m_ptStart.x == a.x && w->m_ptStart.y == a.y);
    EXPECT_TRUE(w->m_route[n - 1].x == z.x && w->m_route[n - 1].y == z.y && w->m_ptEnd.x == z.x && w->m_ptEnd.y == z.y);
    for (int i = 1; i < n; ++i)
      EXPECT_TRUE(w->m_route[i - 1].x == w->m_route[i].x || w->m_route[i - 1].y == w->m_route[i].y)
          << "slanted at " << i;
    EXPECT_EQ(w->m_junctions.GetSize() >= n, true);
  }
}

// The source each wired input's entry sends: the block its entry names.
std::map<std::pair<int, int>, int> SentFeeds(CFenraDoc& doc) {
  std::map<std::pair<int, int>, int> sent;
  for (CObject* o : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    for (int n = 0; n < b->m_nInputs; ++n)
      if (doc.FindBlockByNumber(b->m_nSrcId[n])) sent[{b->m_nId, n}] = b->m_nSrcId[n];
  }
  return sent;
}

struct EditCase {
  const char* name;
  const Fixture& program;
  int nWire;
  Field field;
  int nValue;
  const char* pszRefusal;                       // the refusal's text, or NULL: opens
  std::map<std::pair<int, int>, int> expected;  // opened: (block, input) -> the source drawn and sent
};

const EditCase kEdits[] = {
    {"start numbers of two wires swapped (first)",
     kTwoInputsTwoOutputs,
     0,
     SRC_ID,
     101,
     nullptr,
     {{{600, 0}, 101}, {{601, 0}, 101}}},
    {"start number to another block",
     kTwoGates,
     0,
     SRC_ID,
     9001,
     nullptr,
     {{{600, 0}, 9001}, {{601, 0}, 9001}, {{9000, 0}, 100}, {{9001, 0}, 101}}},
    {"trigger's start number to none", kOnDelay, 0, SRC_ID, 150, "the wire from block 150 to B0", {}},
    {"trigger's start number to an output", kOnDelay, 0, SRC_ID, 600, nullptr, {{{9000, 0}, 600}, {{600, 0}, 9000}}},
    {"trigger's end pin to the parameter pin",
     kOnDelay,
     0,
     DST_PIN,
     1,
     "the wire from I000 to B0 ends at input 2 of B0, which takes no wire",
     {}},
    {"end pin to one the block does not have", kOnDelay, 0, DST_PIN, 5, "a wire ends at input 6 of B0", {}},
    {"start point far off", kOnDelay, 0, START_X, 3000000, nullptr, {{{9000, 0}, 100}, {{600, 0}, 9000}}},
    {"end point moved", kTwoInputsTwoOutputs, 1, END_Y, 60, nullptr, {{{600, 0}, 100}, {{601, 0}, 101}}},
    {"a sending connector's wire stored from its input",
     kConnectorPairStoredFromItsInput,
     0,
     SRC_PIN,
     0,
     nullptr,
     {{{5000, 0}, 100}, {{600, 0}, 7000}}},
};

TEST(WireDoors, OneIntOfASavedWireOpensDrawnAsSentOrIsRefusedNamingTheWire) {
  InitDocumentClasses();
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.name);
    Program p(c.program);
    std::vector<BYTE> file = p.Saved();
    const size_t nAt = RecordOffset(file, *LineAt(p.t.doc, c.nWire));
    SetInt(file, nAt + sizeof(int) * c.field, c.nValue);

    TestDoc opened;
    CString error;
    const BOOL bOpened = ReadDocumentBytes(opened.doc, file.data(), file.size(), &error);
    if (c.pszRefusal) {
      EXPECT_FALSE(bOpened);
      EXPECT_NE(error.Find(CString::FromUtf8(c.pszRefusal)), -1) << error.ToUtf8();
      continue;
    }
    ASSERT_TRUE(bOpened) << error.ToUtf8();
    ExpectRoutesBetweenTheirPins(opened.doc);
    EXPECT_EQ(DrawnFeeds(opened.doc), c.expected);
    std::map<std::pair<int, int>, int> sent = SentFeeds(opened.doc);
    EXPECT_EQ(sent, c.expected);
  }
}

// The swapped pair in full: both start numbers changed, the drawing shows
// I001 -> Q000 and I000 -> Q001, as the entries send them.
TEST(WireDoors, SwappedStartNumbersAreDrawnAsSent) {
  InitDocumentClasses();
  Program p(kTwoInputsTwoOutputs);
  std::vector<BYTE> file = p.Saved();
  const size_t n0 = RecordOffset(file, *LineAt(p.t.doc, 0));
  const size_t n1 = RecordOffset(file, *LineAt(p.t.doc, 1));
  SetInt(file, n0 + sizeof(int) * SRC_ID, 101);
  SetInt(file, n1 + sizeof(int) * SRC_ID, 100);
  TestDoc opened;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(opened.doc, file.data(), file.size(), &error)) << error.ToUtf8();
  ExpectRoutesBetweenTheirPins(opened.doc);
  const std::map<std::pair<int, int>, int> expected = {{{600, 0}, 101}, {{601, 0}, 100}};
  EXPECT_EQ(DrawnFeeds(opened.doc), expected);
  EXPECT_EQ(SentFeeds(opened.doc), expected);
}

// A file whose wires run between their pins opens with its routes as stored.
TEST(WireDoors, RoutesBetweenTheirPinsAreKept) {
  InitDocumentClasses();
  Program p(kTwoGates);
  CConnectLineObj* w = LineAt(p.t.doc, 0);
  // A route of the user's own, across and down between the same pins.
  const POINT a = w->m_ptStart, z = w->m_ptEnd;
  w->m_route.RemoveAll();
  for (POINT pt :
       {a, POINT{a.x + 30, a.y}, POINT{a.x + 30, a.y + 90}, POINT{z.x - 20, a.y + 90}, POINT{z.x - 20, z.y}, z})
    w->m_route.Add(pt);
  w->m_junctions.vec().assign(6, POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED});
  const std::vector<BYTE> file = p.Saved();
  TestDoc opened;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(opened.doc, file.data(), file.size(), &error)) << error.ToUtf8();
  EXPECT_EQ(docfile::SaveBytes(opened.doc), file);
}

// A block's size is one its type's pins are placed by: a file whose block is
// of another size (no height draws every input at one point, and no one could
// see which wire goes into which) opens with its type's size, and each wire
// drawn into the input it is sent into.
TEST(WireDoors, ABlocksSizeIsItsTypesAndEachWireIsDrawnIntoItsOwnInput) {
  InitDocumentClasses();
  const std::map<std::pair<int, int>, int> expected = {
      {{9000, 0}, 100}, {{9000, 1}, 101}, {{9000, 2}, 102}, {{9000, 3}, 103}, {{600, 0}, 9000}};
  const struct {
    int nWidth, nHeight;
  } kSizes[] = {{25, 0}, {25, 1}, {25, 4}, {0, 40}, {400, 3000}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.nWidth) + " x " + std::to_string(size.nHeight));
    Program p(kFourIntoOne);
    CBlockObj* gate = p.t.doc.FindBlockByNumber(9000);
    gate->m_nWidth = size.nWidth, gate->m_nHeight = size.nHeight;
    const std::vector<BYTE> file = p.Saved();
    TestDoc opened;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(opened.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    const CBlockObj* back = opened.doc.FindBlockByNumber(9000);
    EXPECT_EQ(back->m_nWidth, 25);
    EXPECT_EQ(back->m_nHeight, 40);
    ExpectRoutesBetweenTheirPins(opened.doc);
    EXPECT_EQ(DrawnFeeds(opened.doc), expected);
    EXPECT_EQ(SentFeeds(opened.doc), expected);
  }
}

// An output's entry names a block its wires lead to, as the editor keeps it:
// the one it names where that is one of them, else the block of its first
// wire in the program's order, and 0 where no wire leaves it. Two outputs'
// wires interleaved in the list, and a block listed before the ones it feeds.
TEST(WireDoors, AnOutputsEntryNamesTheBlockOfOneOfItsWires) {
  InitDocumentClasses();
  const struct {
    int nFirst, nSecond;                // the entries of the two outputs as read
    int nFirstSent, nSecondSent;        // as the door leaves them
  } kCases[] = {
      {9003, 9002, 9003, 9002},   // each names one of its wires' blocks
      {0, 0, 9002, 9003},         // none: the first wire's
      {9001, 12345, 9002, 9003},  // a block none of its wires leads to
      {9002, 9003, 9002, 9003},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.nFirst) + ", " + std::to_string(c.nSecond));
    TestDoc t;
    CBlockObj* b = t.Put(BLOCK_TYPE_AND, 9002);
    CBlockObj* g1 = t.Put(BLOCK_TYPE_OR, 9000);
    CBlockObj* g2 = t.Put(BLOCK_TYPE_OR, 9001);
    CBlockObj* cc = t.Put(BLOCK_TYPE_AND, 9003);
    doctest::AddWire(t.doc, g1, BLOCK_FIRST_OUTPUT, b, 0);
    doctest::AddWire(t.doc, g2, BLOCK_FIRST_OUTPUT, cc, 0);
    doctest::AddWire(t.doc, g1, BLOCK_FIRST_OUTPUT, cc, 1);
    doctest::AddWire(t.doc, g2, BLOCK_FIRST_OUTPUT, b, 1);
    g1->m_nSrcId[BLOCK_FIRST_OUTPUT] = c.nFirst;
    g2->m_nSrcId[BLOCK_FIRST_OUTPUT] = c.nSecond;
    b->m_nSrcId[BLOCK_FIRST_OUTPUT] = 9000;  // no wire leaves it
    CString error;
    ASSERT_TRUE(FitRecordsToTypesAndWires(t.doc, t.doc.m_blockList, t.doc.m_lineList, &error)) << error.ToUtf8();
    EXPECT_EQ(g1->m_nSrcId[BLOCK_FIRST_OUTPUT], c.nFirstSent);
    EXPECT_EQ(g2->m_nSrcId[BLOCK_FIRST_OUTPUT], c.nSecondSent);
    EXPECT_EQ(b->m_nSrcId[BLOCK_FIRST_OUTPUT], 0);
    EXPECT_EQ(cc->m_nSrcId[BLOCK_FIRST_OUTPUT], 0);
  }
}

// The paste door holds the pasted wires between two pasted blocks to their
// pins too: one into a place of a block's settings is refused by name.
TEST(WireDoors, APastedWireIntoAPinThatTakesNoneIsRefused) {
  InitDocumentClasses();
  Program p(kOnDelay);
  CConnectLineObj* w = LineAt(p.t.doc, 0);
  w->m_nDstPin = 1;
  CObList none;
  EXPECT_NE(HoldWiresToPins(p.t.doc, p.t.doc.m_blockList, p.t.doc.m_lineList, WireDoor::Paste).Find(u"takes no wire"),
            -1);
  // A wire to a block left out of the paste is the paste's to leave out.
  EXPECT_TRUE(HoldWiresToPins(p.t.doc, none, p.t.doc.m_lineList, WireDoor::Paste).IsEmpty());
}

// A wire refused at a door is worded in the interface's language: the texts
// set for its numbers are the ones the refusal takes, naming the wire's
// blocks by their labels.
TEST(WireDoors, ARefusedWireIsWordedInTheInterfacesLanguage) {
  InitDocumentClasses();
  SetCoreText(coretext::WIRE_FROM_TO, u"从 %s 到 %s 的连线");
  SetCoreText(coretext::WIRE_INPUT_TAKES_NONE, u"%s 连到 %d 号输入 (属于 %s), 而该输入不接连线");
  Program p(kOnDelay);
  LineAt(p.t.doc, 0)->m_nDstPin = 1;
  const CString why = HoldWiresToPins(p.t.doc, p.t.doc.m_blockList, p.t.doc.m_lineList, WireDoor::Program);
  SetCoreText(coretext::WIRE_FROM_TO, CString());
  SetCoreText(coretext::WIRE_INPUT_TAKES_NONE, CString());
  EXPECT_EQ(why, CString(u"从 I000 到 B0 的连线 连到 2 号输入 (属于 B0), 而该输入不接连线"));
}

// The constant Low wired into an input that takes an analog value (an
// analog output or flag, an amplifier's or a comparator's input) is read by
// that input as no wire at all: a file and clipboard data holding such a
// wire, direct or through a connector pair and whichever end it was drawn
// from, come in with the input left open and the wire gone. The constant
// High there, which is on, is refused naming the wire; either constant into
// an on/off input comes in wired.
TEST(WireDoors, AConstantWiredIntoAnAnalogInput) {
  InitDocumentClasses();
  using Feeds = std::map<std::pair<int, int>, int>;
  constexpr int kLow = 1870, kHigh = 2900;
  const struct Row {
    const char* name;
    int nConstantType, nConstant, nTargetType, nTarget, nPin;
    bool bThroughPair;
    const char* pszRefusal;  // NULL: comes in
    Feeds expected;          // what comes in feeding what
  } kRows[] = {
      {"Low into an analog output", BLOCK_TYPE_LOW, kLow, BLOCK_TYPE_ANALOGOUT, 4230, 0, false, nullptr, {}},
      {"Low into an analog flag", BLOCK_TYPE_LOW, kLow, BLOCK_TYPE_ANALOGFLAG, 4288, 0, false, nullptr, {}},
      {"Low into an amplifier", BLOCK_TYPE_LOW, kLow, 805, 9000, 0, false, nullptr, {}},
      {"Low into a comparator's second input", BLOCK_TYPE_LOW, kLow, 803, 9000, 1, false, nullptr, {}},
      {"Low through a pair into an analog output", BLOCK_TYPE_LOW, kLow, BLOCK_TYPE_ANALOGOUT, 4230, 0, true, nullptr,
       {{{5000, 0}, kLow}}},
      {"High into an analog output", BLOCK_TYPE_HIGH, kHigh, BLOCK_TYPE_ANALOGOUT, 4230, 0, false,
       "a wire joins High [Status 1 (high)] to input 1 of AQ000 [Analog output], which takes another kind of value",
       {}},
      {"High into an amplifier", BLOCK_TYPE_HIGH, kHigh, 805, 9000, 0, false, "another kind of value", {}},
      {"High through a pair into an analog output", BLOCK_TYPE_HIGH, kHigh, BLOCK_TYPE_ANALOGOUT, 4230, 0, true,
       "another kind of value", {}},
      {"Low into an output", BLOCK_TYPE_LOW, kLow, BLOCK_TYPE_OUT, 600, 0, false, nullptr, {{{600, 0}, kLow}}},
      {"High into a PI controller's on/off input", BLOCK_TYPE_HIGH, kHigh, 818, 9000, 0, false, nullptr,
       {{{9000, 0}, kHigh}}},
  };
  ForEachRow(kRows, [](const Row& r) {
    SCOPED_TRACE(r.name);
    Fixture f{{{r.nConstantType, r.nConstant, 0, 60, 60}, {r.nTargetType, r.nTarget, 0, 400, 60}}, {}};
    if (r.bThroughPair) {
      f.blocks.push_back({BLOCK_TYPE_MALE, 5000, 0, 200, 60});
      f.blocks.push_back({BLOCK_TYPE_FEMALE, 7000, 0, 260, 200});
      f.wires = {{r.nConstant, BLOCK_FIRST_OUTPUT, 5000, 0}, {7000, BLOCK_FIRST_OUTPUT, r.nTarget, r.nPin}};
    } else {
      f.wires = {{r.nConstant, BLOCK_FIRST_OUTPUT, r.nTarget, r.nPin}};
    }
    // Whichever end each wire was drawn from.
    for (const bool bFromInput : {false, true}) {
      SCOPED_TRACE(bFromInput ? "each wire drawn from its input" : "each wire drawn from its output");
      if (bFromInput)
        for (Wired& w : f.wires) w = {w.nTo, w.nToPin, w.nFrom, w.nFromPin};
      Program p(f);
      // A file.
      {
        TestDoc opened;
        CString error;
        const std::vector<BYTE> file = p.Saved();
        const BOOL bOpened = ReadDocumentBytes(opened.doc, file.data(), file.size(), &error);
        if (r.pszRefusal) {
          EXPECT_FALSE(bOpened);
          EXPECT_NE(error.Find(CString::FromUtf8(r.pszRefusal)), -1) << error.ToUtf8();
        } else {
          ASSERT_TRUE(bOpened) << error.ToUtf8();
          EXPECT_EQ(DrawnFeeds(opened.doc), r.expected);
          EXPECT_EQ(SentFeeds(opened.doc), r.expected);
          ASSERT_NE(opened.doc.FindBlockByNumber(r.nConstant), nullptr) << "the constant stays where it was drawn";
        }
      }
      // Clipboard data.
      {
        const std::vector<BYTE> records = WriteClipboardRecords(p.t.doc.m_blockList, p.t.doc.m_lineList,
                                                                p.t.doc.m_commentList);
        TestDoc target;
        CObList blocks, lines, comments;
        CString error;
        ASSERT_TRUE(ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, &error));
        const BOOL bFits = FitRecordsToTypesAndWires(target.doc, blocks, lines, &error);
        EXPECT_EQ(bFits, r.pszRefusal == nullptr) << error.ToUtf8();
        if (bFits) {
          EXPECT_EQ(lines.GetCount(), static_cast<INT_PTR>(r.expected.size()));
          for (CObject* o : blocks) {
            const auto* b = static_cast<const CBlockObj*>(o);
            if (b->m_nId == r.nTarget) EXPECT_EQ(r.expected.count({r.nTarget, r.nPin}) ? r.nConstant : SRC_UNCONNECTED, b->m_nSrcId[r.nPin]);
          }
        } else {
          EXPECT_NE(error.Find(CString::FromUtf8(r.pszRefusal)), -1) << error.ToUtf8();
        }
        doctest::DeleteRecords(blocks, lines, comments);
      }
    }
  });
}

// Writes the programs of the cases above for a look in the real program:
// FENRA_WRITE_DIR names the folder.
TEST(WireDoors, DISABLED_WriteHandFiles) {
  InitDocumentClasses();
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  const auto write = [&](const char* name, const std::vector<BYTE>& bytes) {
    FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  {
    Program p(kTwoInputsTwoOutputs);
    write("two-wires.qfb", p.Saved());
    std::vector<BYTE> file = p.Saved();
    const size_t n0 = RecordOffset(file, *LineAt(p.t.doc, 0)), n1 = RecordOffset(file, *LineAt(p.t.doc, 1));
    SetInt(file, n0 + sizeof(int) * SRC_ID, 101);
    SetInt(file, n1 + sizeof(int) * SRC_ID, 100);
    write("two-wires-swapped.qfb", file);
  }
  {
    Program p(kTwoGates);
    write("two-gates.qfb", p.Saved());
    std::vector<BYTE> file = p.Saved();
    SetInt(file, RecordOffset(file, *LineAt(p.t.doc, 0)) + sizeof(int) * SRC_ID, 9001);
    write("two-gates-start-changed.qfb", file);
    p.t.doc.FindBlockByNumber(601)->m_nId = 600;
    write("two-gates-two-q000.qfb", p.Saved());
    p.t.doc.FindBlockByNumber(600)->m_nId = 601;
    p.t.doc.FindBlockByNumber(100)->m_ptPos = {60000, 60000};
    write("two-gates-far-input.qfb", p.Saved());
  }
  {
    Program empty(Fixture{});
    empty.t.doc.m_rcDiagram = {0, 0, 1, 1};
    write("empty-sheet-1x1.qfb", empty.Saved());
    Program far(Fixture{{{BLOCK_TYPE_AND, 9000, 0, 0, 0}}, {}});
    const SIZE page = far.t.doc.m_sizePage;
    far.t.doc.FindBlockByNumber(9000)->m_ptPos = {9 * page.cx + 5, 9 * page.cy + 5};
    far.t.doc.m_rcDiagram = {0, 0, 0, 0};
    write("block-on-the-hundredth-page.qfb", far.Saved());
  }
  {
    Program gate(kFourIntoOne);
    gate.t.doc.FindBlockByNumber(9000)->m_nHeight = 0;
    write("gate-of-no-height.qfb", gate.Saved());
  }
}

}  // namespace
