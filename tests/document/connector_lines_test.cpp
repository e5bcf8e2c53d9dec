// A connector pair in a ladder stands for the wire it was cut from: the door
// takes through a pair what it takes as one wire, wherever the pair's wires
// stand in the wire list and whichever way they were drawn.
#include <vector>

#include <gtest/gtest.h>

#include <vector>

#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/DocTestUtil.h"
#include "document/docfile_util.h"

namespace {

using doctest::AddWire;
using doctest::TestDoc;

struct Element {
  const char* name;
  int nType, nId, nLink;
};

CBlockObj* Place(TestDoc& t, const Element& e, int x, int y) {
  CBlockObj* b = t.Put(e.nType, e.nId, e.nLink);
  b->m_ptPos = b->m_ptReserved = {x, y};
  if (e.nType == BLOCK_TYPE_MALE || e.nType == BLOCK_TYPE_FEMALE) b->m_nWidth = 15, b->m_nHeight = 10;
  return b;
}

BOOL OpenSaved(CFenraDoc& doc, CString* pError) {
  const std::vector<BYTE> bytes = docfile::SaveBytes(doc);
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  return ReadDocumentBytes(opened, bytes.data(), bytes.size(), pError);
}

// How the pair's wires are drawn and listed.
struct PairWiring {
  bool bSendingWireLast;     // the sending connector's wire after the receiving one's
  bool bSendingFromItsPin;   // drawn from the sending connector's input
  bool bReceivingFromItsPin; // drawn from the receiving connector's output
};

TEST(ConnectorPairAtTheDoor, APairTakesWhatItsWireTakesWhereverItsWiresStand) {
  const Element sources[] = {{"make contact", BLOCK_TYPE_MAKE, 12000, 100},
                             {"analog contact", BLOCK_TYPE_ACONTACT, 18000, 4000}};
  const Element targets[] = {{"coil", BLOCK_TYPE_RELAYCOIL, 21000, 600},
                             {"analog output element", BLOCK_TYPE_AOUTLAD, 22000, 4230}};
  const Element male = {"sending connector", BLOCK_TYPE_MALE, 5000, 0};
  const Element female = {"receiving connector", BLOCK_TYPE_FEMALE, 7000, 0};
  for (const Element& s : sources) {
    for (const Element& d : targets) {
      // The wire the pair stands for.
      TestDoc direct(LANGUAGE_LAD);
      direct.AddPowerBus();
      AddWire(direct.doc, Place(direct, s, 60, 60), BLOCK_FIRST_OUTPUT, Place(direct, d, 300, 60), 0);
      CString directError;
      const BOOL bDirect = OpenSaved(direct.doc, &directError);
      EXPECT_EQ(bDirect, (s.nType == BLOCK_TYPE_ACONTACT) == (d.nType == BLOCK_TYPE_AOUTLAD))
          << s.name << " -> " << d.name << ": " << directError.ToUtf8();
      for (const bool bLast : {false, true}) {
        for (const bool bSendingFromPin : {false, true}) {
          for (const bool bReceivingFromPin : {false, true}) {
            SCOPED_TRACE(testing::Message() << s.name << " -> " << d.name << ", sending wire last " << bLast
                                            << ", drawn from the sending connector " << bSendingFromPin
                                            << ", from the receiving connector " << bReceivingFromPin);
            TestDoc t(LANGUAGE_LAD);
            t.AddPowerBus();
            CBlockObj* src = Place(t, s, 60, 60);
            CBlockObj* dst = Place(t, d, 300, 200);
            CBlockObj* m = Place(t, male, 160, 60);
            CBlockObj* f = Place(t, female, 200, 200);
            const auto sending = [&] {
              if (bSendingFromPin) AddWire(t.doc, m, 0, src, BLOCK_FIRST_OUTPUT);
              else AddWire(t.doc, src, BLOCK_FIRST_OUTPUT, m, 0);
            };
            if (!bLast) sending();
            if (bReceivingFromPin) AddWire(t.doc, f, BLOCK_FIRST_OUTPUT, dst, 0);
            else AddWire(t.doc, dst, 0, f, BLOCK_FIRST_OUTPUT);
            if (bLast) sending();
            CString error;
            EXPECT_EQ(OpenSaved(t.doc, &error), bDirect) << error.ToUtf8();
            if (!bDirect) {
              EXPECT_NE(error.Find(u"kind of value"), -1) << error.ToUtf8();
            }
          }
        }
      }
    }
  }
}

// The table a check makes once of the connectors and their wires finds at
// each connector the partner and the wires the document's own search finds
// there, in the list's order.
TEST(ConnectorPairAtTheDoor, TheLookUpOfConnectorWiresFindsWhatTheSearchFinds) {
  TestDoc t;
  CBlockObj* a = t.Put(BLOCK_TYPE_AND, 9000);
  CBlockObj* b = t.Put(BLOCK_TYPE_OR, 9001);
  CBlockObj* m0 = t.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* f0 = t.Put(BLOCK_TYPE_FEMALE, 7000);
  CBlockObj* m1 = t.Put(BLOCK_TYPE_MALE, 5001);
  CBlockObj* f1 = t.Put(BLOCK_TYPE_FEMALE, 7001);
  CBlockObj* lone = t.Put(BLOCK_TYPE_MALE, 5002);
  AddWire(t.doc, a, BLOCK_FIRST_OUTPUT, b, 0);
  AddWire(t.doc, f0, BLOCK_FIRST_OUTPUT, b, 1);  // from the receiving connector
  AddWire(t.doc, b, 2, f0, BLOCK_FIRST_OUTPUT);  // a second wire at it
  AddWire(t.doc, m0, 0, a, BLOCK_FIRST_OUTPUT);  // from the sending connector
  AddWire(t.doc, a, BLOCK_FIRST_OUTPUT, m1, 0);
  AddWire(t.doc, b, 0, f1, BLOCK_FIRST_OUTPUT);
  const PairScope table(t.doc.m_blockList, t.doc.m_lineList);
  const PairScope search(&t.doc);
  for (CBlockObj* c : {a, b}) EXPECT_EQ(table.Partner(c), nullptr) << c->m_nId;
  for (CBlockObj* c : {m0, f0, m1, f1, lone}) {
    EXPECT_EQ(table.Partner(c), search.Partner(c)) << c->m_nId;
    std::vector<const CConnectLineObj*> fromTable, fromSearch;
    table.ForWiresAt(c, [&](const CConnectLineObj& w) { fromTable.push_back(&w); });
    search.ForWiresAt(c, [&](const CConnectLineObj& w) { fromSearch.push_back(&w); });
    EXPECT_EQ(fromTable, fromSearch) << c->m_nId;
  }
  EXPECT_EQ(table.Partner(nullptr), nullptr);
}

}  // namespace
