// CBlockDocument: what a block asks of the document it belongs to. The
// blocks read the diagram's lists, look up blocks and wires by number and by
// link, ask the diagram kind and the hardware series, and read the names
// their labels show; a ladder element that goes away gives its operand name
// back. The program's document
// implements it; the blocks know nothing more of it.
//
// Also here: the document block code falls back on where a block has none
// of its own (the active one), the simulated clock of the active program
// window, and the one clock reading of a document being read.
#pragma once

#include <functional>
#include <vector>

#include "blocks/IoNumbers.h"
#include "platform/core/Core.h"
#include "platform/core/SystemTime.h"

class CBlockObj;
class CConnectLineObj;


class CBlockDocument {
 public:
  virtual ~CBlockDocument() = default;

  // ---- the diagram's lists (read only) -------------------------------------
  // The blocks (CBlockObj) and the wires (CConnectLineObj), in list order.
  virtual const CObList& GetBlockList() const = 0;
  virtual const CObList& GetLineList() const = 0;

  // ---- lookups -------------------------------------------------------------
  // First match: in a ladder diagram the power bus, then the block list in order.
  virtual CBlockObj* FindBlockByNumber(int nId) const = 0;
  // The make and break contacts whose link names nLinkId, in list order (NULL
  // when none); callers still check m_nLinkId.
  virtual const std::vector<CBlockObj*>* FindLinkedContacts(int nLinkId) const = 0;
  // The wire at a connector block (the first in list order), whichever end
  // it was drawn from; FarEndFromConnector gives the block the pair stands for.
  virtual CConnectLineObj* FindConnectorLine(CBlockObj* pConnector) const = 0;
  // The other end of a connector pair; NULL for a block that is no connector
  // or whose partner is missing.
  virtual CBlockObj* FindConnectorPartner(const CBlockObj* pConnector) const = 0;
  // The ladder diagram's power rail; NULL in a function block diagram.
  virtual CBlockObj* GetPowerBus() const = 0;

  // ---- the program's kind and state ----------------------------------------
  virtual BOOL IsLadder() const = 0;
  // The series byte of the document's hardware model.
  virtual BYTE GetHardwareSeries() const = 0;
  // The document's window runs the simulation.
  virtual BOOL IsSimulating() const = 0;
  // The character set new message texts take.
  virtual int GetDefaultCharSet() const = 0;

  // ---- names ---------------------------------------------------------------
  // Short reference of a block ("B3", "I012", "AM5", "High").
  virtual CString FormatBlockReference(const CBlockObj* pBlock) const = 0;
  // The operand name of a ladder link number (empty when it has none).
  virtual CString GetLadderName(int nLinkId) const = 0;
  // Forgets the operand name of a ladder link number.
  virtual void RemoveLadderName(int nLinkId) = 0;
};

// The active document: the one the shell's active view shows (tests set it
// directly). Block code consults it only where no block context exists
// (construction, copying).
CBlockDocument* GetActiveBlockDocument();
void SetActiveBlockDocument(CBlockDocument* pDoc);

// The simulated date and time of the active program window: the window's
// own clock, which the shell hands over whenever another window comes to the
// front. Without one (no window, a file read at start-up) this is the
// computer's local time.
void GetActiveSimTime(SYSTEMTIME* st);
void SetActiveSimClock(std::function<void(SYSTEMTIME*)> clock);

// While a document is being read, the one reading of the clock its blocks
// take as their start stamps; NULL at any other time (blocks then read the
// clock themselves). The reader sets it for the time of the reading.
const SYSTEMTIME* GetLoadTimeStamp();
void SetLoadTimeStamp(const SYSTEMTIME* pStamp);

// The clock read once for all the blocks made while it lives (a file being
// read, an uploaded program being rebuilt): one reading, not one per block.
class LoadTimeStampScope {
 public:
  LoadTimeStampScope();
  ~LoadTimeStampScope();
  LoadTimeStampScope(const LoadTimeStampScope&) = delete;
  LoadTimeStampScope& operator=(const LoadTimeStampScope&) = delete;

 private:
  SYSTEMTIME m_stamp = {};
  const SYSTEMTIME* m_pOuter;
};
