// The table tests' row runner: a row that fails, even fatally, leaves the
// rows after it to run and report, and each failure names its row.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/table/Rows.h"

namespace {

// Every failure the rows report, with the row that each names.
std::vector<std::string> Failures(const testing::TestPartResultArray& results) {
  std::vector<std::string> out;
  for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
  return out;
}

TEST(TableRows, EveryFailingRowIsReportedAndNamed) {
  const int rows[] = {1, 2, 3, 4};
  std::vector<int> run;
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                       &results);
    ForEachRow(rows, [&](int n) {
      run.push_back(n);
      ASSERT_NE(n % 2, 0) << "even " << n;
      EXPECT_NE(n, 3) << "three";
    });
  }
  EXPECT_EQ(run, (std::vector<int>{1, 2, 3, 4}));
  const std::vector<std::string> failures = Failures(results);
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_NE(failures[0].find("even 2"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("table row 1"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("three"), std::string::npos) << failures[1];
  EXPECT_NE(failures[1].find("table row 2"), std::string::npos) << failures[1];
  EXPECT_NE(failures[2].find("table row 3"), std::string::npos) << failures[2];
}

}  // namespace
