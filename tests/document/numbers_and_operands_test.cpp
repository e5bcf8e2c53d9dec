// A program that comes in by a file or by clipboard data holds each number
// once, its ladder wires each join an output to an input on pins their
// elements have, and its contacts read operands of their kind that the
// program has: a record edited in one int that breaks any of this is refused,
// naming the block or element.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/ClipboardRecords.h"
#include "document/NumbersAndOperands.h"
#include "document/ProgramRuleCases.h"
#include "document/RecordFit.h"
#include "document/docfile_util.h"
#include "support/table/Rows.h"

namespace {

using doctest::TestDoc;

using doctest::AddWire;
using programrules::OpenSaved;
using programrules::PasteSaved;

// A block put at its own place on the sheet.
CBlockObj* At(TestDoc& t, int nType, int nId, int nLink) {
  CBlockObj* b = t.Put(nType, nId, nLink);
  const int n = static_cast<int>(t.doc.m_blockList.GetCount());
  b->m_ptPos = b->m_ptReserved = {60 + 60 * (n % 8), 60 + 60 * (n / 8)};
  return b;
}

// Inputs, outputs, flags and function blocks of a function block diagram.
struct Fbd {
  TestDoc t{LANGUAGE_FBD};
  CBlockObj* i0 = At(t, BLOCK_TYPE_IN, 100, 0);
  CBlockObj* i1 = At(t, BLOCK_TYPE_IN, 101, 1);
  CBlockObj* b0 = At(t, BLOCK_TYPE_AND, 9000, 0);
  CBlockObj* b1 = At(t, BLOCK_TYPE_OR, 9001, 0);
  CBlockObj* q0 = At(t, BLOCK_TYPE_OUT, 600, 0);
  CBlockObj* q1 = At(t, BLOCK_TYPE_OUT, 601, 1);
  CBlockObj* m0 = At(t, BLOCK_TYPE_FLAG, 1316, 0);
  CBlockObj* m1 = At(t, BLOCK_TYPE_FLAG, 1317, 1);
  Fbd() {
    AddWire(t.doc, i0, BLOCK_FIRST_OUTPUT, b0, 0);
    AddWire(t.doc, i1, BLOCK_FIRST_OUTPUT, b0, 1);
    AddWire(t.doc, i1, BLOCK_FIRST_OUTPUT, b1, 0);
    AddWire(t.doc, b0, BLOCK_FIRST_OUTPUT, q0, 0);
    AddWire(t.doc, b1, BLOCK_FIRST_OUTPUT, q1, 0);
    AddWire(t.doc, b0, BLOCK_FIRST_OUTPUT, m0, 0);
    AddWire(t.doc, b1, BLOCK_FIRST_OUTPUT, m1, 0);
  }
};

// Rungs of every contact kind, on inputs, a coil, a function block and an
// analog output element.
struct Lad {
  TestDoc t{LANGUAGE_LAD};
  CPowerBusObj* bus = t.AddPowerBus();
  CBlockObj* make0 = At(t, BLOCK_TYPE_MAKE, 12000, 100);
  CBlockObj* make1 = At(t, BLOCK_TYPE_MAKE, 12001, 101);
  CBlockObj* brk = At(t, BLOCK_TYPE_BREAK, 15000, 102);
  CBlockObj* ac = At(t, BLOCK_TYPE_ACONTACT, 18000, 4000);
  CBlockObj* coil = At(t, BLOCK_TYPE_RELAYCOIL, 21000, 600);
  CBlockObj* inv = At(t, BLOCK_TYPE_INVOUT, 21001, 601);
  CBlockObj* aout = At(t, BLOCK_TYPE_AOUTLAD, 22000, 4230);
  CBlockObj* timer = At(t, BLOCK_TYPE_DPR, 9000, 0);
  CBlockObj* onCoil = At(t, BLOCK_TYPE_MAKE, 12002, 21000);
  CBlockObj* onTimer = At(t, BLOCK_TYPE_BREAK, 15001, 9000);
  CBlockObj* onAout = At(t, BLOCK_TYPE_ACONTACT, 18001, 22000);
  CBlockObj* low = At(t, BLOCK_TYPE_MAKE, 12003, 1870);
  CBlockObj* high = At(t, BLOCK_TYPE_MAKE, 12004, 2900);
  CBlockObj* key = At(t, BLOCK_TYPE_MAKE, 12005, 1302);
  CBlockObj* bit = At(t, BLOCK_TYPE_BREAK, 15002, 1017);
  CBlockObj* spare = At(t, BLOCK_TYPE_RELAYCOIL, 21002, 1316);
  CConnectLineObj* fromBus;
  CConnectLineObj* series;  // make0 -> make1
  CConnectLineObj* toCoil;  // make1 -> coil
  Lad() {
    fromBus = AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, make0, 0);
    series = AddWire(t.doc, make0, BLOCK_FIRST_OUTPUT, make1, 0);
    toCoil = AddWire(t.doc, make1, BLOCK_FIRST_OUTPUT, coil, 0);
    AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, brk, 0);
    AddWire(t.doc, brk, BLOCK_FIRST_OUTPUT, inv, 0);
    AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, onCoil, 0);
    AddWire(t.doc, onCoil, BLOCK_FIRST_OUTPUT, timer, 0);
    AddWire(t.doc, ac, BLOCK_FIRST_OUTPUT, aout, 0);
  }
};

