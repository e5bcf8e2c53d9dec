// The yearly timer's page rules: the years the page offers.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

constexpr UINT kFirstYear = 2000;
constexpr UINT kLastYear = 2099;
// The year the page shows for a stored one: a year outside 2000..2099 (a
// block that never had one) shows as the default.
UINT ShownYear(int nStored, UINT nDefault);

}  // namespace pagerules
