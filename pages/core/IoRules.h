// The numbering of the I/O blocks: every input, output, flag, key and open
// connector has an index within its type and the block number base + index.
// The terminal types (digital and analog inputs and outputs) split their
// indexes into modules: the main unit and seven extension modules. These are
// the rules of the I/O pages that need no window: what each type offers, the
// usage map of a document's numbers, the texts a user sees and picks, the
// index parsed back from them and the sheet title after an Apply.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

struct IoType {
  int nType;
  const char16_t* pszPrefix;  // "I", "Q", "AI", "AQ", "S", "X", "M", "AM", "F"
  int nPerModule;             // numbers per module; 0 for the types without modules
  int nCount;                 // indexes of the type (newer generation)
  int nBase;                  // block number of index 0
  const char16_t* pszLabel;   // label of the number combo
  WORD nLabelKey;             // its key in the Chinese map
  const char16_t* pszTitle;   // what the sheet title shows after the number
};
// The row of a type (600, 602, 605-611); NULL for any other code.
const IoType* IoTypeOf(int nType);
BOOL HasModules(int nType);

constexpr int IO_MODULES = 8;
// "Main", "Ext.1" .. "Ext.7".
const char16_t* ModuleName(int nModule);
// The position of a module text (exact comparison); -1 when it is none.
int ModuleOf(const CString& strModule);

// Indexes a type offers on the generation: the older one lists numbers 0..15
// of each input module, 0..7 of each output module and 16 shift register bits.
BOOL IsIndexOffered(int nType, int nIndex, BOOL bNewer);
// The count of indexes the type has on the generation.
int IndexCount(int nType, BOOL bNewer);

// Usage of the numbers of a type: one entry per index, 0 free, 1 taken by
// another block, 2 the edited block's own.
enum : char { IO_FREE = 0, IO_TAKEN = 1, IO_OWN = 2 };
// From the indexes (m_nLinkId) of the document's blocks of the type, the
// edited block's among them; indexes outside the type's count are passed over.
std::vector<char> BuildUsageMap(int nType, int nOwnIndex, const std::vector<int>& linkIds);

// The modules a module combo lists: those with a number free or the own one.
std::vector<int> OfferedModules(int nType, const std::vector<char>& usage);
// The number texts a number combo lists for one module (for the types without
// modules, every index), in ascending order.
std::vector<CString> OfferedNumbers(int nType, int nModule, const std::vector<char>& usage, BOOL bNewer);

// What the user sees of an index: the number within its module with the
// prefix ("I5", "AQ3"), "S2.5" for shift register bits, "M12".
CString NumberText(int nType, int nIndex);
// The module of an index (0 for the types without modules).
int ModuleOfIndex(int nType, int nIndex);
// The index that a number text and a module text give (the module is ignored
// for the types without modules; a module text that is none counts as the
// main unit). -1 for a text that is no number of the type.
int ParseIndex(int nType, const CString& strNumber, const CString& strModule);

// The sheet title after an Apply: the prefix, the module position and the
// number as two digits, then the type's title ("I105[Input]"); the types
// without modules show their number text ("M12[Flag]").
CString IoSheetTitle(int nType, const CString& strModule, const CString& strNumber, const CString& strTypeTitle);

// The "High Speed" check of a digital input shows for I0..I3 of the main unit.
BOOL ShowsHighSpeed(int nType, const CString& strModule, const CString& strNumber);
// What a simulated input does when its input kind changes on an Apply:
// 1 it switches on, 0 off, -1 it keeps its state.
int InputStateForKind(int nOldKind, int nNewKind, BOOL bOn);

// A digital input's simulation values made whole: a frequency with the
// automatic range counts 0..9999, a reversed range is swapped, and the
// current value is held inside the range.
void NormaliseDigitalSimValues(BOOL bAutoRange, int nKind, int* pCurrent, int* pMinimum, int* pMaximum);

// The simulation panels a renumbering touches: the Inputs panel shows I0..I15,
// AI0..AI7 and the function keys, the Outputs panel Q0..Q7 and AQ0..AQ3.
BOOL RenumberTouchesInputPanel(int nType, int nOldId, int nNewId);
BOOL RenumberTouchesOutputPanel(int nType, int nOldId, int nNewId);

}  // namespace pagerules