struct Door {
  const char* name;
  std::function<BOOL(CFenraDoc&, CString*)> pass;
};
const Door kDoors[] = {{"file", OpenSaved}, {"paste", PasteSaved}};

template <class Program>
struct Edit {
  const char* name;
  std::function<void(Program&)> edit;
  std::vector<const char16_t*> words;  // the refusal names the block and says why
  bool bFileOnly = false;              // clipboard data hold no wire of the power rail
};

template <class Program>
void ExpectEachEditRefused(const std::vector<Edit<Program>>& edits) {
  for (const Door& door : kDoors) {
    SCOPED_TRACE(door.name);
    {
      Program sound;
      CString error;
      EXPECT_TRUE(door.pass(sound.t.doc, &error)) << error.ToUtf8();
    }
    ForEachRow(edits, [&](const Edit<Program>& e) {
      if (e.bFileOnly && std::string(door.name) != "file") return;
      SCOPED_TRACE(e.name);
      Program p;
      e.edit(p);
      CString error;
      EXPECT_FALSE(door.pass(p.t.doc, &error));
      for (const char16_t* w : e.words) EXPECT_NE(error.Find(w), -1) << CString(w).ToUtf8() << " in " << error.ToUtf8();
    });
  }
}

}  // namespace

// Two blocks with one number: a wire or a contact naming it would find the
// first, the device would be sent one of them. (A ladder's wire naming a
// number that its element no longer holds is refused for that already.)
TEST(DoorNumbers, ANumberHeldTwiceIsRefusedByName) {
  ExpectEachEditRefused<Fbd>({
      {"input", [](Fbd& p) { p.i1->m_nId = 100; }, {u"I000 [Input]", u"100"}},
      {"output", [](Fbd& p) { p.q1->m_nId = 600; }, {u"Q000 [Output]", u"600"}},
      {"flag", [](Fbd& p) { p.m1->m_nId = 1316; }, {u"M0 [Flag]", u"1316"}},
      {"function block", [](Fbd& p) { p.b1->m_nId = 9000; }, {u"B0 [AND]", u"B0 [OR]", u"9000"}},
  });
  ExpectEachEditRefused<Lad>({
      {"contact", [](Lad& p) { p.key->m_nId = 12004; }, {u"High [Make contact]", u"F2 [Make contact]", u"12004"}},
      {"coil", [](Lad& p) { p.spare->m_nId = 21001; }, {u"Q001 [Inverted output]", u"M0 [Relay coil]", u"21001"}},
      {"the power rail's", [](Lad& p) { p.key->m_nId = POWER_BUS_NUMBER; }, {u"F2 [", u"-1", u"power rail"}},
  });
}

// A ladder's operand is written by one coil or analog output element (the
// page offers none that another writes): the device takes one writer alone,
// while the simulation showed the other. A file with two is refused naming
// both; a paste gives the second a free operand (AddPastedBlock).
TEST(DoorNumbers, AnOperandWrittenByTwoElementsIsRefusedByName) {
  ExpectEachEditRefused<Lad>({
      {"a coil and an inverted output", [](Lad& p) { p.inv->m_nLinkId = 600; },
       {u"Q000 [Relay coil]", u"Q000 [Inverted output]", u"write the same operand"}, true},
      {"two coils of a flag", [](Lad& p) { p.coil->m_nLinkId = 1316; },
       {u"M0 [Relay coil]", u"write the same operand"}, true},
      {"two analog output elements", [](Lad& p) { At(p.t, BLOCK_TYPE_AOUTLAD, 22001, 4230); },
       {u"AQ0", u"write the same operand"}, true},
  });
}

// A ladder's element in a function block diagram file is drawn there, and
// the device would be sent something else in its place. (A paste refuses
// them by the editor's check of the diagram's language.)
TEST(DoorLanguage, ALadderElementInAFunctionBlockDiagramFileIsRefusedByName) {
  ExpectEachEditRefused<Fbd>({
      {"make contact", [](Fbd& p) { At(p.t, BLOCK_TYPE_MAKE, 12000, 100); }, {u"[Make contact]", u"ladder diagram"}, true},
      {"relay coil", [](Fbd& p) { At(p.t, BLOCK_TYPE_RELAYCOIL, 21000, 602); }, {u"[Relay coil]", u"ladder diagram"}, true},
      {"analog output element", [](Fbd& p) { At(p.t, BLOCK_TYPE_AOUTLAD, 22000, 4230); }, {u"ladder diagram"}, true},
  });
}

