// Class tests the document makes on its blocks, in one place.
#pragma once

#include <unordered_map>
#include <vector>

#include "blocks/BlockLadder.h"
#include "blocks/BlockObj.h"
#include "blocks/ConnectLine.h"

class CBlockDocument;
class CConnectLineObj;

// The numbering and limit classes of the I/O-like blocks, ladder elements,
// connectors and the data log. A subclass answers as its base (a break
// contact is a make contact, an inverted output a relay coil, a constant High
// a constant Low).
enum class NumberingClass {
  FunctionBlock,  // numbered 9000 + n
  In,
  Shift,
  Low,
  Out,
  OpenX,
  Flag,
  AnalogIn,
  AnalogOut,
  AnalogFlag,
  FKey,
  Make,
  AContact,
  Coil,
  AOutLad,
  Male,
  Female,
  DataLog,
};

NumberingClass GetNumberingClass(const CBlockObj* pBlock);

BOOL IsHighBlock(const CBlockObj* pBlock);
BOOL IsBreakContact(const CBlockObj* pBlock);
BOOL IsLogicBlock(const CBlockObj* pBlock);
BOOL IsMessageTextBlock(const CBlockObj* pBlock);
BOOL IsShiftRegisterBlock(const CBlockObj* pBlock);
BOOL IsAnalogFilterBlock(const CBlockObj* pBlock);
// The older series' reference candidates: counter, analog comparator,
// analog threshold trigger, analog amplifier.
BOOL IsOlderSeriesReferenceBlock(const CBlockObj* pBlock);
// Asked of both ends of every wire by the checks: made inline. Neither
// connector class has a subclass: the class itself says it, without a walk
// up the classes.
inline BOOL IsConnectorBlock(const CObject* pObject) {
  const CRuntimeClass* pClass = pObject->GetRuntimeClass();
  return pClass == RUNTIME_CLASS(CBlockMale) || pClass == RUNTIME_CLASS(CBlockFemale);
}
// Whether b is a ladder's power rail.
inline bool IsPowerRail(const CBlockObj* b) { return b && b->m_nType == BLOCK_TYPE_POWERBUS; }
// Whether a wire from b may bring the constant Low: b is Low itself, or a
// connector that Low may stand behind.
inline bool MayBringLow(const CBlockObj* b) { return b && (b->m_nType == BLOCK_TYPE_LOW || IsConnectorBlock(b)); }
// The number of the other end of a connector pair: a sending end's partner is
// numbered CONNECTOR_PARTNER_OFFSET above it, a receiving end's as far below.
// 0 for a block that is no connector.
int ConnectorPartnerNumber(const CObject* pConnector);
// The element types only a ladder diagram holds (contacts, coils, analog
// output elements, the power rail), and the blocks only a function block
// diagram holds (the gates but those with an edge, and the inputs, outputs
// and flags a ladder draws as contacts and coils). A paste and a file of the
// other language are refused by these.
BOOL IsLadderOnlyType(int nType);
BOOL IsDiagramOnlyType(int nType);
// A ladder's coil or analog output element: what writes its operand.
BOOL IsLadderWriter(const CBlockObj* pBlock);
// A pasted input's page option goes back to 0.
void ResetPastedInputOption(CBlockObj* pBlock);
// Where a connector's partner and the wires at it are found: a document's
// blocks and wires, or a set of their own (records being pasted).
class PairScope {
 public:
  explicit PairScope(const CBlockDocument* pDoc);
  PairScope(const CObList& blocks, const CObList& lines);
  CBlockObj* Partner(const CBlockObj* pConnector) const;
  // Calls f with each wire that ends at the connector (without a document,
  // a connector of the blocks).
  template <class F>
  void ForWiresAt(const CBlockObj* pConnector, F f) const {
    if (!m_pDoc) {
      const auto it = m_wiresAt.find(pConnector);
      if (it != m_wiresAt.end())
        for (const CConnectLineObj* w : it->second) f(*w);
      return;
    }
    for (CObject* o : *m_pLines) {
      const auto& w = *static_cast<const CConnectLineObj*>(o);
      if (w.m_pSrcBlock == pConnector || w.m_pDstBlock == pConnector) f(w);
    }
  }

 private:
  const CBlockDocument* m_pDoc = nullptr;
  const CObList* m_pLines = nullptr;
  // Without a document: the connectors of the blocks by number, the wires at each.
  std::unordered_map<int, CBlockObj*> m_connectors;
  std::unordered_map<const CBlockObj*, std::vector<const CConnectLineObj*>> m_wiresAt;
};

// The blocks and pins a connector stands for: the far ends of the wires at
// the other connector of its pair (a sending connector's stand for the
// inputs its partner feeds, a receiving connector's for the outputs that
// feed its partner). A block that is no connector, or one whose partner has
// no wire, stands for itself at nPin.
std::vector<WireEnd> EndsBehindConnector(const PairScope& scope, CBlockObj* pBlock, int nPin);
// Whether an output of pOut may feed input nPin of pIn: the kind of value
// the output gives (digital, analog) is the kind the input takes. A
// connector stands for every block and pin behind its pair.
BOOL ArePinsCompatible(const PairScope& scope, CBlockObj* pOut, CBlockObj* pIn, int nPin);
// The same for two blocks that are no connectors (both not NULL).
BOOL ArePinKindsCompatible(const CBlockObj* pOut, const CBlockObj* pIn, int nPin);
BOOL ArePinsCompatible(const CBlockDocument* pDoc, CBlockObj* pOut, CBlockObj* pIn, int nPin);
// Whether input nPin of a block of type nType takes an analog value, which
// no on/off output (an input, a gate, the constants Low and High) may feed.
BOOL TakesOnlyAnalogValues(int nType, int nPin);
