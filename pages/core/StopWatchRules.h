// The rules of the page shared by the stopwatch (413), the analog filter
// (820) and the single-value arithmetic blocks (864, 865, 869-878): per type,
// the selection's label and entries, whether the amplification, "Reference"
// and "Retentivity" show, and the selection a referenced block leaves.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

// A text the page shows: its Chinese key (0: the same in both languages) and
// its English text.
struct PageString {
  WORD nKey;
  const char16_t* pszEnglish;
};

struct StopWatchLayout {
  BOOL bSelection;                    // label 1278 and combo 1277 shown
  PageString label;                   // the selection's label
  std::vector<PageString> entries;    // the combo's entries, index 0 first
  BOOL bAmplification;                // "Amplification", its edit and spin shown
  BOOL bReference;                    // "Reference" shown (the block replaces the selection)
  BOOL bRetentivity;                  // "Retentivity" shown
};

// What the page shows for a block type (a type the page does not serve shows
// only the name and "Protection Active").
StopWatchLayout StopWatchLayoutOf(int nType);

// The selection stored while a block is referenced: the type's own constant
// (2 for the logarithm's base 10, 0 digits for the fixed-point and round-off
// blocks); the selection unchanged for types without a reference.
int SelectionAtReference(int nType, int nSelection);

// The amplification's bounds.
constexpr double kStopWatchAmplificationHigh = 10000.0;

}  // namespace pagerules
