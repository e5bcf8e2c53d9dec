// The records of blocks made what their types and their wires say, at every
// door a program comes in by: opening a file, a paste, the rebuild of an
// upload.
#pragma once

#include "document/FenraDoc.h"

// Makes each block of blocks what its type and the wires of lines say:
//  - an input's, output's, flag's, key's or open connector's index is what
//    its number says;
//  - its pins are its type's (RestorePinShape, ReloadPinKinds): the number
//    of inputs and outputs, their kinds and negations (but a function block's
//    digital inputs' negation), and no record slot code in an input entry
//    without a code of its type;
//  - a function block's record has its type's slot count, its length in the
//    document's series (RestoreRecordSize) and, but for a logic gate, whose
//    record is its operands alone, its type's slot codes (RestoreSlotCodes);
//  - the source of each input pin is the block at the other end of the wires
//    that end there (in a ladder diagram, where several meet, the entry keeps
//    the one of them it names); without a wire the pin is open, a parameter
//    pin holds its type's code;
//  - the entry of each output names a block that a wire from it leads to
//    (the one it names where there is one), 0 where no wire leaves it, as
//    the editor's wiring keeps it;
//  - a wire of the constant Low into an input that takes an analog value
//    is taken out of lines and deleted: the input reads it as it reads no
//    wire, and is left open;
//  - a bit mask held as a negative number of 16 bits is the same mask as
//    the page writes it, 0x0000..0xFFFF;
//  - a flag holds 0 or 1 and a choice one of its entries, as the view reads
//    them, and a block keeps a parameter reference only where its flag is
//    set (but the error detection's and the memory block's, which their
//    records send whatever the flag);
//  - a setting the older series does not have is the one its pages leave
//    (an up/down counter's start value only where blocks is the document's
//    own list, a program that comes in whole: a paste refuses it).
// What the view draws is then what the encoder sends. A block of a type no
// block has, an element numbered outside its type's elements, a coil or
// analog output element of a ladder naming an operand it cannot write, a setting held
// as a double that is no number, and in a function block diagram a wire drawn to a pin that its
// block's type does not have or two wires that end at one input, cannot be
// made so: the answer is FALSE with *pRefusal (may be NULL) naming
// the block, and the blocks may be changed in part.
BOOL FitRecordsToTypesAndWires(CFenraDoc& doc, const CObList& blocks, CObList& lines, CString* pRefusal);
// The same of the blocks and wires of a door's tables, made once for all its
// checks; a wire it takes out (the constant Low into an analog input) leaves
// the index's editable list.
class ProgramIndex;
BOOL FitRecordsToTypesAndWires(CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal);

// A block's reference as its own number names it, as the fit above makes it:
// an input, output, flag, key or open connector names the element its number
// says (the index its record holds may say another), one numbered outside
// its type's elements its type's title and its number ("[Output] 800").
CString ReferenceByNumber(const CFenraDoc& doc, const CBlockObj* b);
