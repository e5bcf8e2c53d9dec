/*
 * Starts from a layout with both rows, the frame and, in the newer series, the references shown;
 * each type's case then hides or relabels what differs, and a type without a case keeps the
 * starting layout.
 */
#include "pages/core/AnalogComparatorRules.h"

#include "blocks/PageRanges.h"

namespace pagerules {

ComparatorRows ComparatorRowsOf(int nType, BOOL bNewerSeries) {
  const ThresholdLabel on{1108, u"On"}, off{1109, u"Off"};
  ComparatorRows r{TRUE, TRUE, TRUE, bNewerSeries, FALSE, on, off, pageranges::kComparatorLow, pageranges::kComparatorHigh};
  switch (nType) {
    case 805:
      r.bRow1 = r.bRow2 = r.bGroup = r.bReferences = FALSE;
      break;
    case 806:
      r.bGroup = FALSE;
      r.nLow = pageranges::ComparatorLowerBound(nType);
      if (bNewerSeries) {
        r.bRetentivity = TRUE;
        r.label1 = {139, u"Threshold 1(upper: +)"};
        r.label2 = {140, u"Threshold 2(lower: -)"};
      } else {
        // The single threshold left is the second row's, not the first's.
        r.bRow1 = FALSE;
        r.label2 = {138, u"Threshold(difference)"};
      }
      break;
    case 807:
      r.bGroup = r.bReferences = FALSE;
      r.label2 = {138, u"Differential"};
      break;
    default: break;
  }
  return r;
}

}  // namespace pagerules
