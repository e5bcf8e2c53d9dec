// What a program that comes in (a file opened, clipboard data pasted, an
// upload rebuilt) must say plainly before it is drawn, simulated or sent:
// one block for each number, ladder wires that each join an output to an
// input, and contacts that read an operand of their kind. A refusal names
// the block or element in the interface's language.
#pragma once

#include "document/BlockKinds.h"
#include "document/FenraDoc.h"
#include "document/ProgramRules.h"

// Whether b has pin nPin (an input below BLOCK_FIRST_OUTPUT, an output from
// it) as its type's pin counts say; the power rail gives on its output.
// Asked of both ends of every wire: inline.
inline bool BlockHasPin(const CBlockObj* b, int nPin) {
  if (IsPowerRail(b)) return nPin == BLOCK_FIRST_OUTPUT;
  return b->HasPinMarker(nPin);
}

// No two of blocks hold one number (CheckBlockNumbers); in a ladder diagram
// each contact of blocks reads an operand its page offers
// (CheckContactOperandsOffered), and each wire of lines joins an output to an
// input on pins its blocks have (the rail gives on its output). A wire end
// that is neither one of blocks nor the rail (a paste's wire to a block left
// behind) is the caller's. FALSE with *pRefusal (may be NULL) naming the
// block or element.
BOOL CheckNumbersAndLadderWires(const CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal);
// The same of the blocks and wires of a door's tables.
BOOL CheckNumbersAndLadderWires(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal);