// A ladder wire joins an output to an input on pins its elements have: the
// simulation and the conversion read every other wire each their own way.
TEST(DoorLadderWires, AWireThatJoinsNoOutputToAnInputIsRefusedByName) {
  ExpectEachEditRefused<Lad>({
      {"output to output", [](Lad& p) { p.series->m_nDstPin = BLOCK_FIRST_OUTPUT; },
       {u"output 1 of I000 [Make contact]", u"output 1 of I001 [Make contact]", u"not an output to an input"}},
      {"input to input", [](Lad& p) { p.series->m_nSrcPin = 0; },
       {u"input 1 of I000 [Make contact]", u"input 1 of I001 [Make contact]", u"not an output to an input"}},
      {"a coil's second input", [](Lad& p) { p.toCoil->m_nDstPin = 1; }, {u"input 2 of Q000 [Relay coil]"}},
      {"a coil's output", [](Lad& p) { p.toCoil->m_nSrcPin = 0, p.toCoil->m_nDstPin = BLOCK_FIRST_OUTPUT; },
       {u"output 1 of Q000 [Relay coil]"}},
      {"an input of the power rail", [](Lad& p) { p.fromBus->m_nSrcPin = 0; }, {u"input 1 of the power rail"}, true},
  });
}

// A ladder wire carries the kind of value (on/off, analog) its input takes,
// as the editor draws them: an analog value into a contact or a coil, or an
// on/off one into the analog output element, was simulated as drawn and
// converted into another program.
TEST(DoorLadderWires, AWireOfAnotherKindOfValueThanItsInputTakesIsRefusedByName) {
  ExpectEachEditRefused<Lad>({
      {"an analog contact into a make contact", [](Lad& p) { p.series->m_nSrcId = p.ac->m_nId; },
       {u"AI000 [Analog contact]", u"input 1 of I001 [Make contact]", u"another kind of value"}},
      {"an analog contact into a coil", [](Lad& p) { p.toCoil->m_nSrcId = p.onAout->m_nId; },
       {u"[Analog contact]", u"input 1 of Q000 [Relay coil]", u"another kind of value"}},
      {"a make contact into the analog output element",
       [](Lad& p) { AddWire(p.t.doc, p.make1, BLOCK_FIRST_OUTPUT, p.aout, 0); },
       {u"I001 [Make contact]", u"[Analog output", u"another kind of value"}},
      {"the power rail into the analog output element",
       [](Lad& p) { AddWire(p.t.doc, p.bus, BLOCK_FIRST_OUTPUT, p.aout, 0); },
       {u"the power rail", u"another kind of value"}, true},
  });
}

// A contact reads an operand of its kind that the program has; any other is
// drawn as one ("I-50", "I") and would be sent as a constant. The refusal
// names the operand as the element or block that carries it shows it, or
// says in words that none does, and names the contact by its reference
// where that is the operand's, else by its type and its place on the sheet.
TEST(DoorContacts, AContactOnNoOperandOfItsKindIsRefusedByName) {
  const std::u16string kNone = u" reads an operand that no element of this program carries";
  const std::u16string kKind = u", which no element of its kind can read";
  const struct Row {
    CBlockObj* Lad::*contact;
    int nLink;
    std::u16string said;
  } kRows[] = {
      {&Lad::make0, 50, u"[Make contact] at (120, 60)" + kNone},
      {&Lad::make0, 99999, u"[Make contact] at (120, 60)" + kNone},
      {&Lad::make0, -7, u"[Make contact] at (120, 60)" + kNone},
      {&Lad::make0, 0, u"[Make contact] at (120, 60)" + kNone},
      {&Lad::make0, std::numeric_limits<int>::min(), u"[Make contact] at (120, 60)" + kNone},
      {&Lad::make0, 4800, u"[Make contact] at (120, 60) reads X0" + kKind},
      {&Lad::make0, 600, u"Q000 [Make contact] reads Q000" + kKind},
      {&Lad::make0, 1316, u"M0 [Make contact] reads M0" + kKind},
      {&Lad::make0, 1871, u"[Make contact] at (120, 60)" + kNone},
      {&Lad::brk, 99999, u"[Break contact] at (240, 60)" + kNone},
      {&Lad::brk, 4800, u"[Break contact] at (240, 60) reads X0" + kKind},
      {&Lad::brk, 1316, u"M0 [Break contact] reads M0" + kKind},
      {&Lad::ac, 50, u"[Analog contact] at (300, 60)" + kNone},
      {&Lad::ac, 99999, u"[Analog contact] at (300, 60)" + kNone},
      {&Lad::ac, 4800, u"[Analog contact] at (300, 60) reads X0" + kKind},
      {&Lad::ac, 600, u"[Analog contact] at (300, 60) reads Q000" + kKind},
      {&Lad::ac, 1316, u"[Analog contact] at (300, 60) reads M0" + kKind},
      // Operands of the other kind of contact.
      {&Lad::make0, 4001, u"[Make contact] at (120, 60) reads AI001" + kKind},
      {&Lad::make0, 22000, u"[Make contact] at (120, 60) reads AQ000" + kKind},
      {&Lad::ac, 100, u"[Analog contact] at (300, 60) reads I000" + kKind},
      {&Lad::onAout, 21000, u"[Analog contact] at (240, 120) reads Q000" + kKind},
      {&Lad::ac, 21009, u"[Analog contact] at (300, 60)" + kNone},
      // A function block of another kind: named by its reference and type.
      {&Lad::ac, 9000, u"B0 [Analog contact] reads B0 [On-Delay]" + kKind},
  };
  std::vector<Edit<Lad>> edits;
  for (const Row& r : kRows)
    edits.push_back({"a contact on no operand of its kind", [r](Lad& p) { (p.*r.contact)->m_nLinkId = r.nLink; },
                     {r.said.c_str()}});
  ExpectEachEditRefused<Lad>(edits);
}

