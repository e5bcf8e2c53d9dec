// Table tests: each row of a table is checked on its own. A fatal failure
// (ASSERT_*, or a return) ends only the row it is in, and every failure
// names its row's place in the table, so that one run reports every failing
// row.
#pragma once

#include <gtest/gtest.h>

#include <utility>

// Marks a place in the running test; tells whether a check after it failed,
// so that a row can stop itself on its own failures, not on an earlier row's.
class FailureMark {
 public:
  FailureMark() : m_nFirst(Result()->total_part_count()) {}
  bool Failed(bool bFatalOnly = false) const {
    const testing::TestResult* r = Result();
    for (int i = m_nFirst; i < r->total_part_count(); ++i)
      if (bFatalOnly ? r->GetTestPartResult(i).fatally_failed() : r->GetTestPartResult(i).failed()) return true;
    return false;
  }
  bool FailedFatally() const { return Failed(true); }

 private:
  static const testing::TestResult* Result() {
    return testing::UnitTest::GetInstance()->current_test_info()->result();
  }
  int m_nFirst;
};

template <class Rows, class Check>
void ForEachRow(Rows&& rows, Check&& check) {
  int nRow = 0;
  for (auto&& row : rows) {
    SCOPED_TRACE(testing::Message() << "table row " << nRow++);
    check(row);
  }
}
