// What a wire may join, in one place: the editor asks it when the user
// draws or changes a wire, every door a program comes in by (a file, an
// Undo or Redo step, a paste, an upload's rebuild) asks it of every wire,
// and so does the download before it sends.
#pragma once

#include <vector>

#include "document/FenraDoc.h"

// Whether a loop that a wire from a block of type nStartType into one of
// nTargetType closes may stand in a function block diagram: outputs and
// flags cut a loop, and some kinds of blocks hold their value across it.
bool LoopMayClose(int nStartType, int nTargetType);

// What the rule says of a wire.
enum class WireVerdict : int {
  Allowed,
  OtherKind,   // the input takes another kind of value than the output gives
  IntoItself,  // it wires a block into itself where no loop may close
};

// The rule for a wire from output nOutPin of pOut into input nInPin of pIn.
WireVerdict JudgeWire(const CFenraDoc& doc, CBlockObj* pOut, int nOutPin, CBlockObj* pIn, int nInPin);

// Why output nOutPin of pOut may not feed input nInPin of pIn in doc, empty
// when it may: the input takes the kind of value (on/off, analog) the output
// gives, and no block is wired into itself but where a loop may close
// there (never in a ladder). A connector stands for the blocks and pins
// behind its pair. The text names both ends as the diagram shows them.
CString WireRefusal(const CFenraDoc& doc, CBlockObj* pOut, int nOutPin, CBlockObj* pIn, int nInPin);

// The same for a wire of a program, drawn either way; a wire that does not
// join an output to an input is refused too. Ends naming no block are left
// to the caller.
CString WireRefusal(const CFenraDoc& doc, const CConnectLineObj& w);

// The first refusal among the wires of lines that end at one of blocks
// (the program's blocks, or the pasted ones: a connector is looked through
// to its partner among blocks); empty when every one may be.
CString ProgramWiresRefusal(const CFenraDoc& doc, const CObList& blocks, const CObList& lines);
// The same of the blocks and wires of a door's tables.
class ProgramIndex;
CString ProgramWiresRefusal(const CFenraDoc& doc, const ProgramIndex& index);
// Whether ProgramWiresRefusal passes wire w of an index (its ends e;
// bEndHeld: one of them is among the index's blocks): a door that walks its
// wires anyway asks it on its way, and its refusal (ProgramWireRefusal) of
// the first it does not.
class PairScope;
struct WireEnds;
bool ProgramWirePasses(const CFenraDoc& doc, const PairScope& scope, bool bEndHeld, const CConnectLineObj& w,
                       const WireEnds& e);
CString ProgramWireRefusal(const CFenraDoc& doc, const PairScope& scope, const CConnectLineObj& w);

// Takes out of the index's editable wires and deletes each wire that brings
// the constant Low (behind a connector pair too) to an input of one of its
// blocks that takes an analog value, and leaves that input open: the input
// reads the Low as it reads no wire, 0, and the editor draws no such wire.
// TRUE when one was; the caller then tells the index its wires changed.
// pMayBringLow (may be NULL): by the index's places, which of its blocks are
// Low or a connector, as the caller found them; a wire end elsewhere, or any
// without it, is looked at itself.
BOOL OpenAnalogInputsFedByLow(const ProgramIndex& index, const std::vector<char>* pMayBringLow = nullptr);
