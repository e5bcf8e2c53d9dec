// Class tests the document makes on its blocks, in one place.
#pragma once

#include <unordered_map>

#include "blocks/BlockObj.h"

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
BOOL IsConnectorBlock(const CObject* pObject);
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
// The wire at a connector that FindConnectorLine finds there (the first of
// the list at it), looked up in a table of the list's connectors made at the
// first look-up: a check of every wire makes it once instead of searching the
// list at each wire. The list must not change while it is in use.
class ConnectorLines {
 public:
  explicit ConnectorLines(const CObList& lines) : m_lines(lines) {}
  // NULL for a block that is no connector or has no wire.
  CConnectLineObj* At(const CBlockObj* pConnector) const;

 private:
  const CObList& m_lines;
  mutable std::unordered_map<const CBlockObj*, CConnectLineObj*> m_first;
  mutable bool m_bMade = false;
};
// Whether an output of pOut may feed input nPin of pIn: the kind of value
// the output gives (digital, analog) is the kind the input takes. A
// connector stands for the block behind its pair in pDoc, where there is
// one; its partner's wire is looked up in pConnectorLines when given (made
// from pDoc's wires).
BOOL ArePinsCompatible(const CBlockDocument* pDoc, CBlockObj* pOut, CBlockObj* pIn, int nPin,
                       const ConnectorLines* pConnectorLines = nullptr);
