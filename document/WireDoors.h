// A wire read one way at every door a program comes in by (opening a file, a
// paste, the rebuild of an upload): its ends are the blocks its numbers name
// at the pins it names, and the view draws it between those pins, as the
// encoder and the simulation read it.
#pragma once

#include "document/BlockKinds.h"
#include "document/FenraDoc.h"

// Where the wires come from.
enum class WireDoor {
  // A program's own wires (a file, an upload): every wire is held, and a
  // route not running between its pins is routed anew.
  Program,
  // Pasted wires: only those between two of the pasted blocks are held to
  // the pins that take a wire (the paste leaves out the others and the wires
  // whose pins it does not find, and routes the ones it keeps itself).
  Paste,
};

// Holds each wire of lines to its numbers and pins, once the blocks are
// fitted to their types. A wire whose number names no block, that does not
// join an output to an input, or that ends at a pin its block does not have
// or at an input that takes no wire (a place of the block's settings) cannot
// be drawn as it is sent: the answer names it, and nothing is routed after
// it. Otherwise the answer is empty, and at WireDoor::Program each wire's end
// points are its pins' points and its route runs between them: a route that
// does not (its end points elsewhere, a slanted segment) is routed anew as a
// moved block's wire is. blocks are the program's blocks (the pasted ones).
CString HoldWiresToPins(CFenraDoc& doc, const CObList& blocks, const CObList& lines, WireDoor door);
// The same of the blocks and wires of a door's tables.
class ProgramIndex;
CString HoldWiresToPins(CFenraDoc& doc, const ProgramIndex& index, WireDoor door);

// "the wire from <block> to <block>", its output's block first; a number
// naming no block is given as "block <number>". Refusals name a wire by it.
CString WireName(const CFenraDoc& doc, const CConnectLineObj& w);

// The point where a wire ends on a pin of a block: the centre of its marker;
// at the power rail the rail's x at the height y. FALSE when the block has no
// such pin.
BOOL WirePinPoint(const CFenraDoc& doc, CBlockObj* pBlock, int nPin, int y, POINT* pPt);
// Whether WirePinPoint finds such a point, without working it out (as
// CFenraDoc::GetPinPoint finds the marker of a pin). Asked of both ends of
// every wire an upload makes: inline.
inline BOOL HasWirePinPoint(const CBlockObj* pBlock, int nPin) {
  return IsPowerRail(pBlock) ||
         (pBlock && nPin >= 0 && nPin < BLOCK_PIN_COUNT && pBlock->m_nPinKind[nPin] != PIN_NONE &&
          pBlock->HasPinMarker(nPin));
}
