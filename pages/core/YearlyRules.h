// The yearly timer's page rules: the years the page offers.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

constexpr UINT kFirstYear = pageranges::kFirstYear;
constexpr UINT kLastYear = pageranges::kLastYear;
// The year the page shows for a stored one: a year outside 2000..2099 (a
// block that never had one) shows as the default.
UINT ShownYear(int nStored, UINT nDefault);

}  // namespace pagerules
