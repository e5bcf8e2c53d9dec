/*
 * Sorts blocks by runtime class and type number, and decides whether an output may feed an input.
 * A wire check starts in ArePinsCompatible. Where an end is a connector, EndsBehindConnector asks
 * a PairScope for the partner and gathers the blocks wired there. OutputClass and InputClass then
 * reduce each block to a kind of value, and kCompatible tells whether the two kinds fit. A
 * PairScope reads either a live document or two separate lists, which must outlive it.
 */
#include "document/BlockKinds.h"

#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockDocument.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/ConnectLine.h"

// A macro because RUNTIME_CLASS needs the class name itself. IsKindOf also accepts subclasses, and
// p must not be null.
#define Is(T, p) ((p)->IsKindOf(RUNTIME_CLASS(T)))

NumberingClass GetNumberingClass(const CBlockObj* b) {
  if (Is(CBlockIn, b)) return NumberingClass::In;
  if (Is(CBlockShift, b)) return NumberingClass::Shift;
  if (Is(CBlockLow, b)) return NumberingClass::Low;
  if (Is(CBlockOut, b)) return NumberingClass::Out;
  if (Is(CBlockOpenX, b)) return NumberingClass::OpenX;
  if (Is(CBlockFlag, b)) return NumberingClass::Flag;
  if (Is(CBlockAnalogIn, b)) return NumberingClass::AnalogIn;
  if (Is(CBlockAnalogOut, b)) return NumberingClass::AnalogOut;
  if (Is(CBlockAnalogFlag, b)) return NumberingClass::AnalogFlag;
  if (Is(CBlockFKey, b)) return NumberingClass::FKey;
  if (Is(CBlockMake, b)) return NumberingClass::Make;
  if (Is(CBlockAContact, b)) return NumberingClass::AContact;
  if (Is(CBlockRelayCoil, b)) return NumberingClass::Coil;
  if (Is(CBlockAOutLAD, b)) return NumberingClass::AOutLad;
  if (Is(CBlockMale, b)) return NumberingClass::Male;
  if (Is(CBlockFemale, b)) return NumberingClass::Female;
  if (Is(CBlockDataLog, b)) return NumberingClass::DataLog;
  // A class with no test above is numbered as a function block, so a new I/O-like class needs its
  // own line here.
  return NumberingClass::FunctionBlock;
}

BOOL IsHighBlock(const CBlockObj* b) { return Is(CBlockHigh, b); }
BOOL IsBreakContact(const CBlockObj* b) { return Is(CBlockBreak, b); }
BOOL IsLogicBlock(const CBlockObj* b) { return Is(CBlockLogic, b); }
BOOL IsShiftRegisterBlock(const CBlockObj* b) { return Is(CBlockSREG, b); }
BOOL IsMessageTextBlock(const CBlockObj* b) { return Is(CBlockMSGTEXT, b); }
BOOL IsAnalogFilterBlock(const CBlockObj* b) { return Is(CBlockAFILTER, b); }
BOOL IsOlderSeriesReferenceBlock(const CBlockObj* b) {
  return Is(CBlockCOUNTER, b) || Is(CBlockACOMP, b) || Is(CBlockATHTRG, b) || Is(CBlockAAMP, b);
}

// The class is tested before the cast, so p may be an object that is no block at all, but not
// null.
int ConnectorPartnerNumber(const CObject* p) {
  if (Is(CBlockMale, p)) return static_cast<const CBlockObj*>(p)->m_nId + CONNECTOR_PARTNER_OFFSET;
  if (Is(CBlockFemale, p)) return NumberAfter(static_cast<const CBlockObj*>(p)->m_nId, CONNECTOR_PARTNER_OFFSET);
  return 0;
}

// The six element types from make contact to analog output are consecutive; LadderReference
// indexes its table by the same run.
BOOL IsLadderOnlyType(int nType) {
  return (nType >= BLOCK_TYPE_MAKE && nType <= BLOCK_TYPE_AOUTLAD) || nType == BLOCK_TYPE_POWERBUS;
}

BOOL IsDiagramOnlyType(int nType) {
  // AND and NAND are tested singly because the edge-triggered gates, 301 and 303 in the title
  // table, sit between the plain ones and are allowed in both languages.
  return (nType >= BLOCK_TYPE_IN && nType <= BLOCK_TYPE_ANALOGFLAG) || nType == BLOCK_TYPE_AND ||
         nType == BLOCK_TYPE_NAND || (nType >= BLOCK_TYPE_OR && nType <= BLOCK_TYPE_NOT);
}

