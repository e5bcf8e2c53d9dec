// The operands of the ladder contacts and coils: their numbers, the texts
// of the operand list, which operands each element type may take (a coil
// never writes what another element writes), the text of the operand an
// element stands on, and the reading of a chosen list text back into an
// operand number.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

// Ladder element types.
constexpr int LAD_MAKE = 700, LAD_BREAK = 701, LAD_ACONTACT = 702, LAD_COIL = 703, LAD_INVCOIL = 704,
              LAD_AOUT = 705;

// Operand numbers.
constexpr int LAD_INPUT_BASE = 100;       // I: 100 + 32 module + number
constexpr int LAD_OUTPUT_BASE = 600;      // Q: 600 + 16 module + number
constexpr int LAD_SHIFT_BASE = 1000;      // S: 1000 + 16 byte + bit
constexpr int LAD_FKEY_BASE = 1300;       // F0 .. F4
constexpr int LAD_FLAG_BASE = 1316;       // M0 .. M511
constexpr int LAD_LOW = 1870;
constexpr int LAD_HIGH = 2900;
constexpr int LAD_AI_BASE = 4000;         // AI: 4000 + 8 module + number
constexpr int LAD_AQ_BASE = 4230;         // AQ: 4230 + 4 module + number
constexpr int LAD_AFLAG_BASE = 4288;      // AM0 .. AM511
constexpr int LAD_CONNECTOR_BASE = 4800;  // X0 .. X127
constexpr int LAD_FUNCTION_BASE = 9000;   // B n
constexpr int LAD_COIL_FIRST = 21000;     // relay and inverted coils' own numbers
constexpr int LAD_AOUT_FIRST = 22000;     // analog output elements' own numbers
// Every ladder element's own number lies in this range.
constexpr int LAD_ELEMENT_FIRST = 12000, LAD_ELEMENT_LAST = 22543;

BOOL IsLadderElementNumber(int nId);
// Operands that have an input simulation page: I (100-355), F (1300-1304),
// AI (4000-4127).
BOOL IsLadderDigitalInput(int nLink);
BOOL IsLadderAnalogInput(int nLink);
BOOL HasLadderSimulation(int nLink);
// The operands whose message-text widgets go when no element uses them any
// more (contacts and coils read different ranges).
BOOL IsWidgetOperand(int nElementType, int nLink);

// What the operand list needs of each block of the program.
struct LadBlockInfo {
  int nType = 0;
  int nId = 0;
  int nLink = 0;
  BOOL bFunctionBlock = FALSE;  // block category 2
  BOOL bAnalogOut = FALSE;      // capability BLOCK_CAP_ANALOG_OUT
  BOOL bHasOutput = TRUE;       // an output a contact can read (a WiFi write has none)
};

struct LadOperandEntry {
  int nKey = 0;  // the operand number (a function block's own number)
  CString strText;
};

// The type names the list texts end with ("[Input]"), by type code.
class LadTypeNames {
 public:
  virtual ~LadTypeNames() = default;
  virtual CString Name(int nType) const = 0;
};

// The list of the element's operands, in the order the page shows them.
// nElementId is the element's own number, bNewer the newer generation
// (function keys, 64 shift register bits).
std::vector<LadOperandEntry> BuildLadOperandList(int nElementType, int nElementId, BOOL bNewer,
                                                 const std::vector<LadBlockInfo>& blocks, const LadTypeNames& names);

// Whether the page offers a contact of nElementType (700-702) the function
// block b (pageranges::ContactReadsBlockOfKind).
BOOL ContactReadsBlock(int nElementType, const LadBlockInfo& b);

// The text the list entry of an operand begins with ("I005", "S1.12",
// "High"); a contact on a coil or an analog output element is shown by that
// element's operand. Empty for a number outside every range.
CString LadOperandText(int nLink, const std::vector<LadBlockInfo>& blocks);

// The operand a chosen list text stands for. A contact on an output or flag
// stores the number of the coil that writes it (an analog contact the
// analog output element's); a text that is no operand of the element type
// keeps nOldLink.
int ParseLadOperand(int nElementType, const CString& strText, int nOldLink, const std::vector<LadBlockInfo>& blocks);

// The first entry that begins with the typed text, upper-cased; -1 when none.
int FindLadOperandEntry(const std::vector<LadOperandEntry>& list, const CString& strTyped);

// The simulation settings of an input operand as the simulation page edits
// them and the document keeps them.
struct LadSimSettings {
  int nAutoRange = 1;
  int nValue = 0;
  int nMin = 0;
  int nMax = 0;
  int nKind = 0;  // 0 switch, 1 push button (make), 2 push button (break), 3 frequency
};
// What Apply makes of a digital input's settings: a frequency input with
// the automatic range gets 0..9999; reversed limits are swapped, otherwise
// the value is held within them.
void CorrectDigitalLadSim(LadSimSettings& s);
// An analog input's settings: limits swapped or the value held as above;
// then the automatic range becomes the range the fed blocks allow (0..1000
// when they set none: nFedMin -32767 and nFedMax 32767), a typed range is
// narrowed to it, or replaced by it when the two do not meet; the value is
// then held within the range.
void CorrectAnalogLadSim(LadSimSettings& s, int nFedMin, int nFedMax);

}  // namespace pagerules
