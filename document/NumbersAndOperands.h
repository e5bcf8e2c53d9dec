// What a program that comes in (a file opened, clipboard data pasted, an
// upload rebuilt) must say plainly before it is drawn, simulated or sent:
// one block for each number, ladder wires that each join an output to an
// input, and contacts that read an operand of their kind. A refusal names
// the block or element in the interface's language.
#pragma once

#include "document/FenraDoc.h"

// Whether b has pin nPin (an input below BLOCK_FIRST_OUTPUT, an output from
// it) as its type's pin counts say; the power rail gives on its output.
bool BlockHasPin(const CBlockObj* b, int nPin);

// No two of blocks hold one number (in a ladder diagram none holds the power
// rail's); in a ladder diagram each wire of lines joins an output to an input
// on pins its blocks have (the rail gives on its output), and each contact of
// blocks reads an operand of its kind (ionumbers::IsLadderReadOperand). A
// wire end that is neither one of blocks nor the rail (a paste's wire to a
// block left behind) is the caller's. FALSE with *pRefusal (may be NULL)
// naming the block or element.
BOOL CheckNumbersAndLadderWires(const CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal);

// A function block diagram holds no contact, coil or power rail of a ladder,
// a ladder diagram no gate or input, output or flag block of a diagram: it
// would draw one and the device would be sent something else. FALSE with
// *pRefusal (may be NULL) naming the block or element. Held when a file
// opens (a paste refuses them by its own check of the diagram's language).
BOOL CheckElementsOfItsLanguage(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);

// In a ladder diagram, no two coils or analog output elements of blocks
// write one operand (the page offers none another writes): the device takes
// one writer alone. FALSE with *pRefusal (may be NULL) naming both. Held
// when a file opens (a paste gives a second writer a free operand).
BOOL CheckOneWriterEach(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);

// In a ladder diagram, each contact of blocks that reads a coil, an analog
// output element or a function block reads one of blocks or of doc, of the
// kind its number says: a contact on an operand that is not
// there would be drawn as one and sent as a constant. FALSE with *pRefusal
// (may be NULL) naming the contact. Held at a paste and before a download: a
// program whose coil was deleted keeps the contacts on it, and opens.
BOOL CheckContactOperandsExist(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);
