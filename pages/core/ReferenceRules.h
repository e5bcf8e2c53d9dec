// The entries of a reference combo: every page that lets a value come from
// another block lists the blocks as "B<n>[Title]" and finds or reads a block
// through these two rules.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

// The block number a reference entry names: the digits after its leading
// "B" ("B12[Up/Down Counter]" gives 12); -1 when the entry does not start
// with "B" and a digit.
int ParseReferenceEntry(const CString& strEntry);
// The index of the entry that names block nNumber exactly ("B1" never takes
// "B12"); -1 when no entry does.
int FindReferenceEntry(const std::vector<CString>& entries, int nNumber);

}  // namespace pagerules
