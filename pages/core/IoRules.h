// The rules of the I/O pages that need no window: the label and title of
// each I/O type, what each type offers on a generation, the usage map of a
// document's numbers and the sheet title after an Apply. The numbering
// itself (prefix, module, number text and the index parsed back from it) is
// the block model's (blocks/IoNumbers.h).
#pragma once

#include <vector>

#include "blocks/IoNumbers.h"
#include "platform/core/Core.h"

namespace pagerules {

// What an I/O type's page shows of it.
struct IoType {
  int nType;
  const char16_t* pszLabel;  // label of the number combo
  WORD nLabelKey;            // its key in the Chinese map
  const char16_t* pszTitle;  // what the sheet title shows after the number
};
// The row of a type (600, 602, 605-611); NULL for any other code.
const IoType* IoTypeOf(int nType);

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