BOOL IsLadderWriter(const CBlockObj* b) {
  // The numbering classes Coil and AOutLad: no class before them in
  // GetNumberingClass is a base of either.
  return Is(CBlockRelayCoil, b) || Is(CBlockAOutLAD, b);
}

void ResetPastedInputOption(CBlockObj* pBlock) {
  if (Is(CBlockIn, pBlock)) static_cast<CBlockIn*>(pBlock)->m_nInputOption = 0;
}

namespace {

// Both bounds belong to the range.
bool InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

// The kinds of value an output gives and an input takes.
enum OutClass { OUT_ANALOG_IO, OUT_ANALOG_FUNCTION, OUT_DIGITAL_ANALOG_FAMILY, OUT_CONNECTOR, OUT_DIGITAL };
// The enumerators index kCompatible, OutClass its rows and InClass its columns, so a change of
// order here must be made in the table too.
enum InClass { IN_ANALOG_OUTPUT, IN_DIGITAL_ANALOG_FAMILY, IN_ANALOG_INPUT, IN_CONNECTOR, IN_DIGITAL };

// One class covers all outputs of a block, so no pin is asked for. A type listed nowhere counts as
// digital.
OutClass OutputClass(int t) {
  switch (t) {
    case 608: case 609: case 610: case 702: return OUT_ANALOG_IO;
    case 803: case 804: case 806: case 807: case 819: case 854: case 860: case 861: return OUT_DIGITAL_ANALOG_FAMILY;
    case 900: case 901: return OUT_CONNECTOR;
    default: break;
  }
  // 819 is left out between the ranges because the switch has already returned it as a digital
  // output.
  if (t == 413 || t == 805 || InRange(t, 815, 818) || InRange(t, 820, 822) || t == 826 || InRange(t, 832, 847) ||
      t == 853 || t == 856 || InRange(t, 862, 879))
    return OUT_ANALOG_FUNCTION;
  return OUT_DIGITAL;
}

// For some types the class depends on the pin: 806 takes an on/off value at pin 0 and analog
// values from pin 1 on, while 818 takes on/off values at pins 0 and 1 and analog ones from pin 2.
InClass InputClass(int t, int pin) {
  switch (t) {
    case 608: case 609: case 610: case 705: return IN_ANALOG_OUTPUT;
    case 413: case 815: case 816: case 817: case 847: return IN_DIGITAL_ANALOG_FAMILY;
    case 806: case 819: case 827: case 853: case 879:
      return pin == 0 ? IN_DIGITAL_ANALOG_FAMILY : pin == 1 ? IN_ANALOG_INPUT : IN_ANALOG_OUTPUT;
    case 818: case 821: case 822:
      return pin <= 1 ? IN_DIGITAL_ANALOG_FAMILY : pin == 2 ? IN_ANALOG_INPUT : IN_ANALOG_OUTPUT;
    case 900: case 901: return IN_CONNECTOR;
    default: break;
  }
  // Input and output may differ in kind: 803 takes analog values here but gives an on/off value in
  // OutputClass.
  if (InRange(t, 803, 805) || t == 807 || t == 820 || InRange(t, 832, 843) || t == 845 || t == 846 || t == 854 ||
      InRange(t, 860, 878))
    return IN_ANALOG_INPUT;
  return IN_DIGITAL;
}

// Analog fits analog and on/off fits on/off. The connector row and column are all true, so a
// connector with nothing behind it accepts any wire. Example: 805 into 609 is row 1, column 0,
// true; 805 into 300 is row 1, column 4, false.
constexpr bool kCompatible[5][5] = {
    // analog out, digital of analog family, analog in, connector, digital
    {true, false, true, true, false},   // analog I/O
    {true, false, true, true, false},   // analog function
    {false, true, false, true, true},   // digital of the analog family
    {true, true, true, true, true},     // connector
    {false, true, false, true, true},   // digital
};

}  // namespace

// A null document gives a scope that finds no partner and no wire, so connectors then stand for
// themselves.
PairScope::PairScope(const CBlockDocument* pDoc) : m_pDoc(pDoc), m_pLines(pDoc ? &pDoc->GetLineList() : nullptr) {}