// A contact on an operand of its kind that the program does not have: what
// the editor leaves when the coil or function block it stood on is deleted.
// Such a program opens (it is the user's own), a paste of it is refused, and
// the check the download runs before the conversion refuses it by name: the
// conversion would send a constant where the contact is drawn. The refusal
// names a missing function block as one is shown, and a missing coil or
// analog output element, which is shown by the operand it writes, in words,
// the contact by the label the diagram draws on it.
TEST(DoorContacts, AContactOnAnOperandTheProgramDoesNotHaveOpensButIsNotSent) {
  const struct {
    const char* name;
    CBlockObj* Lad::*contact;
    int nLink;
    const char16_t* said;
  } kMissing[] = {
      {"make on no coil", &Lad::onCoil, 21005,
       u"I20905 [Make contact] reads an operand that no element of this program carries"},
      {"break on no function block", &Lad::onTimer, 9005, u"B5 [Break contact] reads B5, which the program does not have"},
      {"analog on no analog output element", &Lad::onAout, 22005,
       u"AI18005 [Analog contact] reads an operand that no element of this program carries"},
      {"make on a function block's number held by no function block", &Lad::make0, 9000 + 9,
       u"B9 [Make contact] reads B9, which the program does not have"}};
  ForEachRow(kMissing, [](const auto& m) {
    SCOPED_TRACE(m.name);
    Lad p;
    (p.*m.contact)->m_nLinkId = m.nLink;
    CString error;
    EXPECT_TRUE(OpenSaved(p.t.doc, &error)) << error.ToUtf8();
    EXPECT_FALSE(PasteSaved(p.t.doc, &error));
    EXPECT_NE(error.Find(m.said), -1) << error.ToUtf8();
    error.Empty();
    EXPECT_FALSE(CheckContactOperandsExist(p.t.doc, p.t.doc.m_blockList, &error));
    EXPECT_EQ(error, CString(m.said));
  });
}

// Writes the ladder of the tests above, sound and with each fault a file
// can bring, for a look in the real program: FENRA_WRITE_DIR names the
// folder.
TEST(DoorNumbers, DISABLED_WriteLadderHandFiles) {
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  const struct {
    const char* name;
    std::function<void(Lad&)> edit;
  } kFiles[] = {
      {"ladder-sound.qld", [](Lad&) {}},
      {"ladder-output-block-beside-its-coil.qld", [](Lad& p) { At(p.t, BLOCK_TYPE_OUT, 600, 0); }},
      {"ladder-analog-contact-into-a-contact.qld", [](Lad& p) { p.series->m_nSrcId = p.ac->m_nId; }},
      {"ladder-two-coils-on-q000.qld", [](Lad& p) { p.inv->m_nLinkId = 600; }},
      {"ladder-contact-on-no-operand.qld", [](Lad& p) { p.make0->m_nLinkId = 99999; }},
      {"ladder-contact-on-an-analog-input.qld", [](Lad& p) { p.make0->m_nLinkId = 4001; }},
  };
  for (const auto& f : kFiles) {
    Lad p;
    f.edit(p);
    docfile::WriteAll(std::string(dir) + "/" + f.name, docfile::SaveBytes(p.t.doc));
  }
}
