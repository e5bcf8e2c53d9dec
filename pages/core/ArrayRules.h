// The rules of the page shared by the data statistics, stepping motor,
// pulse train and CRC blocks (844, 845, 849-852, 856): the labels and lists
// of each type, the count's and the data address's ranges, the rpm and
// frequency texts, and the constants a referenced value leaves.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

constexpr int kMaxArraySteps = pageranges::kMaxArraySteps;

// The labels of the four rows of a type: mode, data address, count, steps
// (NULL: the row is hidden).
struct ArrayLabels {
  const char16_t* pszMode;
  const char16_t* pszAddress;
  const char16_t* pszCount;
  const char16_t* pszSteps;
};
ArrayLabels ArrayLabelsOf(int nType);
// The entries of the mode list and of the data area (or pin) list of a
// type, ending with NULL.
const char16_t* const* ArrayModeEntries(int nType);
const char16_t* const* ArrayAreaEntries(int nType);
// Whether the type shows the data address edit beside its area list.
inline BOOL ShowsArrayAddress(int nType) { return nType == 844 || nType == 856; }
// Which references the type offers: the first on its mode (844, 845) or its
// steps (850, 852), the second on its count (844, 849-852).
BOOL OffersFirstReference(int nType);
BOOL OffersSecondReference(int nType);
// Stepping motors (rpm and step time texts) and pulse trains (frequency).
inline BOOL IsSteppingMotor(int nType) { return nType == 849 || nType == 850; }
inline BOOL IsPulseTrain(int nType) { return nType == 851 || nType == 852; }

// The count's range of a type; FALSE when the count is not held (845).
using pageranges::ArrayCountRange;
// The data address held to the upper bound of the area (AM 511, AQ 31,
// AI 63); no lower clamp.
int ClampArrayAddress(int nArea, int nAddress);

// "(%.6f rpm)" of 30000 / speed, "(0 rpm)" for 0.
CString RpmText(int nSpeed);
// "(%.6f Hz) [0.02ms/pulse]" of 100000 / pulse width, "(0 Hz) [0.02ms/pulse]"
// for 0.
CString FrequencyText(int nWidth);
// The step time of a stepping motor's mode: half step, full step.
const char16_t* StepTimeText(int nMode);

// What a referenced count leaves as the constant: at OK and at Apply.
int CountAtReferenceOk(int nType);
int CountAtReferenceApply(int nType);

}  // namespace pagerules
