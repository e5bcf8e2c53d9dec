// The numbering of the I/O blocks: every input, output, flag, key and open
// connector has an index within its type and the block number base + index.
// The terminal types (digital and analog inputs and outputs) split their
// indexes into modules: the main unit and seven extension modules. A block's
// number text (its prefix, the number within its module: "I5", "AQ3",
// "S2.5", "M12") is what its symbol, its sheet and the saved file show.
#pragma once

#include "platform/core/Core.h"

// Function blocks are numbered 9000 + n.
constexpr int FIRST_FUNCTION_BLOCK_NUMBER = 9000;
constexpr int LAST_FUNCTION_BLOCK_NUMBER = 10999;

namespace ionumbers {

struct IoNumbering {
  int nType;
  const char16_t* pszPrefix;  // "I", "Q", "AI", "AQ", "S", "X", "M", "AM", "F"
  int nPerModule;             // numbers per module; 0 for the types without modules
  int nCount;                 // indexes of the type (newer generation)
  int nBase;                  // block number of index 0
};
// The row of a type (600, 602, 605-611); NULL for any other code.
const IoNumbering* IoNumberingOf(int nType);
BOOL HasModules(int nType);
// The I/O type whose numbers hold nNumber (an input, output, flag, key,
// shift register bit, open connector, analog input, output or flag); 0 for
// a number of no I/O type.
int TypeOfNumber(int nNumber);
// Whether a ladder element of type nElementType may write the operand nLink:
// a relay or inverted coil (703, 704) an output, a flag or an open connector,
// an analog output element (705) an analog output or an analog flag, each a
// number of that type. TRUE for an element of any other type.
BOOL IsLadderWrittenOperand(int nElementType, int nLink);
// Whether a ladder contact of type nElementType may read the operand nLink:
// a make or break contact (700, 701) an input, a function key or a shift
// register bit of their numbering, the fixed levels low and high, a relay
// or inverted coil's own number or a function block's; an analog contact
// (702) an analog input of its numbering, an analog output element's own
// number or a function block's. Whether the program has that coil, element
// or function block is the program's to say. TRUE for an element of any
// other type.
BOOL IsLadderReadOperand(int nElementType, int nLink);

constexpr int IO_MODULES = 8;
// "Main", "Ext.1" .. "Ext.7".
const char16_t* ModuleName(int nModule);
// The position of a module text (exact comparison); -1 when it is none.
int ModuleOf(const CString& strModule);

// The number text of an index: the number within its module with the prefix
// ("I5", "AQ3"), "S2.5" for shift register bits, "M12"; empty for a type
// that is no I/O type.
CString NumberText(int nType, int nIndex);
// The module of an index (0 for the types without modules).
int ModuleOfIndex(int nType, int nIndex);
// The index that a number text and a module text give (the module is ignored
// for the types without modules; a module text that is none counts as the
// main unit). -1 for a text that is no number of the type.
int ParseIndex(int nType, const CString& strNumber, const CString& strModule);

}  // namespace ionumbers
