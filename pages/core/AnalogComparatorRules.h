// The analog comparator family's page rules (803 comparator, 804 threshold
// trigger, 805 amplifier, 806 watchdog, 807 differential trigger): which
// threshold rows show, their labels, their bounds, the references and the
// retentivity, by type and device generation.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

struct ThresholdLabel {
  WORD nKey;  // Chinese map key
  const char16_t* pszEnglish;
};

struct ComparatorRows {
  BOOL bRow1, bRow2;    // the threshold rows shown
  BOOL bGroup;          // the "Threshold" frame
  BOOL bReferences;     // the "Reference" buttons
  BOOL bRetentivity;    // the "Retentivity" check box
  ThresholdLabel label1, label2;
  int nLow, nHigh;      // the thresholds' range
};
ComparatorRows ComparatorRowsOf(int nType, BOOL bNewerSeries);

}  // namespace pagerules
