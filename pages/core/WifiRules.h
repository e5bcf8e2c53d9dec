// The WiFi blocks' page: which combos each mode shows for each block type,
// and what they hold.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

// Modes of a WiFi block (its first WiFi field).
enum WifiMode { WIFI_STATION = 0, WIFI_VM = 1, WIFI_DIAGNOSTIC = 2 };

struct WifiCombos {
  std::vector<CString> ids;      // "WiFi ID" (empty: hidden)
  std::vector<CString> kinds;    // "Block Type", or "Diagnostic Type" (empty: hidden)
  std::vector<CString> numbers;  // "Block Number" (empty: hidden)
  BOOL bDiagnosticLabel = FALSE;  // the kind combo's label reads "Diagnostic Type"
};
// The combos of a type (824-827) in a mode, with the block kind chosen.
WifiCombos WifiCombosOf(int nType, int nMode, int nKind);
// The Block Number entries after the Block Type changed to position nKind:
// the station's inputs or outputs of the read blocks, bare numbers for the
// others (0..31 at position 0, 0..15 at position 1, none later).
std::vector<CString> WifiNumbersAfterKindChange(int nType, int nKind);

}  // namespace pagerules
