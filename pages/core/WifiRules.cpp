/*
 * Builds the lists that fill the WiFi page's combos from the block type, the mode and the chosen
 * kind. WifiCombosOf starts with empty lists, so whatever a mode leaves unfilled stays hidden.
 * WifiNumbersAfterKindChange rebuilds the numbers alone.
 */
#include "pages/core/WifiRules.h"

namespace pagerules {

namespace {

// Both ends are included: 0 to 7 gives eight texts.
std::vector<CString> Numbered(const char16_t* pszPrefix, int nFirst, int nLast) {
  std::vector<CString> v;
  for (int i = nFirst; i <= nLast; ++i) v.push_back(CString::Formatted(u"%s%d", pszPrefix, i));
  return v;
}

// The station's blocks of a read block's kind: I/Q of the digital, AI/AQ of
// the analog read block.
std::vector<CString> StationNumbers(int nType, int nKind) {
  const BOOL bAnalog = nType == 826 || nType == 827;
  if (nKind == 0) return bAnalog ? Numbered(u"AI", 0, 7) : Numbered(u"I", 0, 31);
  if (nKind == 1) return bAnalog ? Numbered(u"AQ", 0, 3) : Numbered(u"Q", 0, 15);
  return {};
}

}  // namespace

WifiCombos WifiCombosOf(int nType, int nMode, int nKind) {
  WifiCombos c;
  const BOOL bAnalog = nType == 826 || nType == 827;
  const BOOL bRead = nType == 824 || nType == 826;
  switch (nMode) {
    case WIFI_STATION:
      c.ids = Numbered(u"", 1, 7);
      if (bRead) {
        c.kinds = bAnalog ? std::vector<CString>{u"Analon Input", u"Analog Output"}
                          : std::vector<CString>{u"Input", u"Output"};
        c.numbers = StationNumbers(nType, nKind);
      } else {
        // A write block writes the station's outputs only.
        c.kinds = {bAnalog ? u"Analog Output" : u"Output"};
        // The write block's only kind sits at position 0, which StationNumbers would take for
        // inputs, so kind 1 is passed instead of nKind.
        c.numbers = StationNumbers(nType, 1);
      }
      break;
    case WIFI_VM:
      // A write block gets numbers here but no ID.
      if (bRead) c.ids = Numbered(u"", 0, 7);
      c.numbers = Numbered(bAnalog ? u"VAM" : u"VM", 0, 31);
      break;
    case WIFI_DIAGNOSTIC:
      // Other types leave every list empty in this mode.
      if (nType != 824) break;
      c.bDiagnosticLabel = TRUE;
      for (int i = 1; i <= 7; ++i) c.kinds.push_back(CString::Formatted(u"WiFi ID%d communication status", i));
      break;
    default: break;
  }
  return c;
}

std::vector<CString> WifiNumbersAfterKindChange(int nType, int nKind) {
  if (nType == 824 || nType == 826) return StationNumbers(nType, nKind);
  if (nKind == 0) return Numbered(u"", 0, 31);
  if (nKind == 1) return Numbered(u"", 0, 15);
  return {};
}

}  // namespace pagerules