// Indexes the connectors and their wires once, so the wires' end pointers must be set before this
// runs and later changes to the lists are not seen.
PairScope::PairScope(const CObList& blocks, const CObList& lines) : m_pLines(&lines) {
  for (CObject* o : blocks) {
    if (!IsConnectorBlock(o)) continue;
    auto* c = static_cast<CBlockObj*>(o);
    // Of two connectors with the same number the first in the list is kept.
    m_connectors.emplace(c->m_nId, c);
    // The empty entry marks the connector as one whose wires the second loop collects.
    m_wiresAt.try_emplace(c);
  }
  // Only a connector of blocks is asked for its wires (as a partner found
  // there): a program without one needs no walk over its wires.
  if (m_wiresAt.empty()) return;
  for (CObject* o : lines) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    // A wire between two connectors is entered at both; an end that is null or no connector is not
    // in the map and is passed over.
    for (const CBlockObj* b : {w->m_pSrcBlock, w->m_pDstBlock})
      if (const auto it = m_wiresAt.find(b); it != m_wiresAt.end()) it->second.push_back(w);
  }
}

CBlockObj* PairScope::Partner(const CBlockObj* pConnector) const {
  if (!pConnector || !IsConnectorBlock(pConnector)) return nullptr;
  if (m_pDoc) return m_pDoc->FindConnectorPartner(pConnector);
  const auto it = m_connectors.find(ConnectorPartnerNumber(pConnector));
  // Partners must be of opposite kinds: a connector of the same class that happens to carry the
  // partner's number is no partner.
  if (it == m_connectors.end() || it->second->GetRuntimeClass() == pConnector->GetRuntimeClass()) return nullptr;
  return it->second;
}

// The result holds at least one entry, so callers can loop over it without a test for empty.
std::vector<WireEnd> EndsBehindConnector(const PairScope& scope, CBlockObj* pBlock, int nPin) {
  std::vector<WireEnd> ends;
  if (CBlockObj* pPartner = scope.Partner(pBlock))
    scope.ForWiresAt(pPartner, [&](const CConnectLineObj& w) {
      const WireEnd far = FarEndFromConnector(w, pPartner);
      // Ends that are missing, lead back to the partner or are connectors themselves are dropped,
      // so the search goes through one pair and does not follow a chain.
      if (far.pBlock && far.pBlock != pPartner && !IsConnectorBlock(far.pBlock)) ends.push_back(far);
    });
  if (ends.empty()) ends.push_back(WireEnd{pBlock, nPin, {0, 0}});
  return ends;
}

BOOL ArePinKindsCompatible(const CBlockObj* pOut, const CBlockObj* pIn, int nPin) {
  return kCompatible[OutputClass(pOut->m_nType)][InputClass(pIn->m_nType, nPin)];
}

// Each output end is tried against each input end, and one misfit refuses the wire. Example: 805
// wired to a connector whose partner feeds 609 and 300 is refused because of 300.
BOOL ArePinsCompatible(const PairScope& scope, CBlockObj* pOut, CBlockObj* pIn, int nPin) {
  if (!pOut || !pIn) return FALSE;
  // Most wires join two blocks: no look behind a pair, nothing to gather.
  if (!IsConnectorBlock(pOut) && !IsConnectorBlock(pIn)) return ArePinKindsCompatible(pOut, pIn, nPin);
  // A connector end stands for every block and pin behind its pair.
  for (const WireEnd& o : EndsBehindConnector(scope, pOut, BLOCK_FIRST_OUTPUT))
    for (const WireEnd& i : EndsBehindConnector(scope, pIn, nPin))
      if (!ArePinKindsCompatible(o.pBlock, i.pBlock, i.nPin)) return FALSE;
  return TRUE;
}

// Asks the table whether a plain digital output would be refused: true for 806 at pin 1, false at
// its pin 0 and for a connector.
BOOL TakesOnlyAnalogValues(int nType, int nPin) { return !kCompatible[OUT_DIGITAL][InputClass(nType, nPin)]; }

// Building the scope from a document costs no walk over its wires; that happens when a connector
// is looked up.
BOOL ArePinsCompatible(const CBlockDocument* pDoc, CBlockObj* pOut, CBlockObj* pIn, int nPin) {
  return ArePinsCompatible(PairScope(pDoc), pOut, pIn, nPin);
}
