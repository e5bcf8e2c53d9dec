// The hundredths of a two-decimal setting are the ones its text shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "blocks/Hundredths.h"
#include "platform/core/String.h"

namespace {

// The hundredths of the text the block draws ("%5.2f").
long long Shown(double d) {
  std::string s = CString::Formatted(u"%5.2f", d).ToUtf8();
  s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
  return std::stoll(s);
}

}  // namespace

TEST(Hundredths, AreTheOnesTheTextShows) {
  const double values[] = {
      1.999, 2.01, 0.29, 1.15, 1.005, 2.675, -1.999, -0.29, 1234.5, 99.99, 0.0, -0.004,
      0.125,  // a half exactly: the text rounds to even
      0.375, -0.125, 1e6 + 0.005, 123456789.995, 9.87654321e11,
  };
  for (const double d : values) {
    SCOPED_TRACE(d);
    EXPECT_EQ(HundredthsOf(d), Shown(d));
    // Read back from the hundredths, the text is the same.
    EXPECT_EQ(Shown(AsHundredths(d)), Shown(d));
  }
  EXPECT_EQ(HundredthsOf(1.999), 200);
  EXPECT_EQ(HundredthsOf(std::nan("")), 0);
  EXPECT_EQ(HundredthsOf(INFINITY), 0);
}
