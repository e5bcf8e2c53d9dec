#include "blocks/Hundredths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

long long HundredthsOf(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::clamp(d, -1e13, 1e13);
  // Away from a half the nearest whole number of the product is the text's;
  // near one (or where the product's own rounding could reach one) the text
  // decides.
  const double x = d * 100.0;
  if (std::fabs(x) < 1e9 && std::fabs(std::fabs(x - std::trunc(x)) - 0.5) > 1e-6)
    return static_cast<long long>(std::round(x));
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", d);
  char digits[48];
  size_t n = 0;
  for (const char* p = text; *p && n + 1 < sizeof digits; ++p)
    if (*p != '.') digits[n++] = *p;
  digits[n] = 0;
  return std::strtoll(digits, nullptr, 10);
}
